/*
 * Covers how configuration values are found, converted and turned into paths. A lookup tries the
 * override, then the environment variable, then the loaded file, and last the caller's default;
 * typed getters convert what was found, and placeholders are expanded in the text. Bad files are
 * refused with a log entry and leave no values. The last tests load the settings file of the data
 * folder and follow the same order for the save folder. Environment, root folder and the shared
 * instance are process-wide, so tests restore them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/core/log_capture.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/persistent_data.h"
#include "platform/storage/settings.h"
#include "platform/storage/storage_test_support.h"

namespace {

using vn::Settings;

class SettingsTest : public ::testing::Test {
 protected:
  vntest::TempFolder tmp;
  Settings settings;
  // Writes the text to the temporary folder and loads it into the fixture's settings. A failed
  // ASSERT returns from this helper alone, so the calling test would go on with no values loaded.
  void Load(const std::string& text) {
    vn::AtomicFile::WriteAtomic(tmp / "settings.json", text);
    ASSERT_TRUE(settings.Load(tmp / "settings.json"));
  }
};

TEST_F(SettingsTest, OverrideBeatsEnvironmentBeatsFileBeatsDefault) {
  Load(R"(// comments are allowed
    { "LEADERBOARD_ID": "from_file", "ADS_UNIT_BANNER": "banner" })");
  // Set after the file was loaded and still found, so the environment must be consulted when a
  // value is read and not copied in by Load.
  vntest::ScopedEnv env(Settings::EnvName("LEADERBOARD_ID"), "from_env");
  EXPECT_EQ(Settings::EnvName("LEADERBOARD_ID"), "VORNELLE_SETTING_LEADERBOARD_ID");
  // Letters are put in upper case with no underscore between the words, so keys that differ in
  // case alone share one variable.
  EXPECT_EQ(Settings::EnvName("persistentDataPath"), "VORNELLE_SETTING_PERSISTENTDATAPATH");

  EXPECT_EQ(settings.GetString("LEADERBOARD_ID", "def"), "from_env");
  EXPECT_EQ(settings.GetString("ADS_UNIT_BANNER", "def"), "banner");
  EXPECT_EQ(settings.GetString("MISSING", "def"), "def");
  settings.SetOverride("LEADERBOARD_ID", "from_test");
  EXPECT_EQ(settings.GetString("LEADERBOARD_ID"), "from_test");
  // The override hides the environment value without replacing it, so clearing brings "from_env"
  // back.
  settings.ClearOverrides();
  EXPECT_EQ(settings.GetString("LEADERBOARD_ID"), "from_env");
}

TEST_F(SettingsTest, TypedReadsAcceptJsonValuesAndText) {
  Load(R"({ "n": 42, "whole": 3.0, "f": 0.0186639, "b": true, "t": " 17 ", "yes": "on", "junk": "12abc" })");
  struct Case {
    const char* key;
    // The loop passes -1 and false as defaults, so in these columns they mean that the value could
    // not be read as that type. "on" works as a bool but is no number, and the number 42 counts as
    // true.
    int asInt;
    bool asBool;
  } cases[] = {
      {"n", 42, true},
      {"whole", 3, true},   // JSON may write a whole number with a point
      {"b", -1, true},      // a bool is no number
      {"t", 17, true},      // text from an environment variable, spaces trimmed
      {"yes", -1, true},
      {"junk", -1, false},  // half a number is not a number
      {"missing", -1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(settings.GetInt(c.key, -1), c.asInt) << c.key;
    EXPECT_EQ(settings.GetBool(c.key, false), c.asBool) << c.key;
  }
  EXPECT_FLOAT_EQ(settings.GetFloat("f"), 0.0186639f);
}

TEST_F(SettingsTest, PlaceholdersBecomePaths) {
  vntest::ScopedEnv data("VORNELLE_DATA_DIR", "/opt/vornelle/data");
  vn::PersistentData::SetRoot("/var/lib/vornelle");
  Load(R"({ "LINK_ASSET_BUNDLE": "file://${DATA}/AssetBundles/", "DATABASE_URL": "file://${PERSISTENT}/db.json",
            "odd": "${NOPE}/x" })");
  EXPECT_EQ(settings.GetString("LINK_ASSET_BUNDLE"), "file:///opt/vornelle/data/AssetBundles/");
  EXPECT_EQ(settings.GetString("DATABASE_URL"), "file:///var/lib/vornelle/db.json");
  EXPECT_EQ(settings.GetString("odd"), "${NOPE}/x") << "an unknown placeholder stays visible";
  // The root is shared by the whole process; left set, it would decide the folder for later tests
  // too.
  vn::PersistentData::SetRoot("");
}

TEST_F(SettingsTest, BrokenFileLogsAnErrorAndKeepsNoValues) {
  Load(R"({ "LEADERBOARD_ID": "old" })");
  vn::AtomicFile::WriteAtomic(tmp / "broken.json", "{ \"LEADERBOARD_ID\": ");
  vn::LogCapture log;
  EXPECT_FALSE(settings.Load(tmp / "broken.json"));
  EXPECT_FALSE(settings.Load(tmp / "missing.json"));
  // The file loaded first held "old". Getting the default shows that a failed load drops earlier
  // values instead of leaving a mix of two files.
  EXPECT_EQ(settings.GetString("LEADERBOARD_ID", "def"), "def");
  EXPECT_EQ(log.Count(vn::LogLevel::Error), 2);
  EXPECT_TRUE(vn::AtomicFile::Exists(tmp / "broken.json")) << "an authored file is never moved";
}

TEST_F(SettingsTest, HostileFilesAreRefusedAndOutsideTextIsLoggedOnOneLine) {
  // The JSON is well formed, with 200 arrays inside one another, so it is the depth limit that
  // refuses it and not a syntax error.
  vn::AtomicFile::WriteAtomic(tmp / "deep.json", "{\"k\": " + std::string(200, '[') + std::string(200, ']') + "}");
  ASSERT_EQ(::mkfifo((tmp / "fifo.json").c_str(), 0600), 0);
  vn::LogCapture log;
  EXPECT_FALSE(settings.Load(tmp / "deep.json"));
  EXPECT_TRUE(log.Contains("nested deeper than"));
  EXPECT_FALSE(settings.Load(tmp / "fifo.json")) << "refused without waiting for a writer";
  EXPECT_TRUE(log.Contains("not a regular file"));

  // The doubled backslash puts the two characters \n into the file, and the JSON parser turns them
  // into a real line break in both key and value.
  Load("{ \"n\\nINFO forged\": \"12\\nINFO forged line\" }");
  // Drops the messages of the loads above, so the next check counts what GetInt alone logs.
  log.Clear();
  EXPECT_EQ(settings.GetInt("n\nINFO forged", -1), -1);
  ASSERT_EQ(log.Lines().size(), 1u);
  // Both key and value may appear in the message, so their line breaks must be escaped; one raw
  // break would split the entry into two lines of the log.
  EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos) << log.Lines()[0].text;
  EXPECT_TRUE(log.Contains("12\\nINFO forged line"));
}

TEST(ShippedSettingsTest, TheSettingsFileParsesAndNamesTheServiceAddresses) {
  Settings settings;
  // Loads from the data folder rather than a temporary one, so a syntax error in that file stops
  // the test here.
  ASSERT_TRUE(settings.Load(Settings::DataPath() + "/settings.json"));
  for (const char* key : {"LINK_ASSET_BUNDLE", "DATABASE_URL", "LINK_STORE_PAGE", "LINK_MORE_GAMES",
                          "LINK_PRIVACY_POLICY", "SUPPORT_MAIL", "LEADERBOARD_ID", "ADS_APP_KEY_ANDROID",
                          "ADS_UNIT_REWARDED_VIDEO", "ADS_UNIT_INTERSTITIAL", "INTERNET_REACHABILITY"})
    EXPECT_FALSE(settings.GetString(key).empty()) << key;
  std::string bundles = settings.GetString("LINK_ASSET_BUNDLE");
  EXPECT_EQ(bundles.back(), '/') << "the game appends the version folder to it";
  // A remaining "${" would mean a placeholder that the settings do not know, since unknown ones
  // are left in the text as they are.
  EXPECT_EQ(bundles.find("${"), std::string::npos);
}

TEST(PersistentDataTest, FolderFollowsRootThenSettingThenXdg) {
  vntest::ScopedEnv xdg("XDG_DATA_HOME", "/xdg");
  // The setting ranks above the XDG folder, so a value from the surrounding environment would
  // change the first result.
  vntest::ScopedEnv setting(Settings::EnvName("persistentDataPath"), nullptr);
  EXPECT_EQ(vn::PersistentData::Path(), "/xdg/vornelle");
  {
    // An inner block limits this change: when it ends, XDG_DATA_HOME gets the outer value back.
    // With the relative path ignored, the folder is built from HOME.
    vntest::ScopedEnv relative("XDG_DATA_HOME", "relative/path");  // XDG says to ignore it
    vntest::ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(vn::PersistentData::Path(), "/home/player/.local/share/vornelle");
  }
  // Goes to the shared instance, because PersistentData takes no settings object and reads the
  // setting from there. Placeholders in an override are expanded as they are in a file.
  Settings::Instance().SetOverride("persistentDataPath", "${DATA}/save");
  {
    vntest::ScopedEnv data("VORNELLE_DATA_DIR", "/d");
    EXPECT_EQ(vn::PersistentData::Path(), "/d/save");
  }
  // The override is still in place, so this result shows that an explicit root ranks above the
  // setting.
  vn::PersistentData::SetRoot("/tmp/test-root");
  EXPECT_EQ(vn::PersistentData::Path(), "/tmp/test-root");
  // An empty root means that none is set. Both this and the override outlive the test unless they
  // are cleared here.
  vn::PersistentData::SetRoot("");
  Settings::Instance().ClearOverrides();
}

}  // namespace
