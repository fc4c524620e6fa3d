/*
 * Steps a tween engine through frames of chosen length and checks what it writes and which
 * callbacks it runs. Tests make tweens through the Tweens front end, advance the loop with Frame
 * or RunFor, then compare locals that the callbacks changed by reference. Time passes only when a
 * frame is stepped, so the expected values can be worked out from the frame lengths. The returned
 * handles are used later to pause, finish or query a tween, also after it has ended.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/scene/game_object.h"
#include "platform/tween/tween_engine.h"
#include "platform/tween/tweens.h"
#include "support/engine_fixture.h"

namespace {

// The engine is built on the fixture's loop, so stepping that loop steps the tweens. It is
// declared before the front end because that one is given its address.
class TweenEngineTest : public vntest::EngineTest {
 protected:
  vn::TweenEngine engine{loop};
  vn::Tweens tweens{&engine};
};

TEST_F(TweenEngineTest, TimeCountsFromTheCreationFrameWhichOnlyWritesTheStart) {
  std::vector<float> values;
  bool created = false;
  // Made in the middle of frame 1, as a popup's Show() would from a button.
  loop.AddHook(vn::FrameLoop::Phase::BeforeUpdate, [&] {
    if (created) return;
    created = true;
    tweens.Value(1500, 800, 0.5f, [&](float v) { values.push_back(v); });
  });
  Frame(0.1);
  EXPECT_EQ(values, std::vector<float>{1500}) << "the start is written in the creation frame, before drawing";
  Frame(0.25);
  ASSERT_EQ(values.size(), 2u);
  // 0.25 s of 0.5 s is half way, and out-quad gives 1 - (1 - 0.5)^2 = 0.75, so the value is 1500 -
  // 525 = 975. Had the 0.1 s of the creation frame been counted, the tween would already be 70%
  // through.
  EXPECT_FLOAT_EQ(values[1], 1500 - 700 * 0.75f) << "half way with the default ease (out-quad)";
  Frame(0.25);
  EXPECT_EQ(values.back(), 800.0f);
  EXPECT_EQ(engine.ActiveCount(), 0u);
}

TEST_F(TweenEngineTest, TweenMadeInACallbackIsFirstSteppedNextFrame) {
  std::vector<float> second;
  tweens.Value(0, 1, 0.2f, nullptr).SetEase(vn::Ease::Linear).OnComplete([&] {
    tweens.Value(0, 1, 1, [&](float v) { second.push_back(v); }).SetEase(vn::Ease::Linear);
  });
  Frame(0.1);
  Frame(0.1);  // the first tween completes here
  // A tween made by a callback in the middle of the engine's pass is not visited in that same
  // pass, so even its start value is not written yet.
  EXPECT_TRUE(second.empty());
  Frame(0.1);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NEAR(second[0], 0.1f, 1e-6f) << "its time counts from the frame it was made in";
}

TEST_F(TweenEngineTest, LoopsRestartYoyoAndIncrement) {
  struct Case {
    vn::LoopType type;
    int loops;
    float at025, at125, at225;  // values 0.25 s into the first three cycles
    float last;                 // after 3.25 s
    int completions;
    const char* why;
  };
  // The tweens run from 0 to 10 in 1 s cycles. In the third incremental cycle the start has moved
  // to 20, so 0.25 s in gives 22.5; a yoyo of two cycles has ended by 2.25 s and rests at 0.
  const Case cases[] = {
      {vn::LoopType::Restart, 3, 2.5f, 2.5f, 2.5f, 10, 1, "each cycle starts again from the start"},
      {vn::LoopType::Yoyo, 3, 2.5f, 7.5f, 2.5f, 10, 1, "odd cycles run back; an odd count ends at the end"},
      {vn::LoopType::Yoyo, 2, 2.5f, 7.5f, 0, 0, 1, "an even count ends back at the start"},
      {vn::LoopType::Incremental, 3, 2.5f, 12.5f, 22.5f, 30, 1, "each cycle adds the whole change"},
      {vn::LoopType::Restart, -1, 2.5f, 2.5f, 2.5f, 2.5f, 0, "endless loops never complete"},
  };
  for (const Case& c : cases) {
    float x = 0;
    int completions = 0;
    vn::Tween t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f)
                      .SetEase(vn::Ease::Linear)
                      .SetLoops(c.loops, c.type)
                      .OnComplete([&] { ++completions; });
    std::vector<float> seen;
    for (int frame = 1; frame <= 13; ++frame) {
      Frame(0.25);
      if (frame == 1 || frame == 5 || frame == 9) seen.push_back(x);
    }
    EXPECT_EQ(seen, (std::vector<float>{c.at025, c.at125, c.at225})) << c.why;
    EXPECT_FLOAT_EQ(x, c.last) << c.why;
    EXPECT_EQ(completions, c.completions) << c.why;
    EXPECT_EQ(t.IsActive(), c.loops < 0) << c.why;
    // The endless tween is still running here and its lambdas refer to x and completions of this
    // iteration, so it must be gone before they are.
    engine.KillAll();
  }
}

TEST_F(TweenEngineTest, DelayRunsFirstAndTheStartIsReadWhenTheTweenStarts) {
  vn::GameObject* go = scene.CreateObject("beat");
  vn::Tween t = tweens.LocalMoveX(go, 5, 1).SetEase(vn::Ease::Linear).SetDelay(0.5f);
  Frame(0.25);
  go->transform.SetLocalPosition({1, go->transform.LocalPosition().y, go->transform.LocalPosition().z});  // moved by the game while the tween waits
  Frame(0.25);
  EXPECT_FLOAT_EQ(go->transform.LocalPosition().x, 1);
  Frame(0.25);
  // A quarter of the way from 1 to 5 is 2; a start read at creation would give 1.25.
  EXPECT_FLOAT_EQ(go->transform.LocalPosition().x, 2) << "from 1, not from 0";
  EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f) << "the delay is not part of the elapsed time";
  RunFor(1);
  EXPECT_FLOAT_EQ(go->transform.LocalPosition().x, 5);
}

TEST_F(TweenEngineTest, PausedAtCreationDoesNotMoveUntilPlayed) {
  vn::GameObject* go = scene.CreateObject("beat");
  int updates = 0;
  vn::Tween t = tweens.LocalMoveX(go, 10, 1).SetEase(vn::Ease::Linear).OnUpdate([&] { ++updates; }).Pause();
  RunFor(1);
  EXPECT_EQ(go->transform.LocalPosition().x, 0);
  EXPECT_EQ(updates, 0);
  EXPECT_FALSE(t.IsPlaying());
  EXPECT_TRUE(t.IsActive());

  go->transform.SetLocalPosition({2, go->transform.LocalPosition().y, go->transform.LocalPosition().z});
  // The start is read when the tween first plays, not when it is made: from 2 to 10, a quarter of
  // the second gives 2 + 8 * 0.25 = 4. The second spent paused adds nothing to the elapsed time.
  t.Play();
  Frame(0.25);
  EXPECT_FLOAT_EQ(go->transform.LocalPosition().x, 4) << "from where the game left it, 0.25 s in";
  t.Pause().Play();
  Frame(0.25);
  EXPECT_FLOAT_EQ(go->transform.LocalPosition().x, 6) << "a pause and play in one frame lose no time";
  t.TogglePause();
  Frame(0.25);
  EXPECT_FLOAT_EQ(go->transform.LocalPosition().x, 6);
}

TEST_F(TweenEngineTest, KillByTagOrTargetAndKillWithComplete) {
  vn::GameObject* a = scene.CreateObject("a");
  vn::GameObject* b = scene.CreateObject("b");
  float tagged = 0, other = 0;
  int kills = 0, completes = 0;
  tweens.Value(0, 1, 1, [&](float v) { tagged = v; }).SetTag(a).OnKill([&] { ++kills; }).OnComplete([&] {
    ++completes;
  });
  tweens.LocalMoveX(a, 3, 1);  // targets a
  tweens.Value(0, 8, 1, [&](float v) { other = v; }).SetTag(b).OnComplete([&] { ++completes; });
  Frame(0.25);
  float taggedBefore = tagged;

  // The count covers both ways of matching: the value tween by its tag and the move by its target,
  // though the move was never tagged. A plain kill runs OnKill but not OnComplete, and leaves the
  // last written value in place.
  EXPECT_EQ(tweens.Kill(a), 2);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(completes, 0);
  Frame(0.25);
  EXPECT_EQ(tagged, taggedBefore);
  EXPECT_GT(other, 0);

  EXPECT_EQ(tweens.Kill(b, /*complete=*/true), 1);
  EXPECT_EQ(other, 8) << "completing jumps to the end value";
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(tweens.Kill(a), 0);
  EXPECT_EQ(tweens.Kill(nullptr), 0);
  EXPECT_EQ(engine.ActiveCount(), 0u);
}

