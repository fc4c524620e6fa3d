/*
 * Hands out audio clips from one music pack and screens bundle names. Decoding the whole pack
 * happens once, and its outcome, clips or error text, is kept. Single look-ups search those kept
 * clips first and otherwise decode just the one track.
 */
#include "platform/services/asset_bundle_manager.h"

#include "platform/audio/audio_clip.h"
#include "platform/resources/music_pack.h"

namespace vn {

AssetBundleManager::Bundle::Bundle(std::shared_ptr<const MusicPack> pack) : pack_(std::move(pack)) {}

const std::string& AssetBundleManager::Bundle::Name() const {
  static const std::string none;
  return pack_ ? pack_->Name() : none;
}

const std::vector<std::shared_ptr<AudioClip>>& AssetBundleManager::Bundle::LoadAllAudioClips(
    std::string* error) const {
  // The optional is filled before the outcome is known, so a failure counts as done too: later
  // calls repeat the stored error without decoding again.
  if (!clips_) {
    clips_.emplace();
    if (pack_)
      *clips_ = pack_->LoadClips(&clipsError_);
    else
      clipsError_ = "the bundle holds no pack";
  }
  if (clips_->empty() && error) *error = clipsError_;
  return *clips_;
}

std::shared_ptr<AudioClip> AssetBundleManager::Bundle::LoadAsset(std::string_view name, std::string* error) const {
  if (clips_) {
    for (const auto& clip : *clips_)
      if (clip->name() == name) return clip;
  }
  const MusicPack::Track* track = pack_ ? pack_->Find(name) : nullptr;
  if (!track) {
    if (error) *error = "no asset of that name in bundle '" + Name() + "'";
    return nullptr;
  }
  return AudioClip::LoadMemory(track->bytes, track->name, error);
}

bool AssetBundleManager::IsPlainBundleName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // Read as unsigned, so UTF-8 bytes from 0x80 up do not turn negative and fail the
  // control-character test.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '\\' || c == ':' || c == '?' || c == '#' || c == '%') return false;
  return true;
}

}  // namespace vn
