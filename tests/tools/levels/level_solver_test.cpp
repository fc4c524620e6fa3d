// The solver plays levels through the game's own code: it must find taps that win where there are some, say
// so where there are none, and its pauses, stored and read back as the hint table does, must win again.
#include <gtest/gtest.h>

#include <cmath>

#include "config/hint_skill_data.h"
#include "gameplay/level_controller.h"
#include "levels/level_solver.h"
#include "tools/levels/fixture_levels.h"

namespace {

using levels::ERunOutcome;
using levels::LevelSimulator;
using levels::LevelSolver;

struct Winnable {
  const char* level;
  EGameMode mode;
  const char* why;
};

TEST(LevelSolverTest, SolvesWinnableFixturesAndTheStoredPausesWinAgain) {
  const Winnable cases[] = {
      {"one_turn", EGameMode::NORMAL, "one turn: any time wins"},
      {"open_line", EGameMode::NORMAL, "two beats bouncing on crossing-free lines"},
      {"auto_beats", EGameMode::NORMAL, "the beat must dodge an auto beat on a crossing line"},
      {"custom_shape", EGameMode::NORMAL, "custom curve and rhombus"},
      {"spinning", EGameMode::NORMAL, "a spinning ellipse"},
      {"mode_normal", EGameMode::NORMAL, "three turns on nested lines"},
      {"mode_worm_v1", EGameMode::WORM_V1, "lock-step movement"},
      {"mode_worm_v2", EGameMode::WORM_V2, "stepped worms"},
  };
  for (const Winnable& c : cases) {
    SCOPED_TRACE(std::string(c.level) + ": " + c.why);
    LevelSimulator sim;
    ASSERT_TRUE(vntest::LoadFixture(sim, c.level, nullptr, c.mode));
    levels::Solution s = LevelSolver(sim).Solve();
    ASSERT_TRUE(s.solved) << s.reason;
    ASSERT_EQ(static_cast<int>(s.pauses.size()), sim.Template()->TurnCount());
    EXPECT_GE(s.margin, 0.1f);
    EXPECT_GE(s.pauses.front(), 0.5f);
    for (size_t k = 1; k < s.pauses.size(); ++k) EXPECT_GE(s.pauses[k], 0.35f - 1e-4f);

    // The hint table's round trip: text, parsed as the game parses it, summed into tap times.
    HintSkillData row;
    row.ConverToTurns(LevelSolver::PausesText(s.pauses));
    std::vector<float> stored;
    for (const auto& turn : row.turns) {
      ASSERT_EQ(turn.size(), 1u);
      stored.push_back(turn[0]);
    }
    EXPECT_EQ(LevelSolver::TapsFromPauses(stored), s.taps);
    levels::RunReport replay = LevelSolver::Replay(sim, s.taps);
    EXPECT_EQ(replay.outcome, ERunOutcome::WIN);
    EXPECT_EQ(replay.turnsReleased, sim.Template()->TurnCount());
    EXPECT_FLOAT_EQ(replay.margin, s.margin);
    EXPECT_TRUE(replay.errors.empty()) << replay.errors.front();
  }
}

// Each simulator holds its own beats and songs: the levels tools run several in one process, and the end of
// one must not take what another is still playing from.
TEST(LevelSolverTest, ASimulatorKeepsItsBeatsAndSongWhenAnotherEnds) {
  LevelSimulator kept;
  ASSERT_TRUE(vntest::LoadFixture(kept, "one_turn"));
  {
    LevelSimulator other;
    ASSERT_TRUE(vntest::LoadFixture(other, "mode_normal"));
  }
  levels::Solution s = LevelSolver(kept).Solve();
  ASSERT_TRUE(s.solved) << s.reason;
  levels::RunReport replay = LevelSolver::Replay(kept, s.taps);
  EXPECT_EQ(replay.outcome, ERunOutcome::WIN);
  EXPECT_TRUE(replay.errors.empty()) << replay.errors.front();
}

TEST(LevelSolverTest, ALevelThatCannotBeWonIsReportedSo) {
  // Both beats leave the ends of two crossing lines together and meet in the middle whenever they go.
  LevelSimulator sim;
  ASSERT_TRUE(vntest::LoadFixture(sim, "two_meet"));
  levels::Solution s = LevelSolver(sim).Solve();
  EXPECT_FALSE(s.solved);
  EXPECT_NE(s.reason.find("cannot be won"), std::string::npos) << s.reason;
  EXPECT_TRUE(s.pauses.empty());
  ASSERT_EQ(s.shares.size(), 1u);
  EXPECT_EQ(s.shares[0], 0.0);

  // The same with nothing to release: no turns is no win either.
  nlohmann::json level = vntest::FixtureLevel("one_turn");
  level["components"][0]["fields"]["turns"] = nlohmann::json::array();
  std::string error;
  ASSERT_TRUE(sim.SetLevel(level, "no turns", &error)) << error;
  levels::Solution none = LevelSolver(sim).Solve();
  EXPECT_FALSE(none.solved);
  EXPECT_NE(none.reason.find("no turns"), std::string::npos);
}

TEST(LevelSolverTest, DifficultyCountsTheReleaseTimesThatLose) {
  // One turn dodging one auto beat: part of every lap is deadly.
  LevelSimulator sim;
  ASSERT_TRUE(vntest::LoadFixture(sim, "auto_beats"));
  levels::Solution s = LevelSolver(sim).Solve();
  ASSERT_TRUE(s.solved) << s.reason;
  ASSERT_EQ(s.shares.size(), 1u);
  EXPECT_GT(s.shares[0], 0.0);
  EXPECT_LT(s.shares[0], 1.0);
  EXPECT_NEAR(s.difficulty, -std::log2(s.shares[0]), 1e-9);

  // Releasing at every sampled time and counting wins gives the same share.
  LevelSolver::TurnSample sample = LevelSolver(sim).Sample({}, 0, true);
  EXPECT_EQ(sample.Share(), s.shares[0]);
  int wins = 0;
  for (const auto& release : sample.good) {
    levels::RunReport r = LevelSolver::Replay(sim, {release.tap});
    if (r.outcome == ERunOutcome::WIN) ++wins;
  }
  EXPECT_EQ(wins, static_cast<int>(sample.good.size()));
}

TEST(LevelSolverTest, TapsLandMidStepSoRoundedPausesKeepTheirStep) {
  const double h = LevelSimulator::FixedStep();
  for (double t : {0.0, 0.5, 1.234, 7.0}) {
    const double aligned = LevelSimulator::AlignToStep(t);
    EXPECT_NEAR(std::fmod(aligned, h), h / 2, 1e-9);
    EXPECT_GE(aligned, t);
    EXPECT_LT(aligned - t, h);
  }
  EXPECT_EQ(LevelSolver::PausesText({0.5f, 1.25f, 2.0f}), "0.5|1.25|2");
}

}  // namespace