TEST_F(TweenEngineTest, DestroyingTargetOrTagKillsItsTweensBeforeTheObjectIsFreed) {
  vn::GameObject* go = scene.CreateObject("beat");
  vn::GameObject* owner = scene.CreateObject("owner");
  int updates = 0, completes = 0, kills = 0;
  bool aliveInOnKill = false;
  vn::Ref<vn::GameObject> ref(go);
  vn::Tween move = tweens.LocalMoveX(go, 4, 1)
                       .OnUpdate([&] { ++updates; })
                       .OnComplete([&] { ++completes; })
                       .OnKill([&] {
                         ++kills;
                         aliveInOnKill = ref.Get() != nullptr;
                       });
  vn::Tween tagged = tweens.Value(0, 1, 1, [&](float) { ++updates; }).SetTag(owner);
  Frame(0.1);
  scene.Destroy(go);
  scene.Destroy(owner);
  Frame(0.1);  // still alive during this frame's pass; freed at its end
  // Read after the frame of the destroy, so updates made during that frame do not count against
  // the test. The 2 s that follow exceed both tweens' 1 s length, so a survivor would show up as
  // updates or as a completion.
  int updatesAtDestroy = updates;
  RunFor(2);
  EXPECT_EQ(updates, updatesAtDestroy) << "nothing runs after the objects are gone";
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(kills, 1);
  EXPECT_TRUE(aliveInOnKill);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(tagged.IsActive());
}

