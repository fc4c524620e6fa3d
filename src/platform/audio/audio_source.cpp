/*
 * Drives one mixer voice from a component's fields. Play stores the voice handle with the serial
 * of the system that issued it and registers the source for tracking; later calls reach the mixer
 * through VoiceMixer, which checks that serial. SyncToMixer then forwards changed volume, mute and
 * loop values before each commit, until the voice ends.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_field.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"

namespace vn {

void AudioSource::Reflect(FieldTable<AudioSource>& f) {
  f.Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("mute", &AudioSource::mute);
}
VN_DEFINE_COMPONENT(AudioSource)

AudioSource::AudioSource(const AudioSource& other)
    : Behaviour(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute) {}

AudioSource::~AudioSource() { Release(); }

AudioSystem* AudioSource::System() const {
  Scene* s = scene();
  return s ? s->audio() : nullptr;
}

// A handle means something only to the mixer that issued it, so a differing serial yields null and
// the callers skip the mixer.
AudioMixer* AudioSource::VoiceMixer() const {
  if (voice_.IsNull()) return nullptr;
  AudioSystem* system = System();
  return system && system->serial() == systemSerial_ ? &system->mixer() : nullptr;
}

float AudioSource::EffectiveVolume() const {
  // Returning 0 for NaN also keeps the comparison in SyncToMixer working, since NaN never equals
  // itself and would be resent every frame.
  if (mute || !std::isfinite(volume)) return 0.0f;
  return std::clamp(volume, 0.0f, 1.0f);
}

// Without a matching mixer only the handle is cleared. startFrame_ is left alone, because Play
// calls this before using it.
void AudioSource::Release() {
  if (AudioMixer* mixer = VoiceMixer()) {
    mixer->Stop(voice_);
    System()->Untrack(this);
  }
  voice_ = {};
}

void AudioSource::Play() {
  if (!IsActiveAndEnabled()) {
    Log::Warning(DebugName() + ": cannot play a disabled audio source");
    return;
  }
  if (!clip) {
    Log::Warning(DebugName() + ": Play without a clip");
    return;
  }
  AudioSystem* system = System();
  if (!system) return;  // no audio in this game
  Release();
  // Remembers what the voice starts with, so SyncToMixer sends only later differences.
  sentVolume_ = EffectiveVolume();
  sentLoop_ = loop;
  voice_ = system->mixer().Play(clip, sentVolume_, loop, startFrame_);
  // Cleared even when no voice was granted, so a start position serves one attempt only.
  startFrame_ = 0;
  if (voice_.IsNull()) return;
  systemSerial_ = system->serial();
  system->Track(this);
}

void AudioSource::Stop() {
  Release();
  startFrame_ = 0;
}

void AudioSource::Pause() {
  if (AudioMixer* mixer = VoiceMixer()) mixer->Pause(voice_);
}

void AudioSource::UnPause() {
  if (AudioMixer* mixer = VoiceMixer()) mixer->Resume(voice_);
}

bool AudioSource::isPlaying() const {
  AudioMixer* mixer = VoiceMixer();
  return mixer && mixer->IsPlaying(voice_);
}

int64_t AudioSource::timeSamples() const {
  AudioMixer* mixer = VoiceMixer();
  // Without a live voice this reports where the next Play would start: 0 after Stop, or the frame
  // set since.
  return mixer && mixer->IsAlive(voice_) ? mixer->Position(voice_) : startFrame_;
}

void AudioSource::SetTimeSamples(int64_t frame) {
  frame = std::max<int64_t>(frame, 0);
  AudioMixer* mixer = VoiceMixer();
  // A paused voice is still alive, so it is moved in the mixer rather than through startFrame_.
  if (mixer && mixer->IsAlive(voice_))
    mixer->Seek(voice_, frame);
  else
    startFrame_ = frame;
}

float AudioSource::time() const { return static_cast<float>(static_cast<double>(timeSamples()) / MIXER_SAMPLE_RATE); }

void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  SetTimeSamples(std::llround(static_cast<double>(seconds) * MIXER_SAMPLE_RATE));
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// False makes AudioSystem::CommitFrame drop the source from its list. Calling Release here instead
// would make Untrack erase from that list while it is being walked.
bool AudioSource::SyncToMixer(AudioSystem& system) {
  if (voice_.IsNull() || system.serial() != systemSerial_) return false;
  AudioMixer& mixer = system.mixer();
  if (!mixer.IsAlive(voice_)) {
    voice_ = {};  // ran to its end
    return false;
  }
  const float v = EffectiveVolume();
  // Compares the effective volume, so toggling mute is sent as a volume change, while raising the
  // field from 1 to 2 sends nothing.
  if (v != sentVolume_) {
    sentVolume_ = v;
    mixer.SetVolume(voice_, v);
  }
  if (loop != sentLoop_) {
    sentLoop_ = loop;
    mixer.SetLoop(voice_, loop);
  }
  return true;
}

}  // namespace vn
