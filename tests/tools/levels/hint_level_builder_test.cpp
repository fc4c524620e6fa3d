// Hint templates replay the solved game: their auto beats follow the released beats from the last tap on,
// the level's own auto beats keep their look, and a hint that strays is caught.
#include <gtest/gtest.h>

#include "levels/hint_level_builder.h"
#include "levels/level_solver.h"
#include "tools/levels/fixture_levels.h"

namespace {

using levels::HintLevelBuilder;
using levels::LevelSimulator;
using nlohmann::json;

json& Fields(json& prefab) { return prefab["components"][0]["fields"]; }

TEST(HintLevelBuilderTest, TheHintFollowsTheSolvedGame) {
  // Open lines (one beat on its way back at the end), an auto beat kept as an obstacle, a spinning line.
  for (const char* name : {"open_line", "auto_beats", "spinning", "mode_normal"}) {
    SCOPED_TRACE(name);
    LevelSimulator sim;
    json level;
    ASSERT_TRUE(vntest::LoadFixture(sim, name, &level));
    levels::Solution s = levels::LevelSolver(sim).Solve();
    ASSERT_TRUE(s.solved) << s.reason;
    HintLevelBuilder::Check check;
    json hint = HintLevelBuilder::Build(sim, level, s.taps, check);
    EXPECT_TRUE(check.problem.empty()) << check.problem;
    EXPECT_TRUE(check.compared);
    EXPECT_LT(check.maxError, 0.1f);

    json& f = Fields(hint);
    const json& lf = Fields(level);
    EXPECT_TRUE(f["isLevelHint"].get<bool>());
    EXPECT_TRUE(f["turns"].empty());
    EXPECT_EQ(f["id"], lf["id"]);
    const size_t lines = level["children"][2]["children"].size();
    size_t released = 0;
    for (const auto& t : lf["turns"]) released += t["lineNumber"].size();
    std::vector<int> autos = lf["lineBallsAuto"].get<std::vector<int>>();
    EXPECT_EQ(f["lineBallsAutoForHint"].get<std::vector<int>>(), autos);
    for (size_t j = 0; j < released; ++j) autos.push_back(static_cast<int>(lines + j + 1));
    EXPECT_EQ(f["lineBallsAuto"].get<std::vector<int>>(), autos);
    EXPECT_EQ(hint["children"][2]["children"].size(), hint["children"][0]["children"].size());  // a marker per line
  }
}

TEST(HintLevelBuilderTest, VerifyCatchesAHintThatDoesNotReplayTheGame) {
  LevelSimulator sim;
  json level;
  ASSERT_TRUE(vntest::LoadFixture(sim, "auto_beats", &level));
  levels::Solution s = levels::LevelSolver(sim).Solve();
  ASSERT_TRUE(s.solved) << s.reason;
  HintLevelBuilder::Check built;
  const json hint = HintLevelBuilder::Build(sim, level, s.taps, built);
  ASSERT_TRUE(built.problem.empty()) << built.problem;

  json late = hint;  // the replaying beat a quarter lap off
  json& cursor = late["children"][2]["children"].back()["components"][2]["fields"];
  cursor["distanceRatio"] = std::fmod(cursor["distanceRatio"].get<double>() + 0.25, 1.0);
  EXPECT_NE(HintLevelBuilder::Verify(sim, level, late, s.taps).problem.find("strays"), std::string::npos);

  json plain = hint;  // the obstacle drawn as the player's beat
  Fields(plain)["lineBallsAutoForHint"] = json::array();
  EXPECT_NE(HintLevelBuilder::Verify(sim, level, plain, s.taps).problem.find("lineBallsAutoForHint"), std::string::npos);

  json short_ = hint;  // a released beat missing from the replay
  Fields(short_)["lineBallsAuto"] = Fields(level)["lineBallsAuto"];
  EXPECT_NE(HintLevelBuilder::Verify(sim, level, short_, s.taps).problem.find("replays 0 beats"), std::string::npos);

  json tapped = hint;  // a hint is never tapped
  Fields(tapped)["turns"] = Fields(level)["turns"];
  EXPECT_NE(HintLevelBuilder::Verify(sim, level, tapped, s.taps).problem.find("turns"), std::string::npos);
}

}  // namespace
