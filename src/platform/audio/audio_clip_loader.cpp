/*
 * Connects clip loading to the resource stores under the kind "audio". A store calls
 * LoadFromContext, which passes the file to read and the resource path on to Load.
 */
#include "platform/audio/audio_clip_loader.h"

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/resources/resource_store.h"

namespace vn {

namespace {
const std::vector<std::string> EXTENSIONS = {".wav", ".ogg"};

// Adapts Load to the untyped pointer that the store's loader signature returns.
std::shared_ptr<void> LoadFromContext(const ResourceStore::LoadContext& c) {
  return AudioClipLoader::Load(c.file, c.path);
}
}  // namespace

std::shared_ptr<AudioClip> AudioClipLoader::Load(const std::string& file, const std::string& path) {
  std::string error;
  auto clip = AudioClip::LoadFile(file, &error);
  if (!clip) {
    Log::Warning("Cannot load audio " + path + ": " + error);
    return nullptr;
  }
  clip->resourcePath = path;
  return clip;
}

void AudioClipLoader::RegisterLoaders() {
  // Only the shared registration is guarded; the overload for a single store registers on each
  // call.
  static bool done = false;
  if (done) return;
  done = true;
  ResourceStore::RegisterSharedLoader("audio", EXTENSIONS, ResourceStore::ContextLoader(LoadFromContext));
}

void AudioClipLoader::RegisterLoaders(ResourceStore& store) {
  store.RegisterLoader("audio", EXTENSIONS, ResourceStore::ContextLoader(LoadFromContext));
}

}  // namespace vn
