#include "platform/audio/audio_system.h"

#include <algorithm>
#include <atomic>

#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_output.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

namespace vn {

namespace {
std::atomic<uint64_t> nextSerial{1};
}  // namespace

AudioSystem::AudioSystem(FrameLoop& loop, std::unique_ptr<AudioOutput> output)
    : loop_(loop), output_(std::move(output)), serial_(nextSerial++) {
  loop_.scene().audio_ = this;
  if (output_) {
    outputStarted_ = output_->Start(mixer_);
    if (outputStarted_)
      Log::Info("Audio: output '" + output_->Name() + "' started");
    else
      Log::Warning("Audio: output '" + output_->Name() + "' could not start; playing silent");
  }
  // Without a device the mixer is still run on the clock: voices end and stopped ones free their slots, as
  // with sound, instead of piling up until nothing more can play.
  if (!outputStarted_) {
    output_ = std::make_unique<NullAudioOutput>();
    outputStarted_ = output_->Start(mixer_);
  }
  hookId_ = loop_.AddHook(FrameLoop::Phase::AfterLateUpdate, [this] { CommitFrame(); });
}

AudioSystem::~AudioSystem() {
  loop_.RemoveHook(hookId_);
  if (output_ && outputStarted_) output_->Stop();  // no callback may run into the mixer past this point
  if (loop_.scene().audio_ == this) loop_.scene().audio_ = nullptr;
}

void AudioSystem::Track(AudioSource* source) {
  for (const auto& r : tracked_)
    if (r.Get() == source) return;
  tracked_.emplace_back(source);
}

void AudioSystem::Untrack(AudioSource* source) {
  tracked_.erase(std::remove_if(tracked_.begin(), tracked_.end(), [source](const Ref<AudioSource>& r) {
                   AudioSource* s = r.Get();
                   return !s || s == source;
                 }),
                 tracked_.end());
}

void AudioSystem::CommitFrame() {
  // Volumes written straight into a source's fields (by tweens, say) reach the mixer here, in this batch.
  size_t kept = 0;
  for (size_t i = 0; i < tracked_.size(); ++i) {
    AudioSource* s = tracked_[i].Get();
    if (!s || !s->SyncToMixer(*this)) continue;
    tracked_[kept++] = tracked_[i];
  }
  tracked_.resize(kept);
  mixer_.CommitFrame();
  if (output_ && outputStarted_) output_->Update(loop_.time());
}

}  // namespace vn
