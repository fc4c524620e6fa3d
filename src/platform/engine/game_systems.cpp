/*
 * Builds a game's systems in dependency order and takes them down in reverse. The scene and the
 * loop come first because tweens, physics and audio are constructed on the loop.
 */
#include "platform/engine/game_systems.h"

#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tween_engine.h"

namespace vn {

GameSystems::GameSystems(std::unique_ptr<AudioOutput> audioOutput, EParts parts) {
  input_ = std::make_unique<Input>();
  scene_ = std::make_unique<Scene>();
  // A borrowed pointer: input_ is declared before scene_ and not reset in the destructor, so it
  // outlives the scene.
  scene_->input_ = input_.get();
  loop_ = std::make_unique<FrameLoop>(*scene_);
  if (parts == EParts::SCENE_AND_LOOP) return;
  tweens_ = std::make_unique<TweenEngine>(*loop_);
  physics_ = std::make_unique<Physics2D>(*loop_);
  audio_ = std::make_unique<AudioSystem>(*loop_, std::move(audioOutput));
}

void GameSystems::SetGlyphs(IGlyphProvider* glyphs) { scene_->glyphs_ = glyphs; }

GameSystems::~GameSystems() {
  // Runs while every system still exists, so objects being freed can still reach them.
  scene_->Clear();
  // Reverse order of construction: each system unhooks from the loop and from the scene.
  audio_.reset();
  physics_.reset();
  tweens_.reset();
  loop_.reset();
  scene_.reset();
}

}  // namespace vn