TEST_F(TweenEngineTest, ObjectFreedOutsideAnySceneIsDroppedAtTheNextPass) {
  auto loose = std::make_unique<vn::GameObject>("template");
  int updates = 0;
  vn::Tween t = tweens.LocalMoveX(loose.get(), 4, 1).OnUpdate([&] { ++updates; });
  Frame(0.1);
  loose.reset();  // no destroy notice: the pass must notice that the target no longer resolves
  Frame(0.1);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenEngineTest, ThrowingCallbacksAreLoggedOnceAndTheOthersGoOn) {
  vn::LogCapture log;
  vn::GameObject* thrower = scene.CreateObject("thrower");
  vn::GameObject* setterOwner = scene.CreateObject("setterOwner");
  int healthy = 0, killed = 0, lateCompletes = 0;
  vn::Tween bad = tweens.LocalMoveX(thrower, 1, 1)
                      .OnUpdate([] { throw std::runtime_error("boom"); })
                      .OnKill([&] { ++killed; });
  tweens.To([] { return 0.0f; }, [](float) { throw std::runtime_error("no setter"); }, 1.0f, 1.0f)
      .SetTarget(setterOwner);
  vn::Tween ending = tweens.DelayedCall(0.1f, [] {}).OnComplete([] { throw std::runtime_error("late"); });
  // lateCompletes is raised by OnKill, so it shows that the tween was ended although its
  // OnComplete threw.
  ending.OnKill([&] { ++lateCompletes; });
  tweens.Value(0, 1, 1, [&](float) { ++healthy; });
  // Three frames give a faulty tween the chance to throw again; three errors for three faulty
  // tweens show that none did. The healthy setter is called once per frame meanwhile.
  for (int i = 0; i < 3; ++i) Frame(0.1);

  EXPECT_TRUE(log.Contains("thrower tween OnUpdate: boom"));
  EXPECT_TRUE(log.Contains("setterOwner tween setter: no setter"));
  EXPECT_TRUE(log.Contains("tween OnComplete: late"));
  EXPECT_EQ(log.Count(vn::LogLevel::Error), 3) << "each fault once: the faulty tween is killed";
  EXPECT_FALSE(bad.IsActive());
  EXPECT_EQ(killed, 1);
  EXPECT_EQ(lateCompletes, 1) << "a throwing OnComplete still ends its tween";
  EXPECT_EQ(healthy, 3);
}

