/*
 * Mixes clip voices into one stereo float stream, split between a main-thread side that takes
 * requests and an output side that renders. Calls such as Play and Seek change the main side's
 * Slot at once and queue a Command; CommitFrame decodes the samples still missing, then appends
 * the batch to committed_ under a lock. Render swaps that batch out, applies it to its Voices,
 * mixes them and publishes their state and position through atomics. CommitFrame reads those
 * reports to free slots, so a voice's samples stay owned until Render has reported it done.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <future>

#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"

namespace vn {

namespace {

// Only the low 24 bits of an epoch fit in the packed status, so epochs must be compared in packed
// form: 0x1000001 and 1 count as equal.
constexpr uint32_t EPOCH_MASK = 0xFFFFFF;

// Tested for finiteness first because std::clamp would let NaN through and spoil every sample it
// scales. Infinity becomes 0 too, not 1.
float CleanVolume(float volume) { return std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

// Puts all three values in one word so a reader gets them from a single atomic load. Generation 3,
// epoch 5 and state 1 give 0x0000000300000501.
uint64_t PackStatus(uint32_t generation, uint32_t epoch, uint8_t state) {
  return (static_cast<uint64_t>(generation) << 32) | (static_cast<uint64_t>(epoch & EPOCH_MASK) << 8) | state;
}

}  // namespace

// Plays queued since the last commit whose clips had no decoded samples at hand. An entry names
// its command by index, not by pointer, because pending_ may reallocate as it grows; CommitFrame
// empties both lists together.
struct AudioMixer::Decodes {
  struct Entry {
    uint32_t slot = 0;
    size_t command = 0;  // index in pending_ of the Play waiting for the samples
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<const ClipSamples> samples;
  };
  std::vector<Entry> entries;

  /// Decodes every entry's clip, two at a time: each decode holds the source's float PCM and its conversion
  /// besides the result, so a song's twelve tracks decoded all at once would need several times its memory.
  void DecodeAll() {
    // Shared by both workers: each fetch hands out an index once, so they write to different
    // entries and need no lock.
    std::atomic<size_t> next{0};
    auto work = [this, &next] {
      for (size_t i = next++; i < entries.size(); i = next++) entries[i].samples = entries[i].clip->Samples();
    };
    // The calling thread is the second worker. Declared after `next` and `work`, so should work()
    // throw, this future's destructor waits for the other thread before the counter it uses goes
    // away.
    std::future<void> other;
    if (entries.size() > 1) other = std::async(std::launch::async, work);
    work();
    if (other.valid()) other.get();
  }
};

AudioMixer::AudioMixer()
    : slots_(MAX_VOICES),
      decodes_(std::make_unique<Decodes>()),
      published_(std::make_unique<Published[]>(MAX_VOICES)),
      voices_(MAX_VOICES) {
  freeSlots_.reserve(MAX_VOICES);
  usedSlots_.reserve(MAX_VOICES);
  // Filled downwards because Play takes from the back: slot 0 is handed out first.
  for (int i = MAX_VOICES - 1; i >= 0; --i) freeSlots_.push_back(static_cast<uint32_t>(i));
  pending_.reserve(64);
  committed_.reserve(256);
  applying_.reserve(256);
}

// Defined here, where Decodes is a complete type, as unique_ptr needs that to delete it.
AudioMixer::~AudioMixer() = default;

const AudioMixer::Slot* AudioMixer::Live(AudioVoice voice) const {
  if (voice.IsNull() || voice.slot >= slots_.size()) return nullptr;
  const Slot& s = slots_[voice.slot];
  return s.inUse && s.generation == voice.generation ? &s : nullptr;
}

AudioMixer::Slot* AudioMixer::Live(AudioVoice voice) {
  return const_cast<Slot*>(static_cast<const AudioMixer*>(this)->Live(voice));
}

bool AudioMixer::Reported(uint32_t slot, VoiceState state) const {
  // The epoch is left out on purpose: a seek still in flight when the voice ended must not keep the slot
  // from being freed.
  const uint64_t status = published_[slot].status.load(std::memory_order_acquire);
  // A slot that was never published holds status 0, thus generation 0, which matches no slot since
  // theirs start at 1.
  return (status >> 32) == slots_[slot].generation && (status & 0xFF) == static_cast<uint8_t>(state);
}

void AudioMixer::Queue(Op op, AudioVoice voice, Command command) {
  command.op = op;
  command.slot = voice.slot;
  command.generation = voice.generation;
  pending_.push_back(command);
}

void AudioMixer::Queue(Op op, AudioVoice voice) { Queue(op, voice, Command{}); }

AudioVoice AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float volume, bool loop, int64_t startFrame) {
  // Refusing empty clips also keeps the modulo by `frames` below from dividing by zero.
  if (!clip || clip->frames() <= 0) return {};
  if (freeSlots_.empty()) {
    Log::Warning("Audio: all " + std::to_string(MAX_VOICES) + " voices are busy; '" + clip->name() + "' is not played");
    return {};
  }
  std::shared_ptr<const ClipSamples> samples = clip->HeldSamples();
  uint32_t index = freeSlots_.back();
  freeSlots_.pop_back();
  usedSlots_.insert(std::lower_bound(usedSlots_.begin(), usedSlots_.end(), index), index);
  Slot& s = slots_[index];
  s.inUse = true;
  s.wanted = Wanted::Playing;
  ++s.epoch;
  const int64_t frames = clip->frames();
  startFrame = std::max<int64_t>(startFrame, 0);
  // For a clip of 1000 frames, a start at 2500 becomes 500 when looping and 1000 otherwise.
  // Starting at the very end is allowed: Apply marks such a voice Done straight away.
  s.pendingPosition = loop ? startFrame % frames : std::min(startFrame, frames);
  s.clipFrames = frames;
  s.clip = std::move(clip);
  s.samples = std::move(samples);
  AudioVoice voice{index, s.generation};
  Command c;
  c.flag = loop;
  c.value = CleanVolume(volume);
  c.frame = s.pendingPosition;
  c.epoch = s.epoch;
  c.frames = frames;
  if (s.samples) {
    c.samples = s.samples->data();
  } else {
    // pending_.size() is the index the Play command is about to get, so this must come before the
    // Queue call.
    decodes_->entries.push_back({index, pending_.size(), s.clip, nullptr});
  }
  Queue(Op::Play, voice, c);
  return voice;
}

void AudioMixer::Stop(AudioVoice voice) {
  Slot* s = Live(voice);
  if (!s || s->wanted == Wanted::Stopped) return;
  // From here on the other setters ignore the handle, while the slot stays in use until the mixing
  // side reports the fade finished.
  s->wanted = Wanted::Stopped;
  Queue(Op::Stop, voice);
}

void AudioMixer::Pause(AudioVoice voice) {
  Slot* s = Live(voice);
  if (!s || s->wanted != Wanted::Playing) return;
  s->wanted = Wanted::Paused;
  Queue(Op::Pause, voice);
}

void AudioMixer::Resume(AudioVoice voice) {
  Slot* s = Live(voice);
  if (!s || s->wanted != Wanted::Paused) return;
  s->wanted = Wanted::Playing;
  Queue(Op::Resume, voice);
}

void AudioMixer::SetVolume(AudioVoice voice, float volume) {
  Slot* s = Live(voice);
  if (!s || s->wanted == Wanted::Stopped) return;
  Command c;
  c.value = CleanVolume(volume);
  Queue(Op::Volume, voice, c);
}

void AudioMixer::SetLoop(AudioVoice voice, bool loop) {
  Slot* s = Live(voice);
  if (!s || s->wanted == Wanted::Stopped) return;
  Command c;
  c.flag = loop;
  Queue(Op::Loop, voice, c);
}

void AudioMixer::Seek(AudioVoice voice, int64_t frame) {
  Slot* s = Live(voice);
  if (!s || s->wanted == Wanted::Stopped) return;
  // The position the main side reports until the mixing side has caught up with this seek.
  s->pendingPosition = std::clamp<int64_t>(frame, 0, s->clipFrames - 1);
  ++s->epoch;
  Command c;
  c.frame = s->pendingPosition;
  c.epoch = s->epoch;
  Queue(Op::Seek, voice, c);
}

void AudioMixer::StopAll() {
  // Stop only marks the slot and queues a command, so usedSlots_ does not change under this loop.
  for (const uint32_t i : usedSlots_) Stop({i, slots_[i].generation});
}

void AudioMixer::SetMasterVolume(float volume) {
  masterVolume_ = CleanVolume(volume);
  Command c;
  c.value = masterVolume_;
  c.op = Op::Master;
  pending_.push_back(c);
}

bool AudioMixer::IsPlaying(AudioVoice voice) const {
  const Slot* s = Live(voice);
  // The Done check covers a voice that ran to its end but whose slot the next CommitFrame has yet
  // to free.
  return s && s->wanted == Wanted::Playing && !Reported(voice.slot, VoiceState::Done);
}

bool AudioMixer::IsPaused(AudioVoice voice) const {
  const Slot* s = Live(voice);
  return s && s->wanted == Wanted::Paused;
}

int64_t AudioMixer::Position(AudioVoice voice) const {
  const Slot* s = Live(voice);
  if (!s) return 0;
  uint64_t status = published_[voice.slot].status.load(std::memory_order_acquire);
  // The shift drops the state and compares generation and epoch. On a mismatch the published
  // position predates the latest Play or Seek, so the requested one is answered instead.
  if ((status >> 8) != (PackStatus(s->generation, s->epoch, 0) >> 8)) return s->pendingPosition;
  return published_[voice.slot].position.load(std::memory_order_relaxed);
}

void AudioMixer::CommitFrame() {
  // Done before taking the lock, so a long decode holds up the main thread but not Render.
  if (!decodes_->entries.empty()) decodes_->DecodeAll();
  for (auto& entry : decodes_->entries) {
    Slot& slot = slots_[entry.slot];  // still in use: a slot is freed only below, after its voice is done
    slot.samples = std::move(entry.samples);
    pending_[entry.command].samples = slot.samples->data();
  }
  decodes_->entries.clear();
  if (!pending_.empty()) {
    std::lock_guard lock(handOver_);
    // Appended, not replaced: Render may not have run since the last commit, and those commands
    // must still be applied, in order.
    committed_.insert(committed_.end(), pending_.begin(), pending_.end());
    handedOver_.store(true, std::memory_order_release);
  }
  pending_.clear();
  // A slot is free again only once the mixing side reports it done: until then it may still read the clip.
  // Only the slots in use are looked at (kept in index order, so slots free up in the same order as ever).
  size_t kept = 0;
  for (const uint32_t i : usedSlots_) {
    Slot& s = slots_[i];
    if (!Reported(i, VoiceState::Done)) {
      usedSlots_[kept++] = i;
      continue;
    }
    s.inUse = false;
    s.wanted = Wanted::Stopped;
    s.clip.reset();
    s.samples.reset();
    // Makes old handles stale. Zero is skipped on wrap-around because it marks a null voice.
    if (++s.generation == 0) s.generation = 1;
    freeSlots_.push_back(i);
  }
  usedSlots_.resize(kept);
}

// ---- mixing side ----

void AudioMixer::StartRamp(Voice& v, float target) {
  v.target = target;
  if (v.gain == target) {
    v.rampLeft = 0;
    return;
  }
  v.rampLeft = RAMP_FRAMES;
  v.step = (target - v.gain) / RAMP_FRAMES;
}

void AudioMixer::Apply(const Command& c) {
  // Handled before the slot lookup, since a Master command carries no voice.
  if (c.op == Op::Master) {
    masterTarget_ = c.value;
    masterRampLeft_ = masterGain_ == masterTarget_ ? 0 : RAMP_FRAMES;
    masterStep_ = (masterTarget_ - masterGain_) / RAMP_FRAMES;
    return;
  }
  Voice& v = voices_[c.slot];
  if (c.op == Op::Play) {
    v.samples = c.samples;
    v.frames = c.frames;
    v.pos = c.frame;
    v.gain = v.target = c.value;  // a start is a start: no fade-in
    v.rampLeft = 0;
    v.loop = c.flag;
    v.state = v.pos < v.frames ? VoiceState::Playing : VoiceState::Done;
    v.generation = c.generation;
    v.epoch = c.epoch;
    // The flag keeps a slot from being listed twice, which would mix it twice per block and could
    // overrun listed_. A voice already Done is listed too, so that Render publishes it and its
    // slot can be freed.
    if (!v.listed) {
      v.listed = true;
      listed_[listedCount_++] = static_cast<uint16_t>(c.slot);
    }
    return;
  }
  // Everything else only acts on the current use of the slot, and never brings back a finished voice.
  if (c.generation != v.generation || v.state == VoiceState::Idle || v.state == VoiceState::Done) return;
  switch (c.op) {
    case Op::Stop:
      // A voice that is silent already needs no fade. For the rest gain differs from 0, so
      // StartRamp really starts a ramp; it is the end of that ramp that turns Stopping into Done.
      if (v.state == VoiceState::Paused || v.gain == 0) {
        v.state = VoiceState::Done;
      } else if (v.state == VoiceState::Playing) {
        v.state = VoiceState::Stopping;
        StartRamp(v, 0);
      }
      break;
    case Op::Pause:
      if (v.state == VoiceState::Playing) v.state = VoiceState::Paused;
      break;
    case Op::Resume:
      if (v.state == VoiceState::Paused) v.state = VoiceState::Playing;
      break;
    case Op::Volume:
      if (v.state == VoiceState::Paused) {
        v.gain = v.target = c.value;  // silent anyway; nothing to glide
        v.rampLeft = 0;
      } else if (v.state == VoiceState::Playing) {
        StartRamp(v, c.value);
      }
      break;
    case Op::Loop:
      v.loop = c.flag;
      break;
    case Op::Seek:
      if (v.state != VoiceState::Stopping) {
        v.pos = std::clamp<int64_t>(c.frame, 0, v.frames - 1);
        v.epoch = c.epoch;
      }
      break;
    default:
      break;
  }
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames) {
  int done = 0;
  while (done < frames && (v.state == VoiceState::Playing || v.state == VoiceState::Stopping)) {
    // Each pass runs to the end of the block or of the clip, whichever is nearer. A looping clip
    // of 1000 frames at position 900 fills a 512-frame block with 100 frames, then 412 from its
    // start. Playing voices keep pos below frames, so n is at least 1 and the loop advances.
    const int n = static_cast<int>(std::min<int64_t>(frames - done, v.frames - v.pos));
    const int16_t* __restrict s = v.samples + v.pos * 2;
    float* __restrict o = out + static_cast<ptrdiff_t>(done) * 2;
    int i = 0;
    if (v.rampLeft > 0) {
      // A ramp may span blocks: with 128-frame blocks, 240 frames are split into 128 and 112.
      const int r = std::min(n, v.rampLeft);
      float g = v.gain;
      const float step = v.step;
      for (; i < r; ++i) {
        g += step;
        const float scaled = g * CLIP_SAMPLE_SCALE;
        o[2 * i] += static_cast<float>(s[2 * i]) * scaled;
        o[2 * i + 1] += static_cast<float>(s[2 * i + 1]) * scaled;
      }
      v.rampLeft -= r;
      // Lands on the exact target, as summed steps can be slightly off and the tests against 0 and
      // against the target compare exactly.
      v.gain = v.rampLeft == 0 ? v.target : g;
      if (v.rampLeft == 0 && v.state == VoiceState::Stopping) {
        v.pos += r;
        v.state = VoiceState::Done;
        return;
      }
    }
    const float g = v.gain;
    // At zero gain only the adding is skipped; the position below still moves on, so a muted voice
    // keeps time.
    if (g != 0.0f) {
      const float scaled = g * CLIP_SAMPLE_SCALE;
      for (; i < n; ++i) {
        o[2 * i] += static_cast<float>(s[2 * i]) * scaled;
        o[2 * i + 1] += static_cast<float>(s[2 * i + 1]) * scaled;
      }
    }
    v.pos += n;
    done += n;
    if (v.pos >= v.frames) {
      if (v.loop) {
        v.pos = 0;  // the wrap falls between two samples of this block: seamless and sample-exact
      } else {
        v.pos = v.frames;
        v.state = VoiceState::Done;
      }
    }
  }
}

void AudioMixer::Publish(uint32_t slot) {
  const Voice& v = voices_[slot];
  // Position goes first and the status store releases it: a reader that sees the new epoch in the
  // status also sees a position at least that recent.
  published_[slot].position.store(v.pos, std::memory_order_relaxed);
  published_[slot].status.store(PackStatus(v.generation, v.epoch, static_cast<uint8_t>(v.state)),
                                std::memory_order_release);
}

bool AudioMixer::SkipSilent(int frames) {
  if (frames <= 0) return true;
  // Paused voices stay listed, so a single one is enough to make this return false.
  if (listedCount_ != 0 || masterRampLeft_ != 0 || handedOver_.load(std::memory_order_acquire)) return false;
  renderedFrames_.fetch_add(frames, std::memory_order_acq_rel);
  return true;
}

void AudioMixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  if (handedOver_.load(std::memory_order_acquire)) {
    std::lock_guard lock(handOver_);
    // applying_ was cleared by the previous Render, so the swap also leaves committed_ empty for
    // the next batch.
    applying_.swap(committed_);  // both keep their capacity: no allocation here
    handedOver_.store(false, std::memory_order_relaxed);
  }
  for (const Command& c : applying_) Apply(c);
  applying_.clear();

  std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
  for (int i = 0; i < listedCount_; ++i) MixVoice(voices_[listed_[i]], out, frames);

  // Skipped at a steady gain of exactly 1, where multiplying would change nothing.
  if (masterRampLeft_ > 0 || masterGain_ != 1.0f) {
    int i = 0;
    if (masterRampLeft_ > 0) {
      const int r = std::min(frames, masterRampLeft_);
      float g = masterGain_;
      for (; i < r; ++i) {
        g += masterStep_;
        out[2 * i] *= g;
        out[2 * i + 1] *= g;
      }
      masterRampLeft_ -= r;
      masterGain_ = masterRampLeft_ == 0 ? masterTarget_ : g;
    }
    const float g = masterGain_;
    for (; i < frames; ++i) {
      out[2 * i] *= g;
      out[2 * i + 1] *= g;
    }
  }

  // Report every listed voice, then drop the finished ones from the list.
  int kept = 0;
  for (int i = 0; i < listedCount_; ++i) {
    const uint16_t slot = listed_[i];
    // Must come before the voice is dropped: this is the report of Done that lets CommitFrame
    // release the samples and reuse the slot.
    Publish(slot);
    Voice& v = voices_[slot];
    if (v.state == VoiceState::Done) {
      v.listed = false;
      v.samples = nullptr;
    } else {
      listed_[kept++] = slot;
    }
  }
  listedCount_ = kept;
  renderedFrames_.fetch_add(frames, std::memory_order_acq_rel);
}

}  // namespace vn
