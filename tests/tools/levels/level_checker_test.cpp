// The check of the game's levels: the stored hint pauses of the shipped levels win, and each kind of fault
// in the data is reported rather than passed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "levels/game_level_data.h"
#include "levels/level_checker.h"

namespace {

using levels::GameLevelData;
using levels::LevelChecker;

const GameLevelData& GameData() {
  static GameLevelData data = [] {
    GameLevelData d;
    std::string error;
    EXPECT_TRUE(d.Load(std::string(VORNELLE_SOURCE_DIR) + "/data", &error)) << error;
    return d;
  }();
  return data;
}

std::string Problems(const nlohmann::json& result) {
  std::string all;
  for (const auto& p : result.value("problems", nlohmann::json::array())) all += p.get<std::string>() + "\n";
  return all;
}

TEST(LevelCheckerTest, ShippedLevelsReplayTheirHintPausesToAWin) {
  const GameLevelData& data = GameData();
  EXPECT_TRUE(data.problems.empty()) << data.problems.front();
  LevelChecker checker(data, {});
  // The first level, the auto-beat tutorial, a special world's, a tenth level and the last.
  for (int level : {1, 14, 25, 100, 200}) {
    nlohmann::json r = checker.Check(level);
    EXPECT_TRUE(r["ok"].get<bool>()) << "level " << level << ":\n" << Problems(r);
    EXPECT_GE(r["margin"].get<double>(), 0.1);
    EXPECT_LE(r["hintError"].get<double>(), 0.5);
  }
}

// Two games side by side, each on a thread of its own, check exactly as they do one after another: nothing
// of one game (its objects, its one-of-a-kind controllers, its physics) reaches into the other.
TEST(LevelCheckerTest, TwoGamesOnTwoThreadsCheckAsOneAfterAnother) {
  const GameLevelData& data = GameData();
  auto checkAll = [&data] {
    std::vector<std::string> results;
    LevelChecker checker(data, {});
    for (int level : {14, 25, 100}) {
      nlohmann::json r = checker.Check(level);
      r.erase("seconds");  // how long the check took
      results.push_back(r.dump());
    }
    return results;
  };
  const std::vector<std::string> alone = checkAll();
  std::vector<std::string> first, second;
  std::thread a([&] { first = checkAll(); });
  std::thread b([&] { second = checkAll(); });
  a.join();
  b.join();
  EXPECT_EQ(first, alone);
  EXPECT_EQ(second, alone);
}

struct Fault {
  const char* what;
  std::function<void(GameLevelData&, int)> spoil;
  const char* reported;
  bool replayed;  // a fault found before the replay stops the check there: no game is played on bad data
};

// A level of the data with an auto beat and a few turns, and its turn count.
int LevelWithAutosAndTurns(const GameLevelData& data, int& turns) {
  for (const auto& [id, file] : data.levelFiles) {
    const nlohmann::json doc = GameLevelData::ReadJson(file);
    const nlohmann::json& f = doc["components"][0]["fields"];
    turns = static_cast<int>(f["turns"].size());
    if (id >= 14 && !f["lineBallsAuto"].empty() && turns >= 3) return id;
  }
  return 0;
}

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += (k ? "|" : "") + piece;
  return out;
}

