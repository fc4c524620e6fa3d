/*
 * Plays fixture levels on the virtual clock, calls the level's entry points directly and reads
 * back its turn counter, beat lists, tags and countdown flag. A release called with true puts its
 * beat in ballsActiveDraft, and BallDraftToLive later moves it to ballsActive. Pictures are
 * compared by pointer, so a test first puts a sprite of its own into a skin template and then lets
 * the level dress its beats from it.
 */
#include <gtest/gtest.h>

#include "gameplay/ball_controller.h"
#include "gameplay/level_fixture.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace {

using vntest::LevelFixture;

// The hooks the skills use on a level: hint layouts, shadow approval, skip and re-skinning.
class LevelSkillsTest : public LevelFixture {
 protected:
  std::shared_ptr<vn::Sprite> SkinSprite(int id) {
    auto sprite = std::make_shared<vn::Sprite>();
    sprite->name = "skin_" + std::to_string(id);
    // This changes the skin template in the registry, so beats dressed from it afterwards carry
    // this exact sprite. An id without a template makes at() throw.
    registry.playerBalls.at(id)->gameObject()->GetChild(0)->GetComponent<vn::SpriteRenderer>()->sprite =
        sprite;
    return sprite;
  }
  static vn::Sprite* PictureOf(BallController* b) {
    return b->gameObject()->GetChild(0)->GetComponent<vn::SpriteRenderer>()->sprite.get();
  }
};

TEST_F(LevelSkillsTest, HintLevelSitsInFrontAndDressesOnlyTheUnlistedAutoBeatsInTheSkin) {
  auto skin = SkinSprite(1);
  ASSERT_TRUE(StartLevel("auto_beats", EGameMode::NORMAL, 1, [](LevelController& l) {
    l.isLevelHint = true;
    l.lineBallsAuto = {1, 2};
    l.lineBallsAutoForHint = {1};
  }));
  EXPECT_FLOAT_EQ(level->transform().LocalPosition().z, -5.5f);
  EXPECT_FALSE(level->trsBG->activeSelf());
  ASSERT_EQ(level->autoBallsActive.size(), 2u);
  EXPECT_NE(PictureOf(level->autoBallsActive[0].Get()), skin.get()) << "line 1 is a real obstacle";
  EXPECT_EQ(PictureOf(level->autoBallsActive[1].Get()), skin.get());
  for (const auto& b : level->autoBallsActive) EXPECT_TRUE(b->gameObject()->CompareTag("PlayerDraft"));
  Tap();
  EXPECT_EQ(level->currentTurn, 0) << "a hint level cannot be tapped";
  RunFor(2.0);  // its beats cross each other: ignored
  EXPECT_EQ(game->CurrentGameStage(), EGameStage::PLAYING);
}

TEST_F(LevelSkillsTest, ApprovedShadowReleaseOfTheLastTurnFillsTheLevelThenAsksForTheCountdown) {
  ASSERT_TRUE(StartLevel("one_turn"));
  level->TouchInScreenToSpawnNextBall(true);
  EXPECT_EQ(level->currentTurn, 1);
  EXPECT_FALSE(level->isFullBall);
  RunFor(1.0);
  EXPECT_FALSE(level->isCountingDownToWin) << "a pending shadow beat never starts the countdown";
  level->BallDraftToLive();
  EXPECT_TRUE(level->isFullBall);
  ASSERT_EQ(level->ballsActive.size(), 1u);
  EXPECT_TRUE(level->ballsActive[0]->gameObject()->CompareTag("Player"));
  RunFor(0.1);
  EXPECT_FALSE(level->isCountingDownToWin);
  // The two 0.1 s runs fall on either side of the beat's 0.15 s wait, which counts from the
  // approval and not from the shadow release a second earlier.
  RunFor(0.1);
  EXPECT_TRUE(level->isCountingDownToWin);
  level->BallDraftToLive();  // nothing left to approve
  EXPECT_EQ(level->ballsActive.size(), 1u);
}

TEST_F(LevelSkillsTest, SkippingTheLastTurnStartsTheCountdownAtOnce) {
  ASSERT_TRUE(StartLevel("open_line"));
  level->SkipTurn();
  EXPECT_EQ(sound->listBeatActive.size(), 2u) << "skipping turn 0 starts the tracks";
  EXPECT_EQ(level->currentTurn, 1);
  EXPECT_TRUE(level->ballsActive.empty());
  level->SkipTurn();
  EXPECT_TRUE(level->isFullBall);
  EXPECT_TRUE(level->isCountingDownToWin);
  level->SkipTurn();
  EXPECT_EQ(level->currentTurn, 2);
}

TEST_F(LevelSkillsTest, ReskinningChangesOnlyLiveBeats) {
  ASSERT_TRUE(StartLevel("open_line"));
  Tap();
  level->TouchInScreenToSpawnNextBall(true);
  // Set after both releases, so neither beat can have this sprite until SynchronizeBall runs.
  auto skin = SkinSprite(2);
  game->SetCurrentIdBall(2);
  BallController* live = level->ballsActive[0].Get();
  const size_t children = live->gameObject()->childCount();
  game->SynchronizeBall();
  EXPECT_EQ(PictureOf(live), skin.get());
  EXPECT_FALSE(live->gameObject()->GetChild(4)->activeSelf()) << "its own decoration goes";
  // The old decoration is switched off but stays a child, so the count grows by one instead of
  // staying level.
  EXPECT_EQ(live->gameObject()->childCount(), children + 1) << "the skin's decoration comes";
  EXPECT_NE(PictureOf(level->ballsActiveDraft[0].Get()), skin.get());
}

}  // namespace
