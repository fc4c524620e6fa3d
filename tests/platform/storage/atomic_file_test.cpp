/*
 * Exercises whole-file writing and reading against a real file system. A write goes through a
 * temporary file beside the target and replaces the target at the end, so a failure leaves the old
 * contents in place. The tests force such failures with a size limit, refused targets and a killed
 * child process, then list the folder to see what was left behind. Others check capped reads,
 * refusal of special files, and the renaming of broken files.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "platform/core/log_capture.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_test_support.h"

namespace {

using vn::AtomicFile;

// Drops the result of the read: a failed read gives empty text, which then fails the caller's
// comparison.
std::string Read(const std::string& path) {
  std::string text;
  AtomicFile::ReadFile(path, text);
  return text;
}

TEST(AtomicFileTest, WriteCreatesFoldersAndReplacesWholeFile) {
  vntest::TempFolder tmp;
  std::string file = tmp / "a/b/UserProfile.data";
  std::string error;
  ASSERT_TRUE(AtomicFile::WriteAtomic(file, "first, longer contents", &error)) << error;
  // The length is given because a plain literal would end at the zero byte. The second text is
  // also shorter than the first, so writing over the old file without truncating it would leave a
  // visible tail.
  ASSERT_TRUE(AtomicFile::WriteAtomic(file, std::string("se\0cond", 7), &error)) << error;
  EXPECT_EQ(Read(file), std::string("se\0cond", 7)) << "binary bytes kept, no tail of the older contents";
  EXPECT_EQ(tmp.List(tmp / "a/b"), std::vector<std::string>{"UserProfile.data"}) << "no temporary file left";
}

TEST(AtomicFileTest, FailedWriteKeepsTheOldFileAndLeavesNoTemporary) {
  vntest::TempFolder tmp;
  std::string file = tmp / "prefs.json";
  ASSERT_TRUE(AtomicFile::WriteAtomic(file, "old"));

  // A file-size limit makes write() fail part-way, as a full disk would; it works for root too.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Going over the size limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
  // write() return an error that the code can handle.
  auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Lowers the soft limit alone. The hard limit stays, so an ordinary user may raise the soft one
  // again afterwards.
  small.rlim_cur = 16;
  setrlimit(RLIMIT_FSIZE, &small);
  std::string error;
  bool ok = AtomicFile::WriteAtomic(file, std::string(4096, 'x'), &error);
  // The limit applies to the whole process, so it is put back before the checks; otherwise a test
  // report written to a file could be cut at 16 bytes too.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(ok);
  EXPECT_NE(error.find(file), std::string::npos) << error;
  EXPECT_EQ(Read(file), "old");
  EXPECT_EQ(tmp.List(), std::vector<std::string>{"prefs.json"});
}

TEST(AtomicFileTest, RefusedTargetsReportAnError) {
  vntest::TempFolder tmp;
  std::filesystem::create_directories(tmp / "folder/inner");
  AtomicFile::WriteAtomic(tmp / "plain", "x");
  struct Case {
    std::string path;
    const char* why;
  } cases[] = {
      {tmp / "folder", "the target is a non-empty folder"},
      {tmp / "plain/child", "a parent is a file"},
      {"", "no path"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(AtomicFile::WriteAtomic(c.path, "data", &error)) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
  }
  // The refused writes must leave nothing in the parent folder, including a temporary made before
  // the final replacement failed.
  EXPECT_EQ(tmp.List(), (std::vector<std::string>{"folder", "plain"}));
  EXPECT_EQ(tmp.List(tmp / "folder"), std::vector<std::string>{"inner"});
}

TEST(AtomicFileTest, SetAsideKeepsTheBrokenBytesUnderANewNameAndWarns) {
  vntest::TempFolder tmp;
  std::string file = tmp / "prefs.json";
  AtomicFile::WriteAtomic(file, "{not json");
  vn::LogCapture log;
  std::string aside = AtomicFile::SetAside(file, "not valid JSON");
  ASSERT_FALSE(aside.empty());
  // rfind with start position 0 tests for a prefix: it can match at the beginning or not at all.
  EXPECT_EQ(aside.rfind(file + ".broken-", 0), 0u) << aside;
  EXPECT_FALSE(AtomicFile::Exists(file));
  EXPECT_EQ(Read(aside), "{not json");
  EXPECT_TRUE(log.Contains("not valid JSON"));
  EXPECT_EQ(log.Count(vn::LogLevel::Warning), 1);

  // A second broken file in the same second gets its own name.
  AtomicFile::WriteAtomic(file, "again");
  std::string second = AtomicFile::SetAside(file, "still broken");
  // If both got the same name, the second rename would replace the first broken file and its bytes
  // would be lost.
  EXPECT_NE(second, aside);
  EXPECT_EQ(Read(second), "again");
}

TEST(AtomicFileTest, ReadFileWithACapRefusesLargerFilesAndReadsTheRestWhole) {
  vntest::TempFolder tmp;
  std::string file = tmp / "pack";
  // Past one read chunk, so the cap is checked across chunks too.
  const std::string bytes((1 << 16) + 10, 'x');
  ASSERT_TRUE(AtomicFile::WriteAtomic(file, bytes));
  std::string out, error;
  // The cap is inclusive: 65546 bytes pass with a cap of 65546 and are refused with 65545.
  ASSERT_TRUE(AtomicFile::ReadFile(file, out, &error, bytes.size())) << error;
  EXPECT_EQ(out, bytes);
  EXPECT_FALSE(AtomicFile::ReadFile(file, out, &error, bytes.size() - 1));
  // out still held the full contents from the read before, so a refused read must clear it rather
  // than leave old or partial bytes.
  EXPECT_TRUE(out.empty());
  EXPECT_NE(error.find("larger than " + std::to_string(bytes.size() - 1)), std::string::npos) << error;
}

TEST(AtomicFileTest, ReadRefusesWhatIsNotARegularFileWithoutBlocking) {
  vntest::TempFolder tmp;
  ASSERT_EQ(::mkfifo((tmp / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directories(tmp / "folder");
  struct Case {
    std::string path;
    const char* says;
  } cases[] = {
      {tmp / "fifo", "not a regular file"},  // a blocking open would wait for a writer for ever
      {tmp / "folder", "is a folder"},
      {"/dev/null", "not a regular file"},
      {tmp / "missing", "cannot open"},
  };
  for (const auto& c : cases) {
    // Starts with text in place, so that a failure which leaves the output untouched is noticed.
    std::string text = "stale", error;
    EXPECT_FALSE(AtomicFile::ReadFile(c.path, text, &error)) << c.path;
    EXPECT_TRUE(text.empty()) << c.path;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(AtomicFileTest, StaleTemporariesOfAKilledSaveAreRemovedAndNothingElse) {
  vntest::TempFolder tmp;
  const std::string file = tmp / "prefs.json";
  ASSERT_TRUE(AtomicFile::WriteAtomic(file, "kept"));
  // A child killed in the middle of its save leaves the temporary behind, as a real kill does.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // mkstemp writes the chosen name over the six X characters, so the string has to be
    // modifiable.
    std::string tmpl = tmp / ".prefs.json.tmp-XXXXXX";
    // SIGKILL cannot be caught, so no cleanup runs and the file stays. If mkstemp fails, the child
    // leaves through _exit, which runs no destructors and does not continue the parent's tests.
    if (::mkstemp(tmpl.data()) >= 0) ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // Being ended by a signal shows that the child got past mkstemp; the other way out is a normal
  // exit with status 1.
  ASSERT_TRUE(WIFSIGNALED(status));
  // Each name misses the pattern in one respect: a suffix that is empty, too short, too long or
  // contains a dot, another base name, no leading dot, or another tag.
  for (const char* name : {".prefs.json.tmp-", ".prefs.json.tmp-abc", ".prefs.json.tmp-abcdefg",
                           ".prefs.json.tmp-ab.def", ".other.json.tmp-abcdef", "prefs.json.tmp-abcdef",
                           ".prefs.json.broken-abcdef"})
    AtomicFile::WriteAtomic(tmp / name, "not a leftover of this writer");
  // The folder and the link below have well-formed names with six-character suffixes, so it is
  // their file type that must spare them.
  std::filesystem::create_directory(tmp / ".prefs.json.tmp-Folder");
  std::filesystem::create_symlink(file, tmp / ".prefs.json.tmp-Link00");
  // The saved file, the killed child's temporary, seven near misses, one folder and one link make
  // 11.
  ASSERT_EQ(tmp.List().size(), 11u);

  vn::LogCapture log;
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(file), 1);
  EXPECT_EQ(tmp.List().size(), 10u) << "only the killed save's temporary went";
  EXPECT_EQ(Read(file), "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(tmp / ".prefs.json.tmp-Link00"));
  EXPECT_EQ(AtomicFile::RemoveStaleTemporaries(file), 0);
}

}  // namespace
