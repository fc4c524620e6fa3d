/*
 * Checks which addresses UrlOpener accepts and how it hands them on. A recording launcher stands
 * in for the real one in the fixture tests, so Open runs its checks without starting a program;
 * the last test calls Launch directly and does start a process.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/device/url_opener.h"

namespace {

using vn::UrlOpener;

class UrlOpenerTest : public ::testing::Test {
 protected:
  // One argument list per launch, in call order.
  std::vector<std::vector<std::string>> launched;
  void SetUp() override {
    // The launcher captures this fixture, so TearDown must remove it before the fixture is
    // destroyed.
    UrlOpener::SetLauncherForTests([this](const std::vector<std::string>& argv) {
      launched.push_back(argv);
      return true;
    });
  }
  void TearDown() override { UrlOpener::SetLauncherForTests(nullptr); }
};

TEST_F(UrlOpenerTest, AcceptedAddressesReachTheOpenerAsOneArgument) {
  const std::vector<std::string> urls = {
      "https://vornelle.example/store",
      "HTTP://vornelle.example/a b;$(rm -rf ~)",  // shell characters are harmless: no shell runs
      "mailto:support@vornelle.example?subject=Bug%20report&body=Platform%3A%20Android%20%0D%0A",
      "file:///usr/share/doc",
  };
  for (const auto& url : urls) EXPECT_TRUE(UrlOpener::Open(url)) << url;
  ASSERT_EQ(launched.size(), urls.size());
  // The address arrives unaltered as a single argument, with its spaces and upper-case scheme
  // kept.
  for (size_t i = 0; i < urls.size(); ++i) EXPECT_EQ(launched[i], (std::vector<std::string>{"xdg-open", urls[i]}));
}

TEST_F(UrlOpenerTest, RefusedAddressesNeverReachTheOpener) {
  struct Case {
    // A std::string, not a char pointer, so that the NUL row keeps its full 19 characters.
    std::string url;
    const char* why;
  } cases[] = {
      {"", "empty"},
      {"javascript:alert(1)", "scheme not allowed"},
      {"--help", "an option for xdg-open, not an address"},
      {"/etc/passwd", "no scheme"},
      {"https://a.example/\nx", "line feed"},
      {"mailto:a@b.example?body=hi\r\n", "raw carriage return"},
      {std::string("https://a.example/\0x", 19), "NUL"},
      {"https:", "nothing after the scheme"},
  };
  vn::LogCapture log;
  for (const auto& c : cases) {
    EXPECT_FALSE(UrlOpener::Open(c.url)) << c.why;
    EXPECT_FALSE(UrlOpener::Check(c.url).empty()) << c.why;
  }
  EXPECT_TRUE(launched.empty());
  // One warning per refused Open, eight in all; Check on the same addresses must add none.
  EXPECT_EQ(log.Count(vn::LogLevel::Warning), static_cast<int>(std::size(cases)));
}

TEST(UrlOpenerLaunchTest, ReportsWhetherTheProgramCouldBeStarted) {
  EXPECT_TRUE(UrlOpener::Launch({"true"}));
  vn::LogCapture log;
  EXPECT_FALSE(UrlOpener::Launch({"vornelle-no-such-program", "https://a.example"}));
  EXPECT_TRUE(log.Contains("vornelle-no-such-program"));
  // An empty argument list names no program and is reported as a failure.
  EXPECT_FALSE(UrlOpener::Launch({}));
}

}  // namespace
