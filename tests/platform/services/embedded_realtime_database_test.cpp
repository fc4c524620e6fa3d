/*
 * Tests a JSON tree database that keeps its data in memory and stores it in one file. Reads
 * complete on the next drain of the main-thread queue, while updates first pass through a writer
 * thread, so the helpers drain once for a read and repeatedly for an update. Most tests then open
 * a second database on the same file, or read the file itself, to see what was really stored. The
 * last one kills writers in the middle of saving and accepts only a whole old tree or a whole new
 * one.
 */
#include "platform/services/embedded_realtime_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/log_capture.h"
#include "platform/core/main_thread_queue.h"
#include "platform/storage/atomic_file.h"
#include "support/kill_during_saves.h"
#include "support/temp_folder.h"

namespace {

using Json = nlohmann::json;

class EmbeddedRealtimeDatabaseTest : public ::testing::Test {
 protected:
  // The file path is built from this folder, so it has to be declared before it. Each database is
  // local to a test body and is gone before the queue and the folder are.
  vntest::TempFolder folder;
  vn::MainThreadQueue queue;
  std::string file = folder / "RealtimeDatabase.json";

  // A read or update completes on a later drain of the queue, never inside the call.
  Json Read(vn::EmbeddedRealtimeDatabase& db, const std::string& path) {
    bool called = false;
    // A missing node reads as null, so the starting value is something else. Otherwise a
    // completion that never ran would look like an empty node.
    Json value = "unset";
    db.Get(path, [&](vn::IRealtimeDatabase::ReadResult result) {
      called = true;
      EXPECT_TRUE(result.ok) << result.error;
      value = result.value;
    });
    EXPECT_FALSE(called) << "completions wait for the main thread";
    queue.Drain();
    EXPECT_TRUE(called);
    return value;
  }
  bool Update(vn::EmbeddedRealtimeDatabase& db, std::map<std::string, Json> paths, std::string* why = nullptr) {
    bool ok = false, called = false;
    db.Update(std::move(paths), [&](bool success, const std::string& error) {
      called = true;
      ok = success;
      if (why) *why = error;
    });
    // Written by the database's own writer thread; the completion follows on a later drain.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // One drain is not enough, because the completion is queued only after the writer thread has
    // finished. The time limit turns a lost completion into a failed check instead of a hang.
    while (!called && std::chrono::steady_clock::now() < until) {
      queue.Drain();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_TRUE(called);
    return ok;
  }
  std::string FileText() {
    std::string text;
    vn::AtomicFile::ReadFile(file, text);
    return text;
  }
};

TEST_F(EmbeddedRealtimeDatabaseTest, AMultiPathUpdateReplacesEachNodeWholeAndSurvivesARestart) {
  {
    vn::EmbeddedRealtimeDatabase db(queue, file);
    EXPECT_TRUE(Read(db, "up/a").is_null()) << "nothing there yet";
    ASSERT_TRUE(Update(db, {{"/up/a", {{"data", "one"}, {"extra", 1}}}, {"/up/b", {{"data", "two"}}}}));
    ASSERT_TRUE(Update(db, {{"/up/a", {{"data", "three"}}}}));
    EXPECT_EQ(Read(db, "up/a"), (Json{{"data", "three"}})) << "the node is replaced, not merged: 'extra' is gone";
    EXPECT_EQ(Read(db, "up/b/data"), "two") << "a sibling is untouched";
    ASSERT_TRUE(Update(db, {{"/up/b", nullptr}}));
    EXPECT_TRUE(Read(db, "up/b").is_null()) << "null removes";
  }
  // The first database went out of scope above, so this one can know the tree only from the file.
  vn::EmbeddedRealtimeDatabase reopened(queue, file);
  EXPECT_EQ(Read(reopened, "/"), (Json{{"up", {{"a", {{"data", "three"}}}}}}));
  // Removing a leaves up with no children, so up goes too and the root reads as null rather than
  // as an empty object.
  ASSERT_TRUE(Update(reopened, {{"/up/a", nullptr}}));
  EXPECT_TRUE(Read(reopened, "/").is_null()) << "emptied parents disappear with their last child";
}

TEST_F(EmbeddedRealtimeDatabaseTest, AnUpdateWithOneBadPathAppliesNothing) {
  vn::EmbeddedRealtimeDatabase db(queue, file);
  ASSERT_TRUE(Update(db, {{"/up/a", {{"data", "kept"}}}}));
  const std::string before = FileText();
  struct Case {
    std::map<std::string, Json> paths;
    const char* why;
  };
  // Each row pairs a good change to /up/a with something refused. The map is ordered by path, so
  // in all rows but the second /up/a comes first, and code that applied changes as it went would
  // already have overwritten "kept".
  const Case cases[] = {
      {{{"/up/a", {{"data", "lost"}}}, {"/up/x.y", 1}}, "a key with a dot"},
      {{{"/up/a", {{"data", "lost"}}}, {"/up//b", 1}}, "an empty key"},
      {{{"/up/a", {{"data", "lost"}}}, {"/up/b", {{"bad/key", 1}}}}, "a value holding a key with a slash"},
      {{{"/up/a", {{"data", "lost"}}}, {"/up/a/data", 1}}, "two paths, one inside the other"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Update(db, c.paths, &why)) << c.why;
    EXPECT_FALSE(why.empty()) << c.why;
    EXPECT_EQ(Read(db, "up/a/data"), "kept") << c.why;
    EXPECT_EQ(FileText(), before) << c.why;
  }
}

TEST_F(EmbeddedRealtimeDatabaseTest, AFileThatDoesNotParseIsSetAsideAndTheTreeStartsEmpty) {
  // Three ways to be unusable: JSON cut short, valid JSON whose root is not an object, and an
  // object holding a key with a dot. All of them are reported as not parsing.
  for (const char* text : {"{\"up\":{\"a\":", "[1,2]", "{\"up\":{\"a.b\":1}}"}) {
    SCOPED_TRACE(text);
    // A folder for each case, so that exactly one file, the one set aside, can be expected in it.
    vntest::TempFolder own;
    const std::string path = own / "RealtimeDatabase.json";
    own.Write("RealtimeDatabase.json", text);
    vn::LogCapture log;
    vn::EmbeddedRealtimeDatabase db(queue, path);
    EXPECT_TRUE(Read(db, "/").is_null());
    EXPECT_TRUE(log.Contains("does not parse"));
    const auto names = own.List();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NE(names[0].find(".broken-"), std::string::npos);
    std::string kept;
    vn::AtomicFile::ReadFile(own / names[0], kept);
    EXPECT_EQ(kept, text) << "set aside as it was";
  }
}

TEST_F(EmbeddedRealtimeDatabaseTest, AnUpdateThatCannotBeStoredIsReportedAndStoredByTheNextWriteThatWorks) {
  vn::EmbeddedRealtimeDatabase db(queue, file);
  ASSERT_TRUE(Update(db, {{"/up/a", 1}}));
  // A folder where the file was: the new tree cannot be renamed over it (for root too).
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  std::string why;
  EXPECT_FALSE(Update(db, {{"/up/a", 2}}, &why)) << "a failed write is not reported as success";
  EXPECT_NE(why.find("not stored"), std::string::npos) << why;
  EXPECT_EQ(Read(db, "up/a"), 2) << "kept in memory, not dropped";
  std::filesystem::remove(file);
  // This update names only b, yet the file must end up with a as 2 as well: a write stores the
  // whole tree in memory, including the change that failed to reach the disk.
  ASSERT_TRUE(Update(db, {{"/up/b", 3}}));
  vn::EmbeddedRealtimeDatabase reopened(queue, file);
  EXPECT_EQ(Read(reopened, "up"), (Json{{"a", 2}, {"b", 3}}));
}

TEST_F(EmbeddedRealtimeDatabaseTest, AWriterKilledAtRandomMomentsLeavesTheOldTreeOrTheNewOneNeverATornOne) {
  // A player's record of full size: a larger write gives a kill more chances to land inside it.
  const std::string record(6000, 'x');
  // Nothing waits for the update, as its completion is null. The test relies on the database
  // finishing the write before its destructor returns.
  auto save = [&](int generation) {
    vn::EmbeddedRealtimeDatabase db(queue, file);
    db.Update({{"/up/p", {{"data", record}, {"generation", generation}}}}, nullptr);
  };
  // Gives the generation of a whole tree, or -1 for a file that is missing, does not parse or
  // holds a different record. Parsing without exceptions yields a value that is not an object, so
  // torn text ends up as -1 too.
  auto load = [&]() -> int {
    std::string text;
    if (!vn::AtomicFile::ReadFile(file, text)) return -1;
    Json tree = Json::parse(text, nullptr, false);
    if (!tree.is_object() || tree["up"]["p"]["data"] != record) return -1;
    return tree["up"]["p"]["generation"].get<int>();
  };
  save(0);
  const vntest::KillCounts counts = vntest::KillDuringSaves(1000, 4000, 30.0, save, load, 0);
  EXPECT_TRUE(counts.failure.empty()) << counts.failure;
  EXPECT_GE(counts.rounds, 100) << "too few rounds ran in the time given";
  std::cout << "[ kills    ] " << counts.rounds << " kills: previous tree " << counts.previous << ", new tree "
            << counts.next << "\n";
  EXPECT_GT(counts.next, 0) << "no kill came late enough for a save to finish: the test proves nothing";
  vn::EmbeddedRealtimeDatabase reopened(queue, file);  // tidies what the killed writers left
  // A killed save may leave its temporary file behind. Opening the database above must have
  // removed it, or such files would pile up with every crash.
  for (const std::string& name : folder.List())
    EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "left behind: " << name;
}

}  // namespace
