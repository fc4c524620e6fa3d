/*
 * Tests a typed key-value store that writes its JSON file on each change. The fixture opens a
 * store in a new temporary folder; tests set values, then open a second store on the same path to
 * see what reached the disk. Opening also repairs: it removes leftovers of interrupted saves and
 * sets a broken file aside, keeping the entries that can still be read. When saving fails, values
 * live on in memory. The log is captured to check that such events are reported.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log_capture.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/preferences.h"
#include "platform/storage/storage_test_support.h"

namespace {

using vn::Preferences;

class PreferencesTest : public ::testing::Test {
 protected:
  // Declared before file, whose initialiser uses it; members are initialised in the order of
  // declaration.
  vntest::TempFolder tmp;
  std::string file = tmp / "prefs.json";
  Preferences prefs;
  // The file does not exist yet, so each test starts from an empty store.
  void SetUp() override { prefs.Open(file); }
};

TEST_F(PreferencesTest, FreshStoreGivesEachReadItsDefault) {
  EXPECT_EQ(prefs.GetInt("SETTING_SOUND", 1), 1);
  EXPECT_EQ(prefs.GetFloat("POS_SKIN_SELECTED"), 0.0f);
  EXPECT_EQ(prefs.GetString("DAY_RATE_CANCEL", "03/03"), "03/03");
  EXPECT_FALSE(prefs.HasKey("SETTING_SOUND"));
  EXPECT_FALSE(vn::AtomicFile::Exists(file)) << "reading alone writes nothing";
}

TEST_F(PreferencesTest, TypesAreKeptApart) {
  prefs.SetInt("i", 3);
  prefs.SetFloat("f", 0.5f);
  prefs.SetString("s", "7");
  struct Case {
    // A row gives what each of the three getters must return for one key. The values -1, -1.0 and
    // "def" are the defaults passed in the loop, so they mean that the stored type did not match
    // or the key is absent.
    const char* key;
    int asInt;
    float asFloat;
    const char* asString;
  } cases[] = {
      {"i", 3, -1.0f, "def"},   // an int is not readable as a float or a string
      {"f", -1, 0.5f, "def"},   // a float is not truncated into an int
      {"s", -1, -1.0f, "7"},    // text that looks like a number stays text
      {"none", -1, -1.0f, "def"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(prefs.GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(prefs.GetFloat(c.key, -1.0f), c.asFloat) << c.key;
    EXPECT_EQ(prefs.GetString(c.key, "def"), c.asString) << c.key;
  }
  prefs.SetFloat("i", 2.5f);
  // One key holds one value: after the float is set, the int 3 must not be found under the same
  // name.
  EXPECT_EQ(prefs.GetInt("i", -1), -1) << "writing another type replaces the value and its type";
  EXPECT_EQ(prefs.GetFloat("i"), 2.5f);
}

TEST_F(PreferencesTest, EverySetSurvivesAReopenWithoutSave) {
  // JSON text is Unicode, so bytes such as these cannot be written into it as they stand. Key and
  // value must still come back byte for byte, including the zero byte in the value; the explicit
  // lengths keep it in the strings.
  const std::string oddKey = std::string("k\"ey\n\xff\xfe", 7);  // not valid UTF-8
  const std::string oddValue = std::string("v\0al\x80", 5);
  prefs.SetInt("kPushNotifi", 2);
  prefs.SetInt("min", std::numeric_limits<int>::min());
  prefs.SetFloat("POS_SKIN_SELECTED", 0.3f);
  prefs.SetFloat("max", std::numeric_limits<float>::max());
  prefs.SetString("DAY_RATE_CANCEL", "03/03");
  prefs.SetString(oddKey, oddValue);
  prefs.SetString("", "empty key");
  prefs.SetInt("gone", 1);
  prefs.DeleteKey("gone");

  // The first store is still open and was never told to save, so whatever this one reads must have
  // been written by the setters themselves.
  Preferences again;
  again.Open(file);
  EXPECT_EQ(again.GetInt("kPushNotifi"), 2);
  EXPECT_EQ(again.GetInt("min"), std::numeric_limits<int>::min());
  // Compared without tolerance: a float must be written with enough digits to come back as the
  // same value.
  EXPECT_EQ(again.GetFloat("POS_SKIN_SELECTED"), 0.3f);
  EXPECT_EQ(again.GetFloat("max"), std::numeric_limits<float>::max());
  EXPECT_EQ(again.GetString("DAY_RATE_CANCEL"), "03/03");
  EXPECT_EQ(again.GetString(oddKey), oddValue);
  EXPECT_EQ(again.GetString(""), "empty key");
  EXPECT_FALSE(again.HasKey("gone"));

  again.DeleteAll();
  // Clearing has to reach the disk as well; a third store would otherwise read the old entries
  // back.
  Preferences third;
  third.Open(file);
  EXPECT_FALSE(third.HasKey("kPushNotifi"));
}

TEST_F(PreferencesTest, BrokenFileIsSetAsideAndGoodEntriesAreKept) {
  struct Case {
    std::string text;
    // True when the text still parses as a store, so that its good entry survives the bad ones
    // around it.
    bool keepsSound;
    const char* why;
  } cases[] = {
      {"{\"entries\": [", false, "cut off mid-write"},
      {"[1, 2, 3]", false, "JSON but not a store"},
      {std::string(5000, '[') + std::string(5000, ']'), false, "nested too deep to parse safely"},
      {R"({"entries": [{"key": "SETTING_SOUND", "type": "int", "value": 0},
                       {"key": "x", "type": "int", "value": "zero"},
                       {"key": "y", "type": "int", "value": 99999999999},
                       {"key": "f", "type": "float", "value": 1e300},
                       {"key": "g", "type": "float", "value": "inf"}]})",
       true, "bad entries among good ones: an int too big, floats that are not finite"},
  };
  for (const auto& c : cases) {
    // Each case gets its own folder, so the listing below counts the files of that case alone.
    vntest::TempFolder dir;
    std::string path = dir / "prefs.json";
    vn::AtomicFile::WriteAtomic(path, c.text);
    vn::LogCapture log;
    Preferences p;
    p.Open(path);
    // The stored value 0 differs from the default 1, which tells a kept entry from a lost one.
    EXPECT_EQ(p.GetInt("SETTING_SOUND", 1), c.keepsSound ? 0 : 1) << c.why;
    EXPECT_EQ(p.GetInt("x", -1), -1) << c.why;
    EXPECT_TRUE(log.Contains("prefs.json.broken-")) << c.why;
    EXPECT_EQ(log.Contains("kept the 1 readable entries"), c.keepsSound) << c.why;
    EXPECT_EQ(log.Contains("started from defaults"), !c.keepsSound) << c.why << ": the log says what happened";
    // With NAN as the default, a refused entry reads as NaN, while a value forced to infinity or 0
    // would not. 1e300 is valid JSON and fits a double, but is too large for a float.
    EXPECT_TRUE(std::isnan(p.GetFloat("f", NAN)) && std::isnan(p.GetFloat("g", NAN))) << c.why;

    auto names = dir.List();
    // When an entry is kept, the store writes a new prefs.json beside the set-aside file, making
    // two. With nothing kept, the set-aside file is alone until the next set.
    ASSERT_EQ(names.size(), c.keepsSound ? 2u : 1u) << c.why;
    std::string aside;
    // In name order the set-aside file comes last, since its name is prefs.json with more text
    // after it.
    vn::AtomicFile::ReadFile(dir / names.back(), aside);
    EXPECT_EQ(aside, c.text) << c.why << ": the original bytes are kept";

    // The original name is free again after the move, so a new save must succeed and be readable
    // by another store.
    p.SetInt("SETTING_MUSIC", 0);
    Preferences reread;
    reread.Open(path);
    EXPECT_EQ(reread.GetInt("SETTING_MUSIC", 1), 0) << c.why << ": the store works again";
  }
}

TEST_F(PreferencesTest, FloatsThatAreNotFiniteAreRefusedAndTheValueBeforeStays) {
  prefs.SetFloat("POS", 0.5f);
  vn::LogCapture log;
  // volatile makes the conversion to float happen at run time. The value is beyond the float range
  // and arrives as infinity.
  volatile double huge = 1e300;  // what a caller narrowing a double hands over
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN(), static_cast<float>(huge)})
    prefs.SetFloat("POS", bad);
  EXPECT_EQ(prefs.GetFloat("POS"), 0.5f);
  // Two infinities, the NaN and the narrowed double make four refused calls with one warning each.
  EXPECT_EQ(log.Count(vn::LogLevel::Warning), 4);
  // The file is read as plain text as well, because the getter alone would not show a bad value
  // that had reached the disk.
  std::string text;
  vn::AtomicFile::ReadFile(file, text);
  EXPECT_EQ(text.find("inf"), std::string::npos) << text;
  EXPECT_EQ(text.find("nan"), std::string::npos) << text;
}

TEST_F(PreferencesTest, OpeningRemovesTheTemporaryOfAnInterruptedSave) {
  // Saves a real value first, so the test can also show that removing the leftover does not
  // disturb the finished file.
  prefs.SetInt("SETTING_SOUND", 0);
  vn::AtomicFile::WriteAtomic(tmp / "other.json", "{}");
  // The suffix has six characters, the form that the cleanup recognises as a temporary of
  // prefs.json. other.json does not fit it and has to stay.
  const std::string leftover = tmp / ".prefs.json.tmp-Ab12Cd";
  ASSERT_TRUE(vn::AtomicFile::WriteAtomic(leftover, "half a sa"));
  Preferences again;
  again.Open(file);
  EXPECT_FALSE(vn::AtomicFile::Exists(leftover));
  EXPECT_EQ(tmp.List(), (std::vector<std::string>{"other.json", "prefs.json"}));
  EXPECT_EQ(again.GetInt("SETTING_SOUND", 1), 0);
}

TEST_F(PreferencesTest, AFifoInPlaceOfTheFileDoesNotHangAndIsLeftAlone) {
  vntest::TempFolder dir;
  const std::string path = dir / "prefs.json";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  vn::LogCapture log;
  Preferences p;
  p.Open(path);  // a blocking open would wait here for a writer for ever
  // The store is still usable after the refused open and answers with the caller's default.
  EXPECT_EQ(p.GetInt("SETTING_SOUND", 1), 1);
  EXPECT_TRUE(log.Contains("not a regular file"));
  EXPECT_EQ(dir.List(), std::vector<std::string>{"prefs.json"}) << "not moved aside: it is not a broken save";
}

TEST_F(PreferencesTest, WriteFailureKeepsValuesForTheRunAndLogs) {
  // The store's file is a folder: every save fails.
  vntest::TempFolder dir;
  // The inner folder matters: a rename can't put a file in place of a folder, and with contents
  // inside, the folder can't simply be removed as empty either.
  std::filesystem::create_directories(dir / "prefs.json/blocker");
  Preferences p;
  p.Open(dir / "prefs.json");
  // Capture begins after Open, so the single error counted below belongs to the save made by
  // SetInt and not to opening the folder.
  vn::LogCapture log;
  p.SetInt("SETTING_SOUND", 0);
  EXPECT_EQ(p.GetInt("SETTING_SOUND", 1), 0);
  EXPECT_EQ(log.Count(vn::LogLevel::Error), 1);
}

}  // namespace