TEST_F(TweenEngineTest, IgnoreTimeScaleRunsOnRealTime) {
  loop.time().timeScale = 0;
  float scaled = -1, real = -1;
  bool realCall = false, scaledCall = false;
  tweens.Value(0, 1, 0.5f, [&](float v) { scaled = v; }).SetEase(vn::Ease::Linear);
  // SetUpdate(true) moves this tween to unscaled time, where two frames of 0.25 s fill its 0.5 s
  // while the scaled twin stays at its start.
  tweens.Value(0, 1, 0.5f, [&](float v) { real = v; }).SetEase(vn::Ease::Linear).SetUpdate(true);
  tweens.DelayedCall(0.5f, [&] { realCall = true; }, /*ignoreTimeScale=*/true);
  tweens.DelayedCall(0.5f, [&] { scaledCall = true; });
  Frame(0.25);
  EXPECT_FLOAT_EQ(real, 0.5f);
  Frame(0.25);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
  EXPECT_TRUE(realCall);
  EXPECT_FALSE(scaledCall);
}

TEST_F(TweenEngineTest, CompleteJumpsToTheEndOfTheLastCycle) {
  float x = 0;
  int completes = 0, kills = 0;
  vn::Tween t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1.0f)
                    .SetLoops(3, vn::LoopType::Incremental)
                    .SetDelay(5)
                    .OnComplete([&] { ++completes; })
                    .OnKill([&] { ++kills; });
  Frame(0.25);
  t.Complete();
  EXPECT_EQ(x, 30) << "still in its delay: starts, then ends after all three cycles";
  // The tween has ended, so these two calls through the old handle must change nothing. That kills
  // is already 1 shows that OnKill also follows a completion.
  t.Complete();
  t.Kill(true);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);

  // Starts from the 30 left by the first tween. There is no last cycle to jump to, so completing
  // takes the end of the running one.
  vn::Tween endless = tweens.To([&] { return x; }, [&](float v) { x = v; }, 40.0f, 1.0f).SetLoops(-1);
  Frame(0.25);
  endless.Complete();
  EXPECT_EQ(x, 40) << "an endless loop completes its current cycle";
  EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenEngineTest, StaleHandlesDoNothingEvenWhenTheSlotIsReused) {
  vn::Tween none;
  none.SetEase(vn::Ease::InBounce).SetLoops(-1).SetDelay(1).Pause().Play();
  none.Kill();
  none.Complete();
  EXPECT_FALSE(none.IsActive());
  EXPECT_EQ(none.Elapsed(), 0);

  vn::Tween old = tweens.DelayedCall(0, [] {});
  Frame(0.1);  // completes and is freed
  ASSERT_FALSE(old.IsActive());
  float x = 0;
  vn::Tween fresh = tweens.Value(0, 1, 1, [&](float v) { x = v; });  // takes the freed slot
  // If a handle were matched by slot alone, these calls would pause and kill the fresh tween that
  // now lives there.
  old.Pause();
  old.Kill();
  EXPECT_TRUE(fresh.IsPlaying());
  Frame(0.1);
  EXPECT_GT(x, 0);
}

TEST_F(TweenEngineTest, CallbacksMayReplaceOrKillTheirOwnTween) {
  int first = 0, second = 0, kills = 0;
  vn::Tween t;
  t = tweens.Value(0, 1, 1, nullptr).OnUpdate([&] {
    ++first;
    // The function is swapped while it is still being executed, so first stays at 1. The new one
    // kills the tween on its second call; the 0.5 s run is shorter than the 1 s duration, so only
    // that kill can end it.
    t.OnUpdate([&] {  // replaces the running function
      if (++second == 2) t.Kill();
    });
  });
  t.OnKill([&] { ++kills; });
  RunFor(0.5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(kills, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenEngineTest, BadDurationsAndMissingEngineAreReported) {
  vn::LogCapture log;
  bool called = false;
  tweens.DelayedCall(-1, [&] { called = true; });
  // Checked before a frame has run, so the bad duration must be reported when the tween is made.
  EXPECT_TRUE(log.Contains("duration"));
  Frame(0.1);
  EXPECT_TRUE(called) << "a negative duration runs as zero";
  EXPECT_FALSE(tweens.LocalMove(nullptr, {1, 1, 1}, 1).IsActive());
  EXPECT_TRUE(log.Contains("no object"));
}

}  // namespace
