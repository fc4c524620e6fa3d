/*
 * Plays small levels through the shared fixture and checks what a contact between beats leads to:
 * a lost game, a cancelled shadow release or nothing. Each test starts a level and releases beats,
 * then either runs time until they meet or calls the trigger handler directly. The result is read
 * from the game stage and the level's counters, so a flag or stage that should change the outcome
 * has to be set before the run that contains the contact.
 */
#include <gtest/gtest.h>

#include "gameplay/ball_colistion.h"
#include "gameplay/ball_controller.h"
#include "gameplay/level_fixture.h"
#include "platform/physics/collider_2d.h"
#include "platform/scene/scene.h"

namespace {

using vntest::LevelFixture;

class CollisionRulesTest : public LevelFixture {};

TEST_F(CollisionRulesTest, LiveBeatsTouchingDuringAShadowRunDoNotLose) {
  ASSERT_TRUE(StartLevel("two_meet"));
  Tap();
  level->shadowSkillOn = true;  // a shadow test run of a later turn is under way
  RunFor(1.5);                  // the two live beats cross at the centre
  EXPECT_EQ(game->CurrentGameStage(), EGameStage::PLAYING);
  level->shadowSkillOn = false;
}

TEST_F(CollisionRulesTest, AShadowBeatTouchingAnythingCancelsTheRelease) {
  ASSERT_TRUE(StartLevel("auto_beats"));
  // Passing true releases a shadow beat, held in ballsActiveDraft. The turn counter moves at once,
  // from 0 to 1, so cancelling has to bring it back to 0.
  level->TouchInScreenToSpawnNextBall(true);
  level->shadowSkillOn = true;
  ASSERT_EQ(level->ballsActiveDraft.size(), 1u);
  EXPECT_TRUE(level->ballsActiveDraft[0]->gameObject()->CompareTag("PlayerDraft"));
  EXPECT_EQ(level->currentTurn, 1);
  EXPECT_FALSE(level->isFullBall) << "not full while a shadow beat is pending";
  RunFor(1.5);  // it meets the auto beat at the centre
  EXPECT_FALSE(level->shadowSkillOn);
  EXPECT_TRUE(level->ballsActiveDraft.empty());
  EXPECT_EQ(level->currentTurn, 0) << "counters back to before the release";
  EXPECT_EQ(level->nextTurnPointIndex, 0);
  EXPECT_TRUE(level->points[1]->activeSelf()) << "the same marker shows again";
  EXPECT_EQ(game->CurrentGameStage(), EGameStage::PLAYING);
}

TEST_F(CollisionRulesTest, ContactsOutsidePlayOrInAHintLevelAreIgnored) {
  ASSERT_TRUE(StartLevel("two_meet"));
  Tap();
  game->SetCurrentGameStage(EGameStage::PRE);
  RunFor(1.5);
  EXPECT_EQ(game->CurrentGameStage(), EGameStage::PRE);
  vn::Destroy(level->gameObject());
  Frame();

  ASSERT_TRUE(StartLevel("two_meet"));
  Tap();
  // The stage stays PLAYING this time, so the hint flag alone has to keep the same 1.5 s meeting
  // from ending the game.
  level->isLevelHint = true;
  RunFor(1.5);
  EXPECT_EQ(game->CurrentGameStage(), EGameStage::PLAYING);
}

TEST_F(CollisionRulesTest, AutoBeatsNeverReportTheirOwnContacts) {
  ASSERT_TRUE(StartLevel("auto_beats"));
  BallController* autoBeat = level->autoBallsActive[0].Get();
  auto* rule = autoBeat->GetComponent<BallColistion>();
  ASSERT_TRUE(rule);
  // Another auto beat: a copy of the level's one, tag and collider included.
  vn::GameObject* second = vn::Instantiate(*autoBeat->gameObject(), autoBeat->gameObject()->parent());
  auto* other = second->GetComponent<vn::Collider2D>();
  ASSERT_TRUE(other);
  ASSERT_NE(other, autoBeat->GetComponent<vn::Collider2D>());
  ASSERT_TRUE(other->CompareTag(autoBeat->gameObject()->tag));
  // This call has to come before the live beat's: that one ends the game, after which the stage
  // could no longer show that the auto beat ignored the contact.
  rule->OnTriggerEnter2D(other);
  EXPECT_EQ(game->CurrentGameStage(), EGameStage::PLAYING) << "an auto beat touching another auto beat";

  // The same contact seen by a live beat loses: the collider is one the rule does count.
  Tap();
  ASSERT_EQ(level->ballsActive.size(), 1u);
  level->ballsActive[0]->GetComponent<BallColistion>()->OnTriggerEnter2D(other);
  EXPECT_EQ(game->CurrentGameStage(), EGameStage::END_GAME);
}

TEST_F(CollisionRulesTest, ALostLevelDropsItsBeatsAndShakesTheCamera) {
  ASSERT_TRUE(StartLevel("two_meet"));
  Tap();
  ASSERT_GT(RunUntilEnd(2.0), 0);
  BallController* b = level->ballsActive[0].Get();
  const vn::Vec3 stoppedAt = b->transform().Position();
  RunFor(0.2);
  EXPECT_NEAR(b->transform().Position().y, stoppedAt.y, 1.0f) << "the hop, still on its way up";
  EXPECT_NE(camera->transform().LocalPosition(), camera->posDefault) << "shaking";
  RunFor(0.5);
  EXPECT_LT(b->transform().Position().y, stoppedAt.y - 1.0f) << "pushed down and falling after the hop";
  EXPECT_EQ(camera->transform().LocalPosition(), camera->posDefault) << "the shake ends exactly home";
}

}  // namespace
