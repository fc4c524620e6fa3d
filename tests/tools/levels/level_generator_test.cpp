// The generator: music rows that open a song turn by turn, boards made the same way every time and within
// the layout rules, and the descriptions' rules for the tutorial, tenth and special levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "config/config_variables.h"
#include "gameplay/level_controller.h"
#include "levels/level_descriptions.h"
#include "levels/level_generator.h"
#include "levels/level_geometry.h"
#include "levels/level_spec.h"
#include "platform/scene/prefab.h"

namespace {

using levels::LevelDescriptions;
using levels::LevelGenerator;

// Loads the world descriptions on first use and shares them between the tests. The load is checked
// with EXPECT because ASSERT needs a function returning void, so after a failed load the tests go
// on with whatever was read.
const LevelDescriptions& Worlds() {
  static LevelDescriptions d = [] {
    LevelDescriptions w;
    std::string error;
    EXPECT_TRUE(w.Load(std::string(VORNELLE_SOURCE_DIR) + "/tools/levels/worlds.json", &error)) << error;
    return w;
  }();
  return d;
}

TEST(LevelGeneratorTest, MusicTurnsOpenEveryTrackAndTheLastTurnCompletesTheSong) {
  struct Case {
    int turns, tracks;
    std::vector<std::vector<int32_t>> expected;
    const char* why;
  } cases[] = {
      {1, 7, {{1, 2, 3, 4, 5, 6, 7}}, "one turn opens the whole song"},
      {3, 7, {{1, 2}, {3, 4}, {5, 6, 7}}, "fewer turns than tracks"},
      {7, 7, {{1}, {2}, {3}, {4}, {5}, {6}, {7}}, "a track a turn"},
      {9, 7, {{1}, {1}, {2}, {3}, {4}, {4}, {5}, {6}, {7}}, "more turns than tracks re-open one; the last waits for the last turn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(LevelGenerator::MusicTurns(c.turns, c.tracks), c.expected);
  }
  // Every pairing the game can meet: no empty turn (a format error), every track, the last turn ends on it.
  for (int tracks = 5; tracks <= 8; ++tracks)
    for (int turns = 1; turns <= 24; ++turns) {
      // Covers 4 track counts by 24 turn counts. The properties below hold whichever way the
      // tracks are spread, unlike the exact rows above.
      auto rows = LevelGenerator::MusicTurns(turns, tracks);
      ASSERT_EQ(static_cast<int>(rows.size()), turns);
      // A set, because a re-opened track must count once: nine turns on seven tracks open nine
      // entries but only seven different ids.
      std::set<int32_t> opened;
      for (const auto& r : rows) {
        ASSERT_FALSE(r.empty());
        opened.insert(r.begin(), r.end());
      }
      EXPECT_EQ(static_cast<int>(opened.size()), tracks);
      // The song is complete at the last turn, not before.
      for (size_t k = 0; k + 1 < rows.size(); ++k)
        EXPECT_EQ(std::count(rows[k].begin(), rows[k].end(), tracks), 0) << turns << " turns, " << tracks << " tracks";
      // The final track must be the last entry of the last row, not merely somewhere in it.
      EXPECT_EQ(rows.back().back(), tracks);
    }
}

TEST(LevelGeneratorTest, BoardsAreTheSameForTheSameAttemptAndKeepTheLayoutRules) {
  const LevelGenerator generator(Worlds().Box());
  for (int level : {1, 14, 37, 66, 118, 199}) {
    SCOPED_TRACE("level " + std::to_string(level));
    const levels::LevelParams params = Worlds().Params(level);
    levels::LevelSpec a, b, c;
    std::vector<vn::Vec2> ma, mb, mc;
    std::string why;
    // A dense world's board may find no layout within one attempt; the pipeline then takes the next.
    int first = 0;
    while (first < 6 && !generator.Make(params, first, 8, a, ma, &why)) ++first;
    // The search stops at the first attempt that gives a board, 0 to 5; reaching 6 means none did,
    // and `a` can't be used.
    ASSERT_LT(first, 6) << why;
    ASSERT_TRUE(generator.Make(params, first, 8, b, mb, &why)) << why;
    // The second board comes from a later attempt, at most five further on: with first at 2,
    // attempts 3 to 7 are tried.
    int second = first + 1;
    while (second < first + 6 && !generator.Make(params, second, 8, c, mc, &why)) ++second;
    ASSERT_LT(second, first + 6) << why;
    // Whole prefabs are compared, markers included, so a difference in any written value counts.
    EXPECT_EQ(a.ToPrefab(ma), b.ToPrefab(mb));
    EXPECT_NE(a.ToPrefab(ma), c.ToPrefab(mc));

    std::string error;
    // The geometry is measured on the object built from the prefab, so the layout check covers the
    // conversion as well as the spec.
    auto root = vn::Prefab::FromJson(a.ToPrefab(ma), nullptr, "board", &error);
    ASSERT_TRUE(root) << error;
    const levels::LevelGeometry geometry = levels::LevelGeometry::Of(*root->GetComponent<LevelController>());
    EXPECT_EQ(generator.CheckLayout(a, geometry), "");
    // Fatal, because the loop below indexes the markers by line.
    ASSERT_EQ(geometry.markers.size(), geometry.lines.size());
    for (size_t i = 0; i < geometry.lines.size(); ++i)  // each marker sits on its line's release point
      EXPECT_LT(std::hypot(geometry.markers[i].x - geometry.lines[i].start.x, geometry.markers[i].y - geometry.lines[i].start.y), 1e-3f);
    if (level < ConfigVariables::LEVEL_TUTORIAL_2) {
      EXPECT_TRUE(a.autoLines.empty());
    }
  }
}

TEST(LevelGeneratorTest, CheckLayoutRejectsBoardsThatBreakTheRules) {
  auto circle = [](float x, float y, float r) {
    levels::LevelSpec::Line l;
    l.kind = levels::EShapeKind::CIRCLE;
    l.centre = {x, y};
    l.size = r;
    return l;
  };
  // The first case is the control: unit circles 1.2 apart cross and pass. Radius 3.5 exceeds the 3
  // given for the box; centres 0.1 apart keep two equal outlines almost together; centres 5 apart
  // leave a gap of 3 between unit circles.
  struct Case {
    std::vector<levels::LevelSpec::Line> lines;
    const char* reported;
  } cases[] = {
      {{circle(0, 0, 1), circle(1.2f, 0, 1)}, ""},
      {{circle(0, 0, 3.5f)}, "leaves the play area"},
      {{circle(0, 0, 1), circle(0.1f, 0, 1)}, "run along each other"},
      {{circle(0, 2.5f, 1), circle(0, -2.5f, 1)}, "out of reach"},
  };
  const LevelGenerator generator({3, 4});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reported);
    levels::LevelSpec spec;
    spec.id = 1;
    spec.lines = c.lines;
    std::string error;
    auto root = vn::Prefab::FromJson(spec.ToPrefab({}), nullptr, "layout", &error);
    ASSERT_TRUE(root) << error;
    const std::string verdict = generator.CheckLayout(spec, levels::LevelGeometry::Of(*root->GetComponent<LevelController>()));
    // The empty case needs its own test: searching for an empty string succeeds in any text, so
    // the other branch would accept every verdict.
    if (*c.reported == '\0') {
      EXPECT_EQ(verdict, "");
    } else {
      EXPECT_NE(verdict.find(c.reported), std::string::npos) << verdict;
    }
  }
}

