#pragma once
#include <memory>

#include "platform/audio/audio_output.h"

namespace vn {

class AudioSystem;
class FrameLoop;
class IGlyphProvider;
class Input;
class Physics2D;
class Scene;
class TweenEngine;

/// The systems of one game: scene, frame loop, tweens, physics and audio, built in that order (each needs the
/// ones before) and torn down in reverse after the scene is cleared, so that every object is freed while the
/// systems that track it can still see it go. Main thread only.
class GameSystems {
 public:
  enum class EParts { ALL, SCENE_AND_LOOP };

  /// `audioOutput` null: silent (nothing is pulled). SCENE_AND_LOOP leaves out tweens, physics and audio, for
  /// a test that builds the one system it is about.
  explicit GameSystems(std::unique_ptr<AudioOutput> audioOutput = nullptr, EParts parts = EParts::ALL);
  ~GameSystems();
  GameSystems(const GameSystems&) = delete;
  GameSystems& operator=(const GameSystems&) = delete;

  Scene& scene() { return *scene_; }
  /// What the host feeds and the game's objects read; there with every part list.
  Input& input() { return *input_; }
  FrameLoop& loop() { return *loop_; }
  /// Null with SCENE_AND_LOOP.
  TweenEngine* tweens() { return tweens_.get(); }
  Physics2D* physics() { return physics_.get(); }
  AudioSystem* audio() { return audio_.get(); }
  /// The font its text measures with (the backend's); null: fixed advances. Not owned.
  void SetGlyphs(IGlyphProvider* glyphs);

 private:
  std::unique_ptr<Input> input_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<FrameLoop> loop_;
  std::unique_ptr<TweenEngine> tweens_;
  std::unique_ptr<Physics2D> physics_;
  std::unique_ptr<AudioSystem> audio_;
};

}  // namespace vn
