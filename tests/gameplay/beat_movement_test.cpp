#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "config/config_variables.h"
#include "gameplay/ball_controller.h"
#include "gameplay/level_fixture.h"
#include "platform/render/line_renderer.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/translate_cursor.h"

namespace {

using vntest::LevelFixture;

class BeatMovementTest : public LevelFixture {
 protected:
  BallController* Beat(size_t i = 0) { return level->ballsActive.at(i).Get(); }
  float Distance(BallController* b) { return b->bGTranslate->Distance(); }
  vn::TranslateCursor* TemplateCursor(int line) { return level->lines.at(line - 1)->GetComponent<vn::TranslateCursor>(); }
};

TEST_F(BeatMovementTest, ClosedLineLapsInMoveTimeAndCrossesTheSeamWithoutPausing) {
  ASSERT_TRUE(StartLevel("one_turn"));
  Tap();
  BallController* b = Beat();
  const float perStep = b->dis / level->moveTime * ConfigVariables::DETAL_MOVE;
  b->bGTranslate->SetDistance(b->dis - 0.5f * perStep);
  Steps(1);
  EXPECT_NEAR(Distance(b), 0.5f * perStep, 1e-4f) << "continues from d' - dis";
  EXPECT_TRUE(b->isDoneMoveForward);

  b->bGTranslate->SetDistance(0);
  // With the fixed step of exactly DETAL_MOVE seconds, moveTime seconds make one lap.
  const int lap = static_cast<int>(std::lround(level->moveTime / ConfigVariables::DETAL_MOVE));
  Steps(lap);
  float d = Distance(b);
  EXPECT_LT(std::min(d, b->dis - d), perStep) << "back at the start after one lap, d = " << d;
}

TEST_F(BeatMovementTest, LapCountsStepsNotSecondsWhenTheStepIsLonger) {
  loop.time().fixedDeltaTime = 0.04f;
  ASSERT_TRUE(StartLevel("one_turn"));
  Tap();
  BallController* b = Beat();
  b->bGTranslate->SetDistance(0);
  for (int i = 0; i < 10; ++i) Frame(0.04);
  EXPECT_NEAR(Distance(b), 10 * b->dis / level->moveTime * ConfigVariables::DETAL_MOVE, 1e-4f);
}

TEST_F(BeatMovementTest, OpenLineStopsExactlyAtBothEndsAndMirrorsThePicture) {
  ASSERT_TRUE(StartLevel("open_line"));
  Tap();
  BallController* b = Beat();
  ASSERT_FALSE(b->lineClosed);
  ASSERT_FALSE(b->closedLine) << "an autoRotate beat on an open line flips instead of turning";
  const float startScale = b->trsAv->transform.LocalScale().y;
  float maxD = 0;
  int bounces = 0;
  int lastDir = b->dir;
  for (int i = 0; i < 400; ++i) {
    Steps(1);
    float d = Distance(b);
    maxD = std::max(maxD, d);
    EXPECT_GE(d, 0.0f);
    EXPECT_LE(d, b->dis);
    if (b->dir != lastDir) {
      ++bounces;
      EXPECT_FLOAT_EQ(d, lastDir > 0 ? b->dis : 0.0f) << "clamped onto the end it reached";
      EXPECT_FLOAT_EQ(b->trsAv->transform.LocalScale().y, bounces % 2 ? -startScale : startScale);
      lastDir = b->dir;
    }
  }
  EXPECT_GE(bounces, 2) << "400 steps of a 4 s level pass both ends";
  EXPECT_TRUE(b->isDoneMovePingPong);
}

TEST_F(BeatMovementTest, ACursorAuthoredAtTheFarEndStartsFromZero) {
  ASSERT_TRUE(StartLevel("open_line"));
  EXPECT_FLOAT_EQ(TemplateCursor(2)->Distance(), 0.0f) << "a distance ratio of exactly 1 is folded to 0";
  Tap();
  Tap();
  BallController* b = Beat(1);
  Steps(1);
  EXPECT_EQ(b->dir, 1);
  EXPECT_NEAR(Distance(b), b->dis / (0.5f * level->moveTime) * ConfigVariables::DETAL_MOVE, 1e-5f);
}

TEST_F(BeatMovementTest, LockStepBeginsAtTheFirstStepEndingAfterTheCursor) {
  struct Case {
    float start;
    int step;
    const char* why;
  };
  // open_line's first line is 6 long: steps end at 1.5, 3, 4.5 and 6.
  const Case cases[] = {
      {0.0f, 0, "from the start"},
      {2.9f, 1, "inside the second step"},
      {3.0f, 2, "exactly on a boundary: that step is done"},
      {6.0f, 0, "at the end: no step ends after it"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(StartLevel("open_line", EGameMode::WORM_V1));
    TemplateCursor(1)->SetDistance(c.start);
    Tap();
    EXPECT_EQ(Beat()->nextStep, c.step) << c.why;
    ASSERT_EQ(Beat()->steps.size(), 4u);
    EXPECT_FLOAT_EQ(Beat()->steps.back(), Beat()->dis);
    vn::Destroy(level->gameObject());
    Frame();
  }
}

TEST_F(BeatMovementTest, NonCaptainsWaitAtTheirStepUntilACaptainBeginsTheNextStep) {
  ASSERT_TRUE(StartLevel("mode_worm_v1", EGameMode::WORM_V1));
  Tap();
  ASSERT_TRUE(Beat(0)->isCaptainBall_V2);
  RunFor(0.5);
  Tap();
  BallController* follower = Beat(1);
  EXPECT_FALSE(follower->isCaptainBall_V2);
  const float waitingAt = Distance(follower);
  RunFor(0.45);  // the captain's first step (1 s) is still running
  EXPECT_FLOAT_EQ(Distance(follower), waitingAt) << "paused at once";
  RunFor(0.3);
  EXPECT_GT(Distance(follower), waitingAt) << "moves once the captain starts its next step";
}

TEST_F(BeatMovementTest, CancelledFirstShadowReleaseHandsTheCaptainRoleToTheNextRelease) {
  ASSERT_TRUE(StartLevel("mode_worm_v1", EGameMode::WORM_V1));
  level->TouchInScreenToSpawnNextBall(true);
  ASSERT_EQ(level->ballsActiveDraft.size(), 1u);
  EXPECT_TRUE(level->ballsActiveDraft[0]->isCaptainBall_V2);
  game->ClearAllBallDraft();
  EXPECT_EQ(level->currentTurn, 0);
  Frame();
  Tap();
  ASSERT_EQ(level->ballsActive.size(), 1u);
  EXPECT_TRUE(Beat()->isCaptainBall_V2) << "otherwise no beat would ever lead the lock-step";
  RunFor(1.5);
  EXPECT_GT(Distance(Beat()), 0.0f);
}

TEST_F(BeatMovementTest, StepWormRestsBetweenStepsAndIsDrawnAroundItsBeat) {
  ASSERT_TRUE(StartLevel("mode_worm_v2", EGameMode::WORM_V2));
  Tap();
  Tap();  // line 2 starts half way round: the worm must still sit on the beat
  BallController* b = Beat(1);
  const float start = Distance(b);
  ASSERT_GT(start, 1.0f);
  RunFor(0.19);
  EXPECT_FLOAT_EQ(Distance(b), start) << "0.2 s rest before each step";
  // The body's points are worked out only while it is drawn: drawn here every frame, as a window would.
  vn::LineRenderer* show = b->mainShowRenderer.Get();
  ASSERT_TRUE(show);
  for (double left = 0.7; left > 1e-9; left -= 1.0 / 60) {
    show->MarkDrawn();
    Frame(std::min(left, 1.0 / 60));
  }
  // Stepping always begins with step 0 in this mode, so this beat first heads back to the first boundary.
  const float d = Distance(b);
  EXPECT_LT(d, start);
  EXPECT_GT(d, b->steps[0]);
  ASSERT_EQ(show->positionCount(), 4);
  vn::CurveMath* math = b->gCcMath.Get();
  // The visible part runs from d - 0.2 to d + 0.1 (its last point may be stretched ahead by the head).
  for (int i = 0; i < 3; ++i)
    EXPECT_LT(vn::Distance(show->GetPosition(i), math->PositionAt(d - 0.2f + 0.1f * i)), 1e-3f) << i;
  EXPECT_LT(vn::Distance(b->transform().Position(), math->PositionAt(d)), 1e-3f);
}

TEST_F(BeatMovementTest, StepWormHeadStartsOnItsBeatWhereverTheCursorStarts) {
  ASSERT_TRUE(StartLevel("mode_worm_v2", EGameMode::WORM_V2));
  Tap();
  Tap();  // line 2's cursor starts half way round
  BallController* b = Beat(1);
  ASSERT_GT(Distance(b), 1.0f);
  vn::LineRenderer* show = b->mainShowRenderer.Get();
  ASSERT_TRUE(show);
  int drawn = 0;
  // Every frame until the first step has moved the worm: the head (the visible part's last point, stretched
  // ahead by at most lenghtScaleHeadWorm) stays by the beat.
  for (int frame = 0; frame < 12; ++frame) {
    Frame();
    if (show->positionCount() == 0) continue;
    ++drawn;
    const vn::Vec3 head = show->GetPosition(show->positionCount() - 1);
    EXPECT_LT(vn::Distance(head, b->transform().Position()), b->lenghtScaleHeadWorm + 0.2f) << "frame " << frame;
  }
  EXPECT_GT(drawn, 0);
}

TEST_F(BeatMovementTest, StepWormLapTakesMoveTimePlusTheRests) {
  ASSERT_TRUE(StartLevel("mode_worm_v2", EGameMode::WORM_V2));
  Tap();
  BallController* b = Beat();
  // Four steps of 1 s, each after a 0.2 s rest: the lap ends (distance back to 0) after about 4.8 s.
  RunFor(4.7);
  EXPECT_GT(Distance(b), 0.8f * b->dis);
  RunFor(0.2);
  EXPECT_LT(Distance(b), 0.1f * b->dis);
}

TEST_F(BeatMovementTest, OnlyTheLastTurnAsksForTheCountdownInNormalMode) {
  ASSERT_TRUE(StartLevel("open_line"));
  Tap();
  RunFor(5.0);
  EXPECT_FALSE(level->isCountingDownToWin);
  EXPECT_FALSE(level->ballsActive[0]->isBallLast);
  Tap();
  EXPECT_TRUE(level->ballsActive[1]->isBallLast);
  RunFor(0.2);
  EXPECT_TRUE(level->isCountingDownToWin);
}

}  // namespace
