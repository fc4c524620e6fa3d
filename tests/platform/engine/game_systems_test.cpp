/*
 * Builds whole sets of game systems and checks their lifetime and their separation. Objects reach
 * the clock, tweens, input and physics through their own scene, so two sets can live in one
 * process without sharing state. The tests observe this from a probe component: during teardown it
 * looks at the systems from its OnDestroy, and with two games it starts tweens and reads time and
 * keys on both sides while just one side is driven.
 */
#include "platform/engine/game_systems.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/audio/audio_system.h"
#include "platform/core/log_capture.h"
#include "platform/input/input.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tween_engine.h"
#include "platform/tween/tweens.h"

namespace {

// Runs a callback from OnDestroy, which lets a test look at the systems in the middle of their
// destruction.
class SystemsProbe : public vn::Behaviour {
  VN_COMPONENT(SystemsProbe, vn::Behaviour)
  std::function<void()> onDestroy;
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};
void SystemsProbe::Reflect(vn::FieldTable<SystemsProbe>&) {}
VN_DEFINE_COMPONENT(SystemsProbe)

// Every system of the game is reachable from its scene, which is how its objects find them.
bool AllReachable(vn::GameSystems& s) {
  vn::Scene& scene = s.scene();
  return scene.loop() == &s.loop() && scene.tweens() == s.tweens() && scene.physics() == s.physics() &&
         scene.audio() == s.audio() && scene.input() == &s.input();
}

TEST(GameSystems, TheSceneIsClearedWhileEverySystemIsStillThere) {
  // Both start at values the checks reject, so a callback that is not called fails the test too.
  // They live outside the scope because the callback writes them during teardown.
  bool sawAll = false;
  size_t tweensLeft = 99;
  {
    vn::GameSystems systems;
    vn::GameObject* go = systems.scene().CreateObject("probe");
    auto* probe = go->AddComponent<SystemsProbe>();
    // Five seconds long, so one frame of 1/60 s leaves it running.
    probe->Tweens().Move(go, {1, 0, 0}, 5.0f).SetTag(go);
    probe->onDestroy = [&] {
      sawAll = AllReachable(systems);
      tweensLeft = systems.tweens()->ActiveCount();
    };
    systems.loop().Advance(1.0 / 60);
  }
  EXPECT_TRUE(sawAll) << "the systems went before the objects they track";
  EXPECT_EQ(tweensLeft, 1u) << "the object's tween was still running at its OnDestroy";
}

// Two games in one process: each object reaches its own game's clock and tweens, and nothing one game does
// (frames, time scale, killing every tween, ending) reaches the other.
TEST(GameSystems, TwoGamesSideBySideDoNotSeeEachOther) {
  vn::GameSystems first;
  // Held by pointer so that this game can be ended halfway through the test.
  auto second = std::make_unique<vn::GameSystems>();
  ASSERT_TRUE(AllReachable(first));
  ASSERT_TRUE(AllReachable(*second));

  auto* a = first.scene().CreateObject("a")->AddComponent<SystemsProbe>();
  auto* b = second->scene().CreateObject("b")->AddComponent<SystemsProbe>();
  float aValue = 0, bValue = 0;
  // With linear easing the value equals the elapsed fraction: about 0.5 after half of the one
  // second.
  vn::Tween aTween = a->Tweens().Value(0, 1, 1, [&](float v) { aValue = v; }).SetEase(vn::Ease::Linear);
  vn::Tween bTween = b->Tweens().Value(0, 1, 1, [&](float v) { bValue = v; }).SetEase(vn::Ease::Linear);

  first.loop().RunFor(0.5);
  EXPECT_GT(a->Time().frameCount, 0u);
  EXPECT_EQ(b->Time().frameCount, 0u) << "the first game's frames moved the second game's clock";
  EXPECT_GT(aValue, 0.4f);
  EXPECT_EQ(bValue, 0.0f) << "the first game's tween pass ran the second game's tween";

  // A scale of 0 halts the first game's scaled time; the second must still reach about 0.25.
  first.loop().time().timeScale = 0;
  second->loop().RunFor(0.25);
  EXPECT_GT(bValue, 0.2f) << "the first game's time scale slowed the second game";

  first.input().InjectKey(vn::KeyCode::Escape, true);
  EXPECT_TRUE(a->Input().IsKeyDown(vn::KeyCode::Escape));
  EXPECT_FALSE(b->Input().IsKeyDown(vn::KeyCode::Escape)) << "a key of the first game reached the second";

  // No parent is given, so the new scene can be found only through the template.
  vn::GameObject* copy = vn::Instantiate(*a->gameObject());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->scene(), &first.scene()) << "a root copy went to the game made last, not its template's";

  // The count returned is 1: only this game's tween is included.
  EXPECT_EQ(a->Tweens().KillAll(), 1);
  EXPECT_FALSE(aTween.IsActive());
  EXPECT_TRUE(bTween.IsActive()) << "KillAll in one game killed the other's tweens";

  // A tween handle that outlives its game finds nothing; it must not reach into the freed engine.
  second.reset();
  // The calls are chained to show that each accepts a dead handle and passes it on.
  bTween.Pause().Play().Kill();
  EXPECT_FALSE(bTween.IsActive());
  EXPECT_TRUE(AllReachable(first)) << "the end of one game took the other's systems with it";
}

TEST(GameSystems, AGameWithoutTweensGetsNoneFromAnotherGame) {
  vn::GameSystems full;
  // The full game is built first, so another tween engine exists that a wrong lookup could find.
  vn::GameSystems bare(nullptr, vn::GameSystems::EParts::SCENE_AND_LOOP);
  auto* probe = bare.scene().CreateObject("probe")->AddComponent<SystemsProbe>();
  vn::LogCapture log;
  // Without an engine the call returns an inactive handle and logs the reason.
  EXPECT_FALSE(probe->Tweens().DelayedCall(0.1f, [] {}).IsActive());
  EXPECT_TRUE(log.Contains("no tween engine"));
  EXPECT_EQ(full.tweens()->ActiveCount(), 0u) << "the tween went to another game's engine";
  EXPECT_EQ(bare.scene().physics(), nullptr);
  EXPECT_EQ(bare.scene().audio(), nullptr);
}

}  // namespace
