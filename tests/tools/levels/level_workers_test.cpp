// Levels run side by side in worker processes: every level gets its result, a job that throws or a worker
// that dies costs only its own level.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

#include "levels/level_workers.h"

namespace {

using levels::LevelWorkers;

TEST(LevelWorkersTest, EachLevelGetsItsResultFromSomeWorker) {
  std::vector<int> levels;
  for (int n = 1; n <= 23; ++n) levels.push_back(n);
  int seen = 0;
  auto results = LevelWorkers::Run(
      levels, 4, [](int level) { return nlohmann::json{{"square", level * level}, {"pid", getpid()}}; },
      [&](int, const nlohmann::json&) { ++seen; });
  ASSERT_EQ(results.size(), levels.size());
  EXPECT_EQ(seen, 23);
  std::set<int> pids;
  for (int n : levels) {
    EXPECT_EQ(results[n]["square"], n * n);
    EXPECT_EQ(results[n]["level"], n);
    pids.insert(results[n]["pid"].get<int>());
  }
  EXPECT_GT(pids.size(), 1u);  // shared out, not run by one
  EXPECT_EQ(pids.count(getpid()), 0u);
}

TEST(LevelWorkersTest, AFailingJobOrADeadWorkerCostsOnlyItsLevel) {
  for (int jobs : {1, 3}) {
    SCOPED_TRACE(jobs);
    auto results = LevelWorkers::Run({1, 2, 3, 4, 5, 6}, jobs, [jobs](int level) -> nlohmann::json {
      if (level == 2) throw std::runtime_error("broken level");
      if (level == 4 && jobs > 1) _exit(3);  // only a forked worker may die
      return {{"ok", true}};
    });
    ASSERT_EQ(results.size(), 6u);
    EXPECT_NE(results[2]["error"].get<std::string>().find("broken level"), std::string::npos);
    if (jobs > 1) {
      EXPECT_TRUE(results[4].contains("error"));
    }
    for (int n : {1, 3, 5, 6}) EXPECT_TRUE(results[n].value("ok", false)) << n;
  }
}

}  // namespace
