#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/log_capture.h"
#include "platform/core/main_thread_queue.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_game_services.h"
#include "platform/services/local_notification_schedule.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage_test_support.h"

namespace {

// The result of ReadFile is dropped, so a missing file and an empty one look alike to the callers.
std::string Read(const std::string& path) {
  std::string text;
  vn::AtomicFile::ReadFile(path, text);
  return text;
}

// Each line must parse on its own, since parse throws otherwise. After the loop, start stands just
// past the last newline and equals the file's size only if the text ends there: for "{}\n{}" it is
// 3 against a size of 5, which fails. An empty file passes with no lines.
std::vector<nlohmann::json> Lines(const std::string& path) {
  std::vector<nlohmann::json> out;
  std::string text = Read(path);
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    out.push_back(nlohmann::json::parse(text.substr(start, end - start)));
  EXPECT_EQ(start, text.size()) << "the file ends in half a line";
  return out;
}

// Names of files in `folder` that were set aside as not parsing.
std::vector<std::string> SetAside(const vntest::TempFolder& folder) {
  std::vector<std::string> out;
  for (const std::string& name : folder.List())
    if (name.find(".broken-") != std::string::npos) out.push_back(name);
  return out;
}

// GoogleTest builds a new fixture for each test, so no test sees another's files or queued
// callbacks.
class LocalServicesTest : public ::testing::Test {
 protected:
  vntest::ScopedPersistentFolder persistent;
  vn::MainThreadQueue queue;
  std::string Path(const std::string& name) const { return persistent.folder / name; }
};

struct SignInCase {
  const char* setting;
  bool succeeds;
  const char* why;
};

TEST_F(LocalServicesTest, SignInFollowsTheSettingAndCompletesOnlyWhenTheQueueRuns) {
  const SignInCase cases[] = {
      {"true", true, "the default: the device's account signs in"},
      {"false", false, "a refused sign-in reports failure and an error text"},
  };
  for (const SignInCase& c : cases) {
    SCOPED_TRACE(c.why);
    // The override is set before the service is built, so it is in place whenever the service
    // reads it.
    vn::Settings::Instance().SetOverride("LOCAL_GAME_SERVICES_SIGN_IN", c.setting);
    vn::LocalGameServices services(queue, Path("board.json"));
    services.Activate();
    std::optional<bool> result;
    std::string error;
    services.Authenticate([&](bool ok, const std::string& e) {
      result = ok;
      error = e;
    });
    EXPECT_FALSE(result.has_value()) << "completed inside the call";
    EXPECT_FALSE(services.IsAuthenticated());
    queue.Drain();
    // An ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, c.succeeds);
    EXPECT_EQ(services.IsAuthenticated(), c.succeeds);
    // The error text is empty exactly when sign-in succeeds, and the user id is empty exactly when
    // it fails.
    EXPECT_EQ(error.empty(), c.succeeds);
    EXPECT_EQ(services.LocalUserId().empty(), !c.succeeds);
  }
}

TEST_F(LocalServicesTest, ThePlayerIdStaysTheSameForTheSamePersistentFolder) {
  // Each call builds and destroys its own service, so an id that stays the same cannot come from
  // the service object's memory.
  auto signIn = [&] {
    vn::LocalGameServices services(queue, Path("board.json"));
    services.Activate();
    services.Authenticate({});
    queue.Drain();
    return services.LocalUserId();
  };
  const std::string first = signIn();
  EXPECT_FALSE(first.empty());
  vn::Device::ResetForTests();  // a new run reads the id back from the folder
  EXPECT_EQ(signIn(), first);
}

TEST_F(LocalServicesTest, AuthenticateBeforeActivateThrowsAndCompletesNothing) {
  vn::LocalGameServices services(queue, Path("board.json"));
  bool called = false;
  EXPECT_THROW(services.Authenticate([&](bool, const std::string&) { called = true; }), std::logic_error);
  // Draining after the throw shows that the callback was not left in the queue to run later.
  queue.Drain();
  EXPECT_FALSE(called);
}

TEST_F(LocalServicesTest, TheLeaderboardKeepsEachPlayersBestAndRefusesWhenSignedOut) {
  vn::LocalGameServices services(queue, Path("board.json"));
  std::vector<bool> results;
  auto record = [&](bool ok) { results.push_back(ok); };
  // A report made while signed out still answers, with false, and leaves no leaderboard file
  // behind.
  services.ReportScore(10, "stars", record);  // nobody signed in yet
  queue.Drain();
  EXPECT_FALSE(vn::AtomicFile::Exists(Path("board.json")));

  services.Activate();
  services.Authenticate({});
  queue.Drain();
  // The best score is neither the first nor the last, so keeping either of those would fail. The
  // 25 is still reported as a success although the stored 40 stands.
  for (int score : {12, 40, 25}) services.ReportScore(score, "stars", record);
  // The one result present is the earlier refusal; the three new ones wait for Drain.
  EXPECT_EQ(results.size(), 1u) << "report results arrive on a later frame";
  queue.Drain();
  EXPECT_EQ(results, (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(services.StoredScore("stars", services.LocalUserId()), 40);
}

TEST_F(LocalServicesTest, ABrokenLeaderboardFileIsSetAsideAndStartsAgain) {
  // The JSON is cut off in the middle of an array, as a half-written file would be.
  vn::AtomicFile::WriteAtomic(Path("board.json"), "{\"stars\": [1, 2");
  vn::LogCapture log;
  vn::LocalGameServices services(queue, Path("board.json"));
  services.Activate();
  services.Authenticate({});
  queue.Drain();
  services.ReportScore(7, "stars", {});
  // The score can be read back before the queue is drained; only the result callback is deferred.
  EXPECT_EQ(services.StoredScore("stars", services.LocalUserId()), 7);
  ASSERT_EQ(SetAside(persistent.folder).size(), 1u);
  // The broken text must survive unchanged under its new name, so its content is not lost when the
  // board starts again.
  EXPECT_EQ(Read(persistent.folder / SetAside(persistent.folder)[0]), "{\"stars\": [1, 2");
  EXPECT_TRUE(log.Contains("does not parse"));
}

TEST_F(LocalServicesTest, AnalyticsAppendsWholeLinesAfterEarlierRunsInOrder) {
  const std::string file = Path("events.jsonl");
  {
    // The scope ends the first instance before the second opens the same file, which must then be
    // appended to and not replaced.
    vn::LocalAnalytics first(queue, file);
    first.SetUserId("device-1");
    EXPECT_TRUE(first.LogEvent("a", {{"k", "1"}}));
  }
  vn::LocalAnalytics second(queue, file);
  std::optional<bool> available;
  second.CheckDependencies([&](bool ok) { available = ok; });
  EXPECT_FALSE(available.has_value());
  queue.Drain();
  EXPECT_EQ(available, std::optional<bool>(true));
  EXPECT_TRUE(second.LogEvent("b", {{"x", "y"}, {"n", "2"}}));

  // The file is read while the second instance is still alive, so LogEvent has to have written its
  // line by the time it returns true.
  std::vector<nlohmann::json> lines = Lines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "a");
  EXPECT_EQ(lines[0]["user"], "device-1");
  EXPECT_EQ(lines[1]["event"], "b");
  // JSON objects compare without regard to the order of their keys.
  EXPECT_EQ(lines[1]["parameters"], (nlohmann::json{{"x", "y"}, {"n", "2"}}));
  // The time differs from run to run, so only the length of its format is checked, which is 20
  // characters.
  EXPECT_EQ(lines[1]["time"].get<std::string>().size(), std::string("2026-01-01T00:00:00Z").size());
}

TEST_F(LocalServicesTest, AnAnalyticsEventThatCannotBeWrittenGoesOutWithTheNextWrite) {
  // A regular file where the folder should be makes every write fail until it is gone.
  const std::string blocker = Path("blocked");
  vn::AtomicFile::WriteAtomic(blocker, "x");
  vn::LocalAnalytics analytics(queue, blocker + "/events.jsonl");
  vn::LogCapture log;
  // False means not written yet, not lost: the event stays in memory.
  EXPECT_FALSE(analytics.LogEvent("first", {}));
  EXPECT_TRUE(log.Contains("kept in memory"));
  // Once the blocking file is gone, nothing exists at that path, so the next write also has to
  // create the folder. It then writes both events, the older one first.
  std::filesystem::remove(blocker);
  EXPECT_TRUE(analytics.LogEvent("second", {}));
  std::vector<nlohmann::json> lines = Lines(blocker + "/events.jsonl");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "first");
  EXPECT_EQ(lines[1]["event"], "second");
}

TEST_F(LocalServicesTest, TheNotificationScheduleOutlivesTheServiceAndAnIdReplacesItsNotification) {
  using Scheduled = vn::INotificationService::Scheduled;
  // A whole number of seconds, so the equality check after reloading does not depend on how
  // fractions are stored.
  const auto at = std::chrono::system_clock::time_point(std::chrono::seconds(1'900'000'000));
  {
    vn::LocalNotificationSchedule schedule(Path("push.json"));
    schedule.RegisterChannel("ch", "Default Channel", "Generic notifications", 4);
    schedule.Schedule(Scheduled{0, "ch", "old", "text", "", "icon_big", "icon_small", at, false});
    // The same id 0 as the line before, so this replaces "old" and adds no second entry.
    schedule.Schedule(Scheduled{0, "ch", "new", "text", "", "icon_big", "icon_small", at, false});
    schedule.Schedule(Scheduled{1, "ch", "other", "text", "d", "icon_big", "icon_small", at, true});
    schedule.CancelScheduled(1);
  }
  // The first schedule is gone by now, so all that is found here was read back from the file.
  vn::LocalNotificationSchedule reloaded(Path("push.json"));
  ASSERT_EQ(reloaded.ScheduledById().size(), 1u);
  EXPECT_EQ(reloaded.ScheduledById().at(0).title, "new");
  EXPECT_EQ(reloaded.ScheduledById().at(0).fireTime, at);
  ASSERT_EQ(reloaded.Channels().size(), 1u);
  EXPECT_EQ(reloaded.Channels()[0].importance, 4);
  reloaded.CancelAll();
  // A third instance shows that CancelAll changed the file too, not just the list in memory.
  EXPECT_TRUE(vn::LocalNotificationSchedule(Path("push.json")).ScheduledById().empty());
}

TEST_F(LocalServicesTest, ABrokenNotificationScheduleIsSetAside) {
  // The first text is not JSON at all. The second parses, but its id is a string, so the content
  // has to be checked as well as the syntax.
  for (const char* text : {"not json", R"({"channels": [], "scheduled": [{"id": "zero"}]})"}) {
    SCOPED_TRACE(text);
    vn::AtomicFile::WriteAtomic(Path("push.json"), text);
    vn::LocalNotificationSchedule schedule(Path("push.json"));
    EXPECT_TRUE(schedule.ScheduledById().empty());
    EXPECT_FALSE(vn::AtomicFile::Exists(Path("push.json")));
  }
  // Both broken files came from the same path within one test, so the names given to them must
  // differ or the second would replace the first.
  EXPECT_EQ(SetAside(persistent.folder).size(), 2u);
}

}  // namespace
