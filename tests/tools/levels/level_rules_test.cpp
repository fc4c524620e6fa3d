// The rules a level is held to for a player who plays by eye: lines big enough to see a beat ride them,
// paths that meet, a new track at every turn, and a difficulty curve that rises.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "levels/level_rules.h"

namespace {

using levels::LevelGeometry;
using levels::LevelRules;

LevelGeometry::Line Circle(float x, float y, float r) {
  LevelGeometry::Line l;
  for (int i = 0; i < 48; ++i) {
    const float a = 2 * 3.14159265f * static_cast<float>(i) / 48;
    l.points.push_back({x + r * std::cos(a), y + r * std::sin(a)});
  }
  return l;
}

LevelGeometry::Line Segment(vn::Vec2 a, vn::Vec2 b) {
  LevelGeometry::Line l;
  l.closed = false;
  l.points = {a, b};
  return l;
}

LevelGeometry Board(std::vector<LevelGeometry::Line> lines) {
  LevelGeometry g;
  g.lines = std::move(lines);
  return g;
}

TEST(LevelRulesTest, LinesMustBeBigAndFromTheFourthWorldMeetAnother) {
  struct Case {
    const char* what;
    LevelGeometry board;
    int world;
    const char* problem;  // empty: passes
  } cases[] = {
      {"two crossing rings", Board({Circle(0, 0, 1), Circle(1.5f, 0, 1)}), 5, ""},
      {"a ring touching another", Board({Circle(0, 0, 1), Circle(2.05f, 0, 1)}), 5, ""},
      {"a rail across a ring", Board({Circle(0, 0, 1), Segment({-2, 0.2f}, {2, 0.3f})}), 5, ""},
      {"two rings apart", Board({Circle(0, 0, 1), Circle(2.6f, 0, 1)}), 5, "meets no other"},
      {"rings apart before the fourth world", Board({Circle(0, 0, 1), Circle(2.6f, 0, 1)}), 2, ""},
      {"a ring inside another", Board({Circle(0, 0, 0.5f), Circle(0, 0, 1.5f)}), 3, "meets no other"},
      {"a ring smaller than two beats", Board({Circle(0, 0, 0.35f), Circle(0.4f, 0, 1)}), 0, "across"},
      {"a short rail", Board({Circle(0, 0, 1), Segment({0.9f, 0}, {1.6f, 0})}), 0, "across"},
  };
  for (const Case& c : cases) {
    const std::string problem = LevelRules::CheckLines(c.board, c.world);
    if (std::string(c.problem).empty())
      EXPECT_EQ(problem, "") << c.what;
    else
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.what << ": " << problem;
  }
  // A thin ellipse turned 45 degrees is as narrow as it is, whatever its bounding box says.
  LevelGeometry::Line thin;
  for (int i = 0; i < 48; ++i) {
    const float a = 2 * 3.14159265f * static_cast<float>(i) / 48, x = 1.5f * std::cos(a), y = 0.3f * std::sin(a);
    thin.points.push_back({(x - y) * 0.7071f, (x + y) * 0.7071f});
  }
  EXPECT_NEAR(LevelRules::Size(thin), 0.6f, 0.02f);
}

TEST(LevelRulesTest, EveryTurnOpensATrackAndTwelveAtMost) {
  EXPECT_EQ(LevelRules::CheckMusicTurns({{1}, {2, 3}, {4}}), "");
  EXPECT_NE(LevelRules::CheckMusicTurns({{1}, {1}, {2}}).find("turn 2 opens no new track"), std::string::npos);
  EXPECT_NE(LevelRules::CheckMusicTurns({{1, 2}, {2, 1}}).find("turn 2"), std::string::npos);
  std::vector<std::vector<int32_t>> thirteen;
  for (int k = 1; k <= 13; ++k) thirteen.push_back({k});
  EXPECT_NE(LevelRules::CheckMusicTurns(thirteen).find("13 turns"), std::string::npos);
}

TEST(LevelRulesTest, WindowsMustBeWideWithTheirPauseInTheMiddle) {
  double narrowest = 0;
  EXPECT_EQ(LevelRules::CheckWindows({{0.3, 0.3}, {0.16, 0.16}}, 150, &narrowest), "");
  EXPECT_DOUBLE_EQ(narrowest, 0.32);
  EXPECT_EQ(LevelRules::CheckWindows({{0.14, 0.14}}, 150, nullptr), "") << "from level 101 on, 0.20 s is enough";
  EXPECT_NE(LevelRules::CheckWindows({{0.3, 0.3}, {0.14, 0.14}}, 50, nullptr).find("turn 2 wins in a window of 0.280"),
            std::string::npos);
  EXPECT_NE(LevelRules::CheckWindows({{0.12, 0.12}}, 50, nullptr).find("under 0.30"), std::string::npos);
  EXPECT_NE(LevelRules::CheckWindows({{0.05, 0.45}}, 50, nullptr).find("from the middle"), std::string::npos);
}

TEST(LevelRulesTest, TheCurveRisesWithinAndAcrossWorlds) {
  // Two worlds, the first special: each rises by 0.3 a level to a harder tenth.
  std::vector<double> bits, target;
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < 10; ++i) {
      target.push_back(2 + 3 * w + 0.3 * i + (i == 9 ? 1 : 0));
      bits.push_back(target.back());
    }
  const std::vector<bool> special = {true, false};
  EXPECT_TRUE(LevelRules::CheckCurve(bits, target, special).empty());
  struct Case {
    const char* what;
    int level;      // 1-based
    double change;  // added to its bits
    const char* problem;
  } cases[] = {
      {"a level well off its target", 5, 1.2, "more than 1 bit from its target"},
      {"a drop of more than half a bit", 15, -0.9, "bits below level 14"},
      {"a ninth harder than its tenth", 9, 1.4, "is not the hardest of world 0"},
      {"a last level a little further ahead", 20, 0.9, ""},
  };
  for (const Case& c : cases) {
    std::vector<double> b = bits;
    b[static_cast<size_t>(c.level - 1)] += c.change;
    const std::vector<std::string> problems = LevelRules::CheckCurve(b, target, special);
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    if (std::string(c.problem).empty())
      EXPECT_TRUE(problems.empty()) << c.what << ":\n" << all;
    else
      EXPECT_NE(all.find(c.problem), std::string::npos) << c.what << ":\n" << all;
  }
  // A world under the one before fails, unless it follows a special world and dips by at most a bit.
  auto lowered = [&](double by, const std::vector<bool>& specials) {
    std::vector<double> b = bits, t = target;
    for (int i = 10; i < 20; ++i) {
      const double drop = i < 19 ? by : 0.5;  // the tenth stays the hardest of its world and of the game
      b[static_cast<size_t>(i)] -= drop;
      t[static_cast<size_t>(i)] -= drop;
    }
    std::string all;
    for (const auto& p : LevelRules::CheckCurve(b, t, specials)) all += p + "\n";
    return all;
  };
  EXPECT_EQ(lowered(3.5, special), "");
  EXPECT_NE(lowered(4.44, special).find("world 1's mean"), std::string::npos);
  EXPECT_NE(lowered(3.5, {false, false}).find("world 1's mean"), std::string::npos);
}

}  // namespace
