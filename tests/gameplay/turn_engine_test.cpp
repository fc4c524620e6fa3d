/*
 * Plays small fixture levels through the turn rules: a tap releases the next turn's beats and
 * moves the marker on, the last turn makes the level full, and a countdown then wins unless a
 * contact loses first. Taps go through the game controller, as in play, and the tests read the
 * results from the level's counters and lists and from the game's stage. Time moves through frames
 * of the virtual clock, so the checks are placed just before and just after the moments at which
 * something is due. Tests of faulty content capture the log and make sure that play goes on after
 * the message.
 */
#include <gtest/gtest.h>

#include "gameplay/ball_controller.h"
#include "gameplay/level_fixture.h"
#include "gameplay/line_hight_light.h"
#include "platform/core/log_capture.h"
#include "platform/input/input.h"

namespace {

using vntest::LevelFixture;

// An empty reference counts as not shown. activeSelf is the object's own switch, so a hidden
// parent makes no difference here.
bool Shown(const vn::Ref<vn::GameObject>& go) { return go && go->activeSelf(); }

class TurnEngineTest : public LevelFixture {};

// The countdown starts about 0.15 s after the tap, so its ticks fall near 1.15, 2.15 and 3.15 s.
// The checks at 0.12 and 0.20 s bracket the start, and those at 1.2 and 2.2 s each come shortly
// after a tick, clear of the boundary.
TEST_F(TurnEngineTest, OneTurnLevelReleasesEverythingAndWinsAfterTheCountdown) {
  ASSERT_TRUE(StartLevel("one_turn"));
  EXPECT_TRUE(Shown(level->points[0])) << "turn 0's marker is on show before the tap";
  EXPECT_TRUE(level->lineHightLights[0]->gameObject()->activeSelf());
  const double tapAt = Now();
  Tap();
  EXPECT_EQ(level->currentTurn, 1);
  EXPECT_TRUE(level->isFullBall) << "the only turn is out: full at once";
  EXPECT_FALSE(Shown(level->points[0])) << "after the last tap no marker is shown";
  EXPECT_FALSE(level->lineHightLights[0]->gameObject()->activeSelf());
  EXPECT_EQ(level->nextTurnPointIndex, 0);
  ASSERT_EQ(level->ballsActive.size(), 1u);

  // The beat asks for the countdown 0.15 s after it starts; then 3, 2, 1, one second apart.
  RunFor(0.12);
  EXPECT_FALSE(level->isCountingDownToWin);
  RunFor(0.08);
  EXPECT_TRUE(level->isCountingDownToWin);
  const double countdownAt = Now();
  EXPECT_FLOAT_EQ(level->timeWin, 3.0f);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(level->timeWin, 2.0f);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(level->timeWin, 1.0f);
  EXPECT_EQ(game->CurrentGameStage(), EGameStage::PLAYING);

  Tap();  // taps during the countdown do nothing: every turn is out
  EXPECT_EQ(level->ballsActive.size(), 1u);

  double endedAt = RunUntilEnd(1.5);
  // RunUntilEnd gives -1 when time runs out, so this tells a level that never ended from one that
  // ended with the wrong result.
  ASSERT_GT(endedAt, 0);
  EXPECT_EQ(game->EEndGame(), EEndGameStage::WIN);
  EXPECT_NEAR(endedAt - countdownAt, 3.0, 0.05);
  EXPECT_NEAR(endedAt - tapAt, 3.15, 0.08);
  EXPECT_TRUE(level->lineHightLights[0]->gameObject()->activeSelf()) << "a won level shows every outline";
  EXPECT_FALSE(level->lineHightLights[0]->mask->activeSelf()) << "...without its mask";
}

TEST_F(TurnEngineTest, CollisionDuringTheCountdownLosesAndTheCountdownReportsNothingElse) {
  ASSERT_TRUE(StartLevel("two_meet"));
  Tap();
  // Half a second lies after the countdown's start at 0.15 s and before the contact at about 0.88
  // s, so the loss really does fall inside the countdown.
  RunFor(0.5);
  ASSERT_TRUE(level->isCountingDownToWin);
  double endedAt = RunUntilEnd(4.0);
  ASSERT_GT(endedAt, 0);
  EXPECT_EQ(game->EEndGame(), EEndGameStage::LOSE);
  // The time is read from the clock's start and not from the tap. SetUp has already run one frame,
  // hence the added 1/60.
  EXPECT_NEAR(endedAt, 0.88 + 1.0 / 60, 0.06) << "contact when the centres are 0.5 apart";
  RunFor(4.0);  // the ticks go on, but the result stays a loss
  EXPECT_EQ(game->EEndGame(), EEndGameStage::LOSE);
  EXPECT_EQ(game->CurrentGameStage(), EGameStage::END_GAME);
}

// Each refusal breaks one condition and restores it before the next, so an unchanged turn number
// can be put down to that condition. Of the last two taps the first releases the second and final
// turn and the other is refused, which is why two beats are active and the marker index stays at
// 1.
TEST_F(TurnEngineTest, TapsAreRefusedOutsidePlayWithAPopupOrWithoutTurnsLeft) {
  ASSERT_TRUE(StartLevel("open_line"));
  game->SetCurrentGameStage(EGameStage::PRE);
  Tap();
  EXPECT_EQ(level->currentTurn, 0);
  game->SetCurrentGameStage(EGameStage::PLAYING);
  game->SetCurrentPopupType(EPopupName::PAUSE);
  Tap();
  EXPECT_EQ(level->currentTurn, 0);
  game->SetCurrentPopupType(EPopupName::NONE);
  level->shadowSkillOn = true;
  Tap();
  EXPECT_EQ(level->currentTurn, 0);
  level->shadowSkillOn = false;

  Tap();
  EXPECT_EQ(level->currentTurn, 1);
  EXPECT_EQ(level->nextTurnPointIndex, 1);
  EXPECT_FALSE(level->isFullBall);
  EXPECT_TRUE(Shown(level->points[1])) << "the next turn's marker lights";
  EXPECT_FALSE(Shown(level->points[0]));
  Tap();
  Tap();
  EXPECT_EQ(level->currentTurn, 2);
  EXPECT_EQ(level->nextTurnPointIndex, 1) << "stops at the last turn";
  EXPECT_EQ(level->ballsActive.size(), 2u);
}

// posSpawnBall is the next free spot and moves on by 100 for each beat, automatic or released: 200
// after the first, 300 after the second.
TEST_F(TurnEngineTest, BeatsAreParkedAHundredUnitsApartAndCaptainsComeOnlyFromTheFirstRelease) {
  ASSERT_TRUE(StartLevel("auto_beats"));
  ASSERT_EQ(level->autoBallsActive.size(), 1u);
  EXPECT_FLOAT_EQ(level->posSpawnBall.x, 200.0f) << "the auto beat took the first parking spot";
  EXPECT_EQ(level->autoBallsActive[0]->gameObject()->layer, 8);
  EXPECT_TRUE(level->autoBallsActive[0]->gameObject()->CompareTag("Obstacle"));
  RunFor(1.0);
  Tap();
  EXPECT_FLOAT_EQ(level->posSpawnBall.x, 300.0f);
  ASSERT_EQ(level->ballsActive.size(), 1u);
  EXPECT_TRUE(level->ballsActive[0]->isCaptainBall_V2);
  EXPECT_EQ(level->bGCcsActive.size(), 2u);
}

// Releases at once and meets the automatic beat. The winning release is checked by the next test,
// which differs in waiting one second before the tap.
TEST_F(TurnEngineTest, AutoBeatContactLosesButASafeReleaseWins) {
  ASSERT_TRUE(StartLevel("auto_beats"));
  Tap();
  double endedAt = RunUntilEnd(3.0);
  EXPECT_GT(endedAt, 0);
  EXPECT_EQ(game->EEndGame(), EEndGameStage::LOSE);
}

TEST_F(TurnEngineTest, ReleasingOneSecondLaterMissesTheAutoBeat) {
  ASSERT_TRUE(StartLevel("auto_beats"));
  RunFor(1.0);
  Tap();
  double endedAt = RunUntilEnd(5.0);
  ASSERT_GT(endedAt, 0);
  EXPECT_EQ(game->EEndGame(), EEndGameStage::WIN);
}

TEST_F(TurnEngineTest, ContentFaultsAreLoggedWhenTheTurnIsReleasedAndPlayGoesOn) {
  ASSERT_TRUE(StartLevel("open_line"));
  // A reference into the registry, so the running level sees the change. It has to come after
  // StartLevel, because loading the level is what registers its song.
  MusicLevelsData& music = registry.musicLevelsData.at(level->id);
  music.turns = {{1, 7}};  // one turn short, and a track the song does not have
  vn::LogCapture log;
  Tap();
  EXPECT_TRUE(log.Contains("beat 7 of turn 0 is outside"));
  EXPECT_EQ(sound->listBeatActive.size(), 2u) << "the song's two tracks started muted";
  Tap();
  EXPECT_TRUE(log.Contains("none for turn 1"));
  EXPECT_EQ(level->currentTurn, 2);
  EXPECT_TRUE(level->isFullBall);
}

TEST_F(TurnEngineTest, LineNumbersOutsideTheLevelAreLoggedAndSkipped) {
  // The capture opens before the level starts, since these messages are written while it is being
  // built.
  vn::LogCapture log;
  ASSERT_TRUE(StartLevel("two_meet", EGameMode::NORMAL, 1, [](LevelController& l) {
    // Line numbers count from 1, so with two lines both 9 and 0 are out of range and 2 is the last
    // valid one. The first turn therefore releases nothing but still counts as used, and the
    // second releases one beat and makes the level full.
    l.turns = {TurnInfo{{}, {9}}, TurnInfo{{}, {0, 2}}};
    l.lineBallsAuto = {3};
    l.linesRotate = {LineRotate{7, 4, true}};
  }));
  EXPECT_TRUE(log.Contains("auto-beat line 3 is outside 1..2"));
  EXPECT_TRUE(log.Contains("spinning line 7 is outside 1..2"));
  EXPECT_TRUE(log.Contains("marker 9 is outside 1..2"));
  Tap();
  EXPECT_TRUE(level->ballsActive.empty());
  Tap();
  ASSERT_EQ(level->ballsActive.size(), 1u) << "the valid line of the turn is still released";
  EXPECT_TRUE(level->isFullBall);
}

TEST_F(TurnEngineTest, SpaceDuringTheCountdownIsATapAndNeverStopsTheWin) {
  // Space is the player's tap key: a press during the countdown once stopped it and left the level stuck.
  ASSERT_TRUE(StartLevel("one_turn"));
  Tap();
  // 1.2 s after the tap the countdown has run for about a second, so the key press lands in the
  // middle of it. The 4 s further down are more than the rest of it needs.
  RunFor(1.2);
  ASSERT_TRUE(level->isCountingDownToWin);
  systems.input().InjectKey(vn::KeyCode::Space, true);
  Frame();
  systems.input().BeginFrame();
  EXPECT_TRUE(level->isFullBall);
  RunFor(4.0);
  EXPECT_EQ(game->CurrentGameStage(), EGameStage::END_GAME);
}

}  // namespace