TEST(LevelCheckerTest, ReportsEachFaultOfTheData) {
  int turns = 0;
  const int level = LevelWithAutosAndTurns(GameData(), turns);
  ASSERT_GT(level, 0);
  const std::string hintRow = GameData().hintRows.at(level);
  const std::string musicRow = GameData().musicRows.at(level).turns;
  const Fault faults[] = {
      {"a hint row with a pause too few", [&](GameLevelData& d, int n) { d.hintRows[n] = hintRow.substr(0, hintRow.rfind('|')); }, "pauses for", false},
      {"a hint row that does not parse", [&](GameLevelData& d, int n) { d.hintRows[n] = hintRow + "|"; }, "do not parse", false},
      {"no hint row", [](GameLevelData& d, int n) { d.hintRows.erase(n); }, "no hint row", false},
      {"a track id past the song's tracks", [&](GameLevelData& d, int n) { d.musicRows[n].turns = musicRow + ",99"; }, "outside the", false},
      {"a music row shorter than the turns", [&](GameLevelData& d, int n) { d.musicRows[n].turns = Repeat("1,2,3,4,5,6,7", turns - 1); }, "turns for", false},
      {"a song left unfinished", [&](GameLevelData& d, int n) { d.musicRows[n].turns = Repeat("1", turns); }, "do not open every track", false},
      {"a turn that opens no new track", [&](GameLevelData& d, int n) { d.musicRows[n].turns = Repeat("1", turns) + ",2,3,4,5,6,7,8,9,10,11,12"; }, "opens no new track", true},
      {"music missing from the music list", [](GameLevelData& d, int n) { d.musicList.erase(d.musicRows[n].idMusic); }, "not in the music list", false},
      {"no hint template", [](GameLevelData& d, int n) { d.hintFiles.erase(n); }, "no hint template", true},
      {"a hint template of another level", [](GameLevelData& d, int n) { d.hintFiles[n] = d.hintFiles[n + 1]; }, "another id", true},
      {"no level template", [](GameLevelData& d, int n) { d.levelFiles.erase(n); }, "no template", false},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.what);
    GameLevelData data = GameData();
    f.spoil(data, level);
    LevelChecker checker(data, {});
    nlohmann::json r = checker.Check(level);
    EXPECT_FALSE(r["ok"].get<bool>());
    EXPECT_NE(Problems(r).find(f.reported), std::string::npos) << Problems(r);
    EXPECT_EQ(r.contains("margin"), f.replayed);
  }
}

TEST(LevelCheckerTest, APauseAwayFromTheMiddleOfItsWindowIsReported) {
  // A level whose first window is measured whole on both sides (under twice the measuring reach).
  LevelChecker shippedChecker(GameData(), {});
  int level = 0;
  double width = 0;
  for (int id = 20; id <= 200 && !level; ++id) {
    nlohmann::json shipped = shippedChecker.Check(id);
    ASSERT_TRUE(shipped["ok"].get<bool>()) << "level " << id << ":\n" << Problems(shipped);
    width = shipped["windows"][0].get<double>();
    if (width < 0.9) level = id;
  }
  ASSERT_GT(level, 0);
  // The first tap a third of its window late still wins, but no longer where a player aims.
  const std::string row = GameData().hintRows.at(level);
  const double step = 1.0 / 60;
  const double moved = std::stod(row.substr(0, row.find('|'))) + std::round(width / 3 / step) * step;
  GameLevelData data = GameData();
  data.hintRows[level] = std::to_string(moved) + row.substr(row.find('|'));
  nlohmann::json r = LevelChecker(data, {}).Check(level);
  EXPECT_NE(Problems(r).find("turn 1's stored pause sits"), std::string::npos) << Problems(r);
}

TEST(LevelCheckerTest, HintPausesThatLoseAreReported) {
  // Some release of the first turn runs into the auto beat: the check must say so, not pass it.
  int turns = 0;
  const int level = LevelWithAutosAndTurns(GameData(), turns);
  ASSERT_GT(level, 0);
  const std::string rest = GameData().hintRows.at(level).substr(GameData().hintRows.at(level).find('|'));
  bool caught = false;
  for (int tenth = 3; tenth <= 80 && !caught; ++tenth) {
    GameLevelData data = GameData();
    data.hintRows[level] = std::to_string(tenth / 10.0) + rest;
    nlohmann::json r = LevelChecker(data, {}).Check(level);
    caught = Problems(r).find("gives LOSE") != std::string::npos;
    if (caught) {
      EXPECT_FALSE(r["ok"].get<bool>());
    }
  }
  EXPECT_TRUE(caught);
}

}  // namespace
