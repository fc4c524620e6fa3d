#include "platform/engine/game_systems.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/audio_system.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tween_engine.h"
#include "platform/tween/tweens.h"

namespace {

class SystemsProbe : public vn::Behaviour {
  VN_COMPONENT(SystemsProbe, vn::Behaviour)
  std::function<void()> onDestroy;
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};
void SystemsProbe::Reflect(vn::FieldTable<SystemsProbe>&) {}
VN_DEFINE_COMPONENT(SystemsProbe)

bool AllCurrent(vn::GameSystems& s) {
  return vn::Scene::Current() == &s.scene() && s.scene().loop() == &s.loop() &&
         s.scene().tweens() == s.tweens() && vn::Physics2D::Current() == s.physics() &&
         vn::AudioSystem::Current() == s.audio();
}

TEST(GameSystems, TheSceneIsClearedWhileEverySystemIsStillThere) {
  bool sawAll = false;
  size_t tweensLeft = 99;
  {
    vn::GameSystems systems;
    vn::GameObject* go = systems.scene().CreateObject("probe");
    vn::Tweens(systems.tweens()).Move(go, {1, 0, 0}, 5.0f).SetTag(go);
    go->AddComponent<SystemsProbe>()->onDestroy = [&] {
      sawAll = AllCurrent(systems);
      tweensLeft = systems.tweens()->ActiveCount();
    };
    systems.loop().Advance(1.0 / 60);
  }
  EXPECT_TRUE(sawAll) << "the systems went before the objects they track";
  EXPECT_EQ(tweensLeft, 1u) << "the object's tween was still running at its OnDestroy";
}

TEST(GameSystems, AGameMadeInsideAnotherHandsTheSystemsBackWhenItEnds) {
  vn::GameSystems outer;
  {
    vn::GameSystems inner;
    EXPECT_TRUE(AllCurrent(inner));
  }
  EXPECT_TRUE(AllCurrent(outer));
  {
    vn::GameSystems bare(nullptr, vn::GameSystems::EParts::SCENE_AND_LOOP);
    EXPECT_EQ(vn::Scene::Current(), &bare.scene());
    EXPECT_EQ(bare.scene().tweens(), nullptr) << "no engine of its own, and never another game's";
  }
  EXPECT_TRUE(AllCurrent(outer));
}

}  // namespace
