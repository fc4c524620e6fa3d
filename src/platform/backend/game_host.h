#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/audio_output.h"
#include "platform/engine/game_systems.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/render/draw_list_builder.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

namespace vn {

class IBackend;

/// Drives one game's systems (scene, frame loop, tweens, physics, audio) through a backend, with the input and
/// the draw list: in real time for a window, or in simulated time for headless and offscreen runs.
/// Main thread only.
class GameHost {
 public:
  /// `audioOutput` null: no sound.
  explicit GameHost(IBackend& backend, std::unique_ptr<AudioOutput> audioOutput = nullptr);
  /// Sends OnApplicationQuit (once), then the systems go, the scene cleared first.
  ~GameHost();
  GameHost(const GameHost&) = delete;
  GameHost& operator=(const GameHost&) = delete;

  GameSystems& systems() { return *systems_; }
  Scene& scene() { return systems_->scene(); }
  FrameLoop& loop() { return systems_->loop(); }
  Input& input() { return systems_->input(); }
  IBackend& backend() { return backend_; }
  DrawListBuilder& drawListBuilder() { return builder_; }
  const DrawList& drawList() const { return drawList_; }
  TweenEngine* tweens() { return systems_->tweens(); }
  Physics2D* physics() { return systems_->physics(); }
  AudioSystem* audio() { return systems_->audio(); }

  /// One frame lasting `seconds`: input, events, the frame loop, then a drawn frame if the backend wants one.
  /// False once quit was asked for (by the backend or RequestQuit).
  bool Step(double seconds, bool present = true);
  /// Frames on the wall clock, capped at the loop's targetFrameRate when the game set one, else at
  /// `targetFrameRate`, until quit or `maxFrames` frames (0: no limit).
  /// Returns the number of frames run.
  uint64_t RunRealTime(uint64_t maxFrames = 0, int targetFrameRate = 60);
  /// `seconds` of simulated time in frames of `frameSeconds`; draws only the final frame unless asked.
  void RunSimulated(double seconds, double frameSeconds = 1.0 / 60.0, bool presentEveryFrame = false);
  /// Builds the draw list from the scene and hands it to the backend.
  void Present();
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

 private:
  void SendQuit();

  IBackend& backend_;
  std::unique_ptr<GameSystems> systems_;
  DrawListBuilder builder_;
  DrawList drawList_;
  bool quitRequested_ = false;
  bool quitSent_ = false;
};

}  // namespace vn
