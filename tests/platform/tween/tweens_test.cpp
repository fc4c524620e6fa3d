/*
 * Checks what the single tween makers do to a transform, a delayed call or a plain variable: the
 * end values, points on the way and the direction in which rotations turn. Frames of known length
 * are stepped and the result is read back after them. Steady spinning is judged by the turn from
 * one frame to the next, since the angles themselves jump at the 0/360 seam.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/tween/tween_engine.h"
#include "platform/tween/tweens.h"
#include "support/engine_fixture.h"

namespace {

class TweensTest : public vntest::EngineTest {
 protected:
  vn::TweenEngine engine{loop};
  vn::Tweens tweens{&engine};

  // Signed turn about z from one rotation to the next, in degrees.
  static float TurnZ(vn::Quat from, vn::Quat to) {
    float z = (from.Inverse() * to).EulerAngles().z;
    // A small backward turn reads as a large angle, so 324 becomes 324 - 360 = -36. This holds as
    // long as the turn between two readings is less than half a circle.
    return z > 180 ? z - 360 : z;
  }
};

void ExpectNear(vn::Vec3 a, vn::Vec3 b, const char* why) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << why;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << why;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << why;
}

TEST_F(TweensTest, TransformTweensReachTheirTargets) {
  vn::GameObject* parent = scene.CreateObject("parent");
  parent->transform.SetLocalPosition({10, 0, 0});
  vn::GameObject* world = scene.CreateObject("world", parent);
  vn::GameObject* local = scene.CreateObject("local", parent);
  vn::GameObject* axes = scene.CreateObject("axes", parent);
  axes->transform.SetLocalPosition({0, 0, 7});
  vn::GameObject* turned = scene.CreateObject("turned");
  turned->transform.SetLocalEulerAngles({0, 0, 350});
  vn::GameObject* scaled = scene.CreateObject("scaled");

  // Move takes a world position: under a parent at x = 10 the target 12 means local x = 2, as
  // checked below.
  tweens.Move(world, {12, 1, 0}, 0.5f);
  tweens.LocalMove(local, {1, 2, 3}, 0.5f);
  // Two axes at once, as a beat drops: up with a bounce, sideways linear.
  tweens.LocalMoveY(axes, 0.8f, 0.25f).SetEase(vn::Ease::InBounce);
  // Both tweens run on one transform, so each must write only its own axis; writing whole
  // positions would undo the other's step.
  tweens.LocalMoveX(axes, -1.5f, 0.25f).SetEase(vn::Ease::Linear);
  tweens.LocalRotate(turned, {0, 0, 10}, 0.5f).SetEase(vn::Ease::Linear);
  tweens.Scale(scaled, {2, 3, 1}, 0.5f);
  Frame(0.25);
  EXPECT_NEAR(turned->transform.LocalEulerAngles().z, 0, 1e-3f) << "350 -> 10 goes the short way through 0";
  Frame(0.25);

  ExpectNear(world->transform.Position(), {12, 1, 0}, "world position under a moved parent");
  ExpectNear(world->transform.LocalPosition(), {2, 1, 0}, "world position under a moved parent");
  ExpectNear(local->transform.LocalPosition(), {1, 2, 3}, "local position");
  ExpectNear(axes->transform.LocalPosition(), {-1.5f, 0.8f, 7}, "single axes leave the others alone");
  EXPECT_NEAR(turned->transform.LocalEulerAngles().z, 10, 1e-3f);
  ExpectNear(scaled->transform.LocalScale(), {2, 3, 1}, "scale");
}

TEST_F(TweensTest, EndlessRotateByTurnsSteadilyAcrossTheSeam) {
  // A spinning line: -360 about local z per second, restarting forever.
  vn::GameObject* line = scene.CreateObject("line");
  line->transform.SetLocalEulerAngles({0, 0, 30});
  tweens.RotateBy(line, {0, 0, -360}, 1).SetEase(vn::Ease::Linear).SetLoops(-1, vn::LoopType::Restart);
  Frame(0.1);
  vn::Quat previous = line->transform.LocalRotation();
  // One frame is a tenth of a cycle, so -36 degrees. The 2.5 s cross two restarts, at 1 and 2 s,
  // where end and start differ by a full turn and the step between frames must stay the same.
  for (int frame = 2; frame <= 25; ++frame) {
    Frame(0.1);
    vn::Quat now = line->transform.LocalRotation();
    EXPECT_NEAR(TurnZ(previous, now), -36, 0.01f) << "frame " << frame;
    previous = now;
  }
}

TEST_F(TweensTest, IncrementalRotateKeepsSpinningOneWay) {
  // The waiting spinner: to local z -180 in 0.2 s, linear, incremental forever.
  vn::GameObject* icon = scene.CreateObject("icon");
  tweens.LocalRotate(icon, {0, 0, -180}, 0.2f).SetEase(vn::Ease::Linear).SetLoops(-1, vn::LoopType::Incremental);
  vn::Quat previous = icon->transform.LocalRotation();
  for (int frame = 1; frame <= 40; ++frame) {
    Frame(0.05);
    vn::Quat now = icon->transform.LocalRotation();
    // One frame is a quarter of the 0.2 s cycle, so -180 / 4 = -45 degrees. The next cycle has to
    // go on from the last one's end; a plain restart would jump back by half a turn.
    EXPECT_NEAR(TurnZ(previous, now), -45, 0.01f) << "frame " << frame;
    previous = now;
  }
}

TEST_F(TweensTest, ShakeMovesAroundAndEndsExactlyHome) {
  struct Case {
    bool snapping;
    bool fadeOut;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    vn::GameObject* camera = scene.CreateObject("camera");
    const vn::Vec3 home{0.3f, -1.7f, -10};
    camera->transform.SetLocalPosition(home);
    int completes = 0;
    tweens.ShakePosition(camera, 0.4f, 1, 10, 45, c.snapping, c.fadeOut).OnComplete([&] { ++completes; });
    float farthest = 0;
    for (int frame = 0; frame < 30; ++frame) {
      Frame();
      vn::Vec3 p = camera->transform.LocalPosition();
      // The completing frame puts the camera back exactly, without rounding, so it is kept out of
      // the snapping check: x is then 0.3, not a whole number.
      if (completes) break;
      vn::Vec3 offset = p - home;
      farthest = std::max(farthest, offset.Length());
      EXPECT_EQ(p.z, c.snapping ? std::round(home.z) : home.z) << "a float strength shakes in x-y only";
      if (c.snapping) {
        EXPECT_EQ(p.x, std::round(p.x));
      }
    }
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(camera->transform.LocalPosition(), home) << "snapping " << c.snapping;
    EXPECT_GT(farthest, 0.3f);
    // Rounding can shift x and y by up to 0.5 each, about 0.71 together, so the snapped shake
    // needs a wider limit than its strength of 1.
    EXPECT_LE(farthest, c.snapping ? 2.5f : 1.0001f);
  }
}

TEST_F(TweensTest, DelayedCallFiresOnceOnTheFrameItsTimeIsUp) {
  int calls = 0, completes = 0;
  uint64_t firedFrame = 0;
  tweens.DelayedCall(0.15f, [&] {
    ++calls;
    firedFrame = loop.time().frameCount;
  }).OnComplete([&] { ++completes; });
  RunFor(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(completes, 1) << "OnComplete stays free for the caller";
  // Eight frames make 0.133 s and nine make 0.15 s, so the ninth is the first in which the time is
  // up.
  EXPECT_EQ(firedFrame, 9u) << "0.15 s of 1/60 s frames, counted from the frame it was made in";
}

TEST_F(TweensTest, GenericToTweensVectorsThroughGetterAndSetter) {
  vn::Vec3 colour{1, 1, 1};
  std::vector<vn::Vec3> seen;
  tweens.To([&] { return colour; },
                 [&](vn::Vec3 v) {
                   colour = v;
                   seen.push_back(v);
                 },
                 vn::Vec3{0, 0.5f, 1}, 0.5f)
      .SetEase(vn::Ease::Linear);
  Frame(0.25);
  ExpectNear(colour, {0.5f, 0.75f, 1}, "half way");
  Frame(0.25);
  ExpectNear(colour, {0, 0.5f, 1}, "at the end");
  EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