TEST(LevelGeneratorTest, ShapeFlagsFollowTheLinesAndCustomLevelsTypeEachLine) {
  levels::LevelSpec spec;
  spec.id = 3;
  levels::LevelSpec::Line e;
  e.kind = levels::EShapeKind::ELLIPSE;
  e.size = 1;
  e.aspect = 1.5f;
  spec.lines = {e, e};
  spec.lines[1].centre = {1, 0};
  nlohmann::json flagged = spec.ToPrefab({});
  auto& f = flagged["components"][0]["fields"];
  // The default of false makes an absent flag count as unset, here and for the custom level below.
  EXPECT_TRUE(f.value("isAllEllipse", false));
  // An ellipse level lights its lines with the circle mask: its lines are unit circles scaled out.
  EXPECT_EQ(flagged["children"][2]["children"][0]["components"][0]["fields"]["shape"], "circle");
  // Size 1 times aspect 1.5 gives 1.5, which a float holds exactly, so plain equality works.
  EXPECT_EQ(flagged["children"][2]["children"][0]["scale"][0].get<float>(), 1.5f);

  // One line of another kind makes the level mixed: no shape flag may stay set, and each line must
  // carry its own type instead.
  spec.lines[1].kind = levels::EShapeKind::LOOP;
  spec.lines[1].points = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  nlohmann::json custom = spec.ToPrefab({});
  auto& cf = custom["components"][0]["fields"];
  for (const char* flag : {"isAllCircle", "isAllEllipse", "isAllSquareNormal", "isAllTriangleNormal", "isAllRhombus", "isAllLines"})
    EXPECT_FALSE(cf.value(flag, false)) << flag;
  const auto& lines = custom["children"][2]["children"];
  // The component is found by its position, so a change in the order ToPrefab writes components
  // breaks these two checks.
  EXPECT_EQ(lines[0]["components"][4]["fields"]["lineType"], static_cast<int>(ELineType::ELLIPSE));
  EXPECT_EQ(lines[1]["components"][4]["fields"]["lineType"], static_cast<int>(ELineType::CUSTOM));
}

TEST(LevelDescriptionsTest, TutorialTenthAndSpecialLevels) {
  const LevelDescriptions& w = Worlds();
  EXPECT_EQ(w.WorldCount(), ConfigVariables::MAX_WORD);
  const levels::LevelParams first = w.Params(1);
  EXPECT_EQ(first.lines, 1);
  EXPECT_EQ(first.beats, 1);
  for (int level = 1; level < ConfigVariables::LEVEL_TUTORIAL_2; ++level) EXPECT_EQ(w.Params(level).autos, 0) << level;
  EXPECT_GE(w.Params(ConfigVariables::LEVEL_TUTORIAL_2).autos, 1);
  for (int world = 0; world < ConfigVariables::MAX_WORD; ++world) {
    // Worlds count from 0 and levels from 1: world 3 has levels 31 to 40, so these are levels 39
    // and 40.
    const levels::LevelParams ninth = w.Params(world * 10 + 9), tenth = w.Params(world * 10 + 10);
    EXPECT_GT(tenth.target, ninth.target) << "world " << world;
    EXPECT_EQ(tenth.special, ConfigVariables::IsWorldSpecial(world));
    // Worlds get harder; a special world stands above the world after it.
    if (world > 0 && !ConfigVariables::IsWorldSpecial(world - 1)) {
      // Compares the fifth levels of neighbouring worlds, away from the harder tenth: for world 3,
      // level 35 against level 25.
      EXPECT_GT(w.Params(world * 10 + 5).target, w.Params(world * 10 - 5).target) << "world " << world;
    }
  }
  std::string error;
  LevelDescriptions broken;
  // The text is valid JSON, so the refusal comes from the number of worlds and not from the
  // syntax.
  EXPECT_FALSE(broken.Parse(nlohmann::json::parse(R"({"worlds": []})"), &error));
  EXPECT_NE(error.find("20 worlds"), std::string::npos) << error;
}

}  // namespace
