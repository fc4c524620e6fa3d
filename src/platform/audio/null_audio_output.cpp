#include "platform/audio/null_audio_output.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/time/frame_loop.h"

namespace vn {

namespace {
constexpr int CHUNK_FRAMES = 1024;

// std::llround for the frame counts here (finite, at least 0, far below 2^52) without the library call:
// the fraction x - trunc(x) is exact there.
int64_t RoundFrames(double x) {
  if (!(x > 0)) return 0;
  const auto whole = static_cast<int64_t>(x);
  return x - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
}
}

bool NullAudioOutput::Start(AudioMixer& mixer) {
  mixer_ = &mixer;
  buffer_.assign(CHUNK_FRAMES * 2, 0.0f);
  return true;
}

void NullAudioOutput::Stop() { mixer_ = nullptr; }

void NullAudioOutput::Update(const TimeState& time) {
  // The clock's own running total, so frames of 1/60 s give 800, 800, ... with no rounding drift.
  if (!clockSeen_) {
    clockSeen_ = true;
    startTime_ = time.unscaledTime - time.unscaledDeltaTime;
  }
  const int64_t target = RoundFrames((time.unscaledTime - startTime_) * MIXER_SAMPLE_RATE);
  lastPulled_ = std::max<int64_t>(target - pulled_, 0);
  pulled_ += lastPulled_;
  Pull(lastPulled_);
}

void NullAudioOutput::Pull(int64_t frames) {
  if (!mixer_) return;
  while (frames > 0) {
    const int n = static_cast<int>(std::min<int64_t>(frames, CHUNK_FRAMES));
    // Nothing is heard here: silence is only counted, unless it is being kept.
    if (!capture_ && mixer_->SkipSilent(n)) {
      frames -= n;
      continue;
    }
    mixer_->Render(buffer_.data(), n);
    if (capture_) captured_.insert(captured_.end(), buffer_.begin(), buffer_.begin() + 2 * n);
    frames -= n;
  }
}

}  // namespace vn
