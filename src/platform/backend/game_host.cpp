#include "platform/backend/game_host.h"

#include <chrono>
#include <thread>

#include "platform/backend/backend.h"

namespace vn {

GameHost::GameHost(IBackend& backend, std::unique_ptr<AudioOutput> audioOutput) : backend_(backend) {
  systems_ = std::make_unique<GameSystems>(std::move(audioOutput));
  scene().viewport().SetSize(backend_.Width(), backend_.Height());
  systems_->SetGlyphs(backend_.Glyphs());
  backend_.onApplicationPause = [this](bool paused) { scene().BroadcastApplicationPause(paused); };
}

GameHost::~GameHost() {
  SendQuit();
  backend_.onApplicationPause = nullptr;
  systems_.reset();
}

void GameHost::SendQuit() {
  if (quitSent_) return;
  quitSent_ = true;
  scene().BroadcastApplicationQuit();
}

bool GameHost::Step(double seconds, bool present) {
  input().BeginFrame();
  if (!backend_.PollEvents(input())) quitRequested_ = true;
  if (quitRequested_) {
    SendQuit();
    return false;
  }
  scene().viewport().SetSize(backend_.Width(), backend_.Height());
  loop().Advance(seconds);
  if (present && backend_.WantsFrames()) Present();
  return !quitRequested_;
}

void GameHost::Present() {
  builder_.Build(scene(), drawList_, backend_.Width(), backend_.Height());
  backend_.Present(drawList_);
}

uint64_t GameHost::RunRealTime(uint64_t maxFrames, int targetFrameRate) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto nextFrame = last;
  uint64_t frames = 0;
  double dt = 1.0 / 60.0;  // the first frame counts as one ordinary frame
  while (maxFrames == 0 || frames < maxFrames) {
    if (!Step(dt)) break;
    ++frames;
    // Vsync normally paces us; the cap keeps a display without vsync (or a fast one) at the target rate,
    // which the game may change while it runs (a frame rate it asks for wins over the host's default).
    const int gameRate = loop().time().targetFrameRate;
    const int rate = gameRate > 0 ? gameRate : (targetFrameRate > 0 ? targetFrameRate : 60);
    nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    auto now = Clock::now();
    if (nextFrame > now) std::this_thread::sleep_until(nextFrame);
    else nextFrame = now;  // behind: do not try to catch up with a burst
    now = Clock::now();
    dt = std::chrono::duration<double>(now - last).count();
    last = now;
  }
  return frames;
}

void GameHost::RunSimulated(double seconds, double frameSeconds, bool presentEveryFrame) {
  if (!(frameSeconds > 0)) frameSeconds = 1.0 / 60.0;
  double done = 0;
  while (done < seconds - 1e-9) {
    double dt = std::min(frameSeconds, seconds - done);
    if (!Step(dt, presentEveryFrame)) return;
    done += dt;
  }
  if (!presentEveryFrame && backend_.WantsFrames()) Present();
}

}  // namespace vn
