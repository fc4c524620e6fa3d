/*
 * Checks how the eight config tables are loaded, looked up and cleared, and what TablesCheck
 * reports for a folder of them. The AvConfigManager tests mostly serve texts from memory through
 * ScopedTexts, call LoadAll and then read the static slots and the captured log. The TablesCheck
 * tests write the same texts to a temporary folder instead. Slots and text source are static, so
 * they outlive a test unless they are reset. Report lines come in load order, so a fixed index
 * such as 5 stands for one table, here the hint table.
 */
#include "config/av_config_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/tables_check.h"
#include "config_test_support.h"
#include "platform/core/log_capture.h"
#include "support/temp_folder.h"

namespace {

// Resets the manager on both sides of a test: before it, so that tables loaded elsewhere in the
// process cannot satisfy a check, and after it, so that its own tables do not leak.
class AvConfigManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { configtest::ResetConfigManager(); }
  void TearDown() override { configtest::ResetConfigManager(); }

  // The eight tables, each with a small valid file.
  static std::map<std::string, std::string> ValidTexts() {
    // The contents are chosen for the checks below: the shop has two rows with key 3, the song
    // list ends its lines with CRLF, and "H" is enough of a header because the first line is
    // skipped unread.
    return {
        {"Datas/items_shop",
         "ID\tNAME\tVIEW\tPIRCE\tADS\tID_ARCHIEVEMENT\tINDEX_DAILYREWARD\tOWNED_FROM_START\n"
         "1\tball_1\tview_1\t0\tfalse\t-1\t0\ttrue\n"
         "3\tball_3\tview_3\t0\ttrue\t-1\t0\tfalse\n"
         "3\tball_3b\tview_3b\t9\tfalse\t-1\t0\tfalse\n"},
        {"Datas/user_info", "H\n1\t1\t1\t1\t\t0\t3\t3\t3\n"},
        {"Datas/list_music", "ID\tNAME\r\n8\tGive Me a Try 1\r\n"},  // CRLF, text last
        {"Datas/localization", "H\n1\tTXT_PLAY\tCHOI\tPLAY\tP-J\tP-C\n"},
        {"Datas/music_levels_config", "H\n1\t8\t1|2\t\n2\t8\t1\t\n"},
        {"Datas/hint_skill", "H\n1\t0.5|0.5\t\n"},
        {"Datas/list_sfx", "H\n0\tGAME_OVER\n"},
        {"Datas/achivement_config", "H\n0\tWorld run\t-\t3\t0\t0\t3,2\t0\n1\tStars\t-\t2\t0\t10\t0\t0\n"},
    };
  }
};

TEST_F(AvConfigManagerTest, LoadAllFillsEverySlotInOrderAndMapsEachPath) {
  configtest::ScopedTexts texts(ValidTexts());
  std::vector<std::string> asked;
  // Replaces the source that ScopedTexts has just installed with one that also notes the order of
  // the requests. A path outside the eight makes at() throw. `texts` is still needed: its
  // destructor resets the source, whose lambda refers to the local `asked`.
  ConfigTextLoader::SetSource([&, inner = ValidTexts()](const std::string& path) -> ConfigTextLoader::Text {
    asked.push_back(path);
    return std::make_shared<const std::string>(inner.at(path));
  });
  vn::LogCapture log;
  AvConfigManager::LoadAll();

  EXPECT_EQ(asked, AvConfigManager::DataPaths());
  EXPECT_EQ(asked.front(), "Datas/items_shop");
  EXPECT_EQ(asked.back(), "Datas/achivement_config");
  ASSERT_FALSE(log.Lines().empty());
  // LoadAll writes this line before it loads anything, and as a warning, which the starter-data
  // test below has to allow for.
  EXPECT_EQ(log.Lines().front().text, "log data config");
  EXPECT_EQ(log.Lines().front().level, vn::LogLevel::Warning);
  EXPECT_FALSE(log.Contains("Load Config Error"));
  EXPECT_TRUE(AvConfigManager::IsInit);
  EXPECT_EQ(AvConfigManager::configMapTest, nullptr) << "the note map is never loaded";

  EXPECT_EQ(AvConfigManager::S_ItemShopConfig->GetItem(3)->NAME, "ball_3") << "first of two rows with one key";
  // The shop file has no row 2, and a missing key gives null, not an exception.
  EXPECT_EQ(AvConfigManager::S_ItemShopConfig->GetItem(2), nullptr);
  EXPECT_EQ(AvConfigManager::S_MusicLevelsConfig->GetItem(2)->ID_MUSIC, 8) << "keyed by ID_LEVEL";
  EXPECT_EQ(AvConfigManager::S_HintSkillConfig->GetItem(1)->TURNS, "0.5|0.5");
  EXPECT_EQ(AvConfigManager::S_LocalizationConfig->GetItem(1)->JAPAN, "P-J");
  EXPECT_EQ(AvConfigManager::S_UserConfig->GetItem(1)->SKIP_SKILL_NUMBER, 3);
  EXPECT_EQ(AvConfigManager::S_SfxConfig->count(), 1);
  // The name is the last column of a CRLF line, so a '\r' left on it would make this comparison
  // fail.
  EXPECT_EQ(AvConfigManager::S_ListMusicConfig->GetItem(8)->NAME, "Give Me a Try 1");

  ASSERT_EQ(AvConfigManager::configList.size(), 8u);
  // The map and the slot share one table object; clearing it through either is seen through both.
  EXPECT_EQ(AvConfigManager::configList.at("Datas/items_shop"), AvConfigManager::S_ItemShopConfig);
  EXPECT_EQ(AvConfigManager::configList.at("Datas/achivement_config")->GetName(), "AchivementConfig");
}

TEST_F(AvConfigManagerTest, BrokenFileFailsOnlyItsTableWhichThenFindsNothing) {
  auto broken = ValidTexts();
  // "free" stands in the integer column PIRCE. One such value is enough to fail the table, so no
  // row of it is kept.
  broken["Datas/items_shop"] = "H\n1\tball_1\tview_1\tfree\tfalse\t-1\t0\ttrue\n";
  // A path without a text yields null from the source, which is reported differently from a text
  // that cannot be parsed.
  broken.erase("Datas/list_sfx");
  configtest::ScopedTexts texts(broken);
  vn::LogCapture log;
  AvConfigManager::LoadAll();

  std::vector<std::string> errors;
  // Picks out the lines that begin with the error prefix, so that other log lines do not disturb
  // the count or the order.
  for (const auto& line : log.Lines())
    if (line.text.rfind("Load Config Error:", 0) == 0) errors.push_back(line.text);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0],
            "Load Config Error:ItemShopConfig, FormatError: line 2, column PIRCE: \"free\" is not a 32-bit decimal "
            "integer (while loading Datas/items_shop)");
  EXPECT_EQ(errors[1],
            "Load Config Error:SfxConfig, ArgumentNullError: Asset data is invalid (while loading Datas/list_sfx)");

  auto& shop = AvConfigManager::S_ItemShopConfig;
  ASSERT_NE(shop, nullptr) << "the failed table stays in its slot";
  EXPECT_FALSE(shop->isLoaded());
  EXPECT_TRUE(shop->GetAllItem().empty());
  // Empties the log so that the message looked for below can only come from this lookup.
  log.Clear();
  // A lookup in a failed table behaves like one for an unknown key: it logs and returns null, so
  // callers need a null check and not a check for the table itself.
  EXPECT_EQ(shop->GetItem(1), nullptr);
  EXPECT_TRUE(log.Contains("Index not found: ID"));
  EXPECT_EQ(AvConfigManager::configList.count("Datas/items_shop"), 0u) << "a path is mapped once it has loaded";
  EXPECT_TRUE(AvConfigManager::S_AchivementsConfig->isLoaded()) << "loading goes on after a failure";
  EXPECT_TRUE(AvConfigManager::IsInit);
}

TEST_F(AvConfigManagerTest, ReturningFormNamesTheFirstPathAndGivesNull) {
  configtest::ScopedTexts texts(configtest::ScopedTexts::Texts{{"Datas/list_music", "ID\tNAME\n8\tsong\n"}});
  vn::LogCapture log;
  // The second path has a valid text, yet the one missing path makes the whole call return null.
  EXPECT_EQ(AvConfigManager::LoadDataConfig<ListMusicConfig>({"Datas/nothing", "Datas/list_music"}), nullptr);
  EXPECT_TRUE(log.Contains("Load Config Error: Datas/nothing # ArgumentNullError: Asset data is invalid"));

  // The same one-row file is read twice, giving 1 + 1 = 2 rows: appending does not merge rows with
  // equal keys.
  auto two = AvConfigManager::LoadDataConfig<ListMusicConfig>({"Datas/list_music", "Datas/list_music"});
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->count(), 2) << "append mode keeps the rows of every path";
  EXPECT_TRUE(two->isLoaded());
}

TEST_F(AvConfigManagerTest, RowsAreSharedSoAChangeIsSeenByEveryHolder) {
  configtest::ScopedTexts texts(ValidTexts());
  AvConfigManager::LoadAll();
  auto& shop = *AvConfigManager::S_ItemShopConfig;
  // The rows are 1, 3 and 3 again, so index 1 is the first row with key 3, the same one GetItem(3)
  // returns.
  auto heldElsewhere = shop.GetAllItem()[1];  // as the resource cache keeps its shop map
  ASSERT_TRUE(shop.GetItem(3)->ADS);
  shop.GetItem(3)->ADS = false;
  // The change made through the table shows in the pointer taken earlier. Code that edits a row
  // therefore edits it for everyone who holds it until the tables are loaded again.
  EXPECT_FALSE(heldElsewhere->ADS);
  EXPECT_FALSE(shop.GetAllItem()[1]->ADS);
}

TEST_F(AvConfigManagerTest, UnLoadClearsTheListedTablesButKeepsTheSlots) {
  configtest::ScopedTexts texts(ValidTexts());
  AvConfigManager::LoadAll();
  // A second owner of the table, kept to show below that UnLoad leaves the same object in the
  // slot.
  auto shop = AvConfigManager::S_ItemShopConfig;
  AvConfigManager::UnLoad();
  EXPECT_TRUE(AvConfigManager::configList.empty());
  EXPECT_EQ(AvConfigManager::S_ItemShopConfig, shop);
  // The table is emptied in place, so whoever still holds it sees no rows instead of a dangling
  // pointer.
  EXPECT_EQ(shop->count(), 0);
  EXPECT_FALSE(shop->isLoaded());
}

TEST_F(AvConfigManagerTest, AchievementWinWorldSplitsIntoCountAndWorld) {
  struct Case {
    const char* text;
    bool isWorldRun;
    int count;
    int world;
    const char* why;
  };
  const Case cases[] = {
      {"3,2", true, 3, 2, "three wins in a row in the second world"},
      {"10,3", true, 10, 3, "count first, world second"},
      {"0", false, 0, 0, "no comma: not a world-run goal"},
      {"", false, 0, 0, "empty: not a world-run goal"},
      {"3,2,9", true, 3, 2, "a third part is not read"},
      {"3,x", false, 0, 0, "a part that is not a number is no goal"},
  };
  for (const auto& c : cases) {
    // A new row and new outputs for each case, so that nothing carries over from the one before.
    AchivementRow row;
    row.WIN_WORLD = c.text;
    int count = 0;
    int world = 0;
    EXPECT_EQ(row.TryGetWinWorld(count, world), c.isWorldRun) << c.why;
    // The outputs are compared only for a world-run goal; after a false result their values are
    // not part of what is tested.
    if (c.isWorldRun) {
      EXPECT_EQ(count, c.count) << c.why;
      EXPECT_EQ(world, c.world) << c.why;
    }
  }
}

TEST_F(AvConfigManagerTest, StarterDataFilesLoadWithoutErrors) {
  // Serves no texts itself. It is here for its destructor, which resets the folder source set on
  // the next line even if an assertion ends the test early.
  configtest::ScopedTexts unused;
  ConfigTextLoader::SetSource(ConfigTextLoader::FromFolder(configtest::StarterDataFolder()));
  vn::LogCapture log;
  AvConfigManager::LoadAll();
  // The opening line of LoadAll is a warning, so that level is accepted; a line of another level
  // fails the test and is printed.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.level, vn::LogLevel::Warning) << line.text;
  auto shop = AvConfigManager::S_ItemShopConfig;
  // Stops here if the shop did not load, since the checks below dereference it.
  ASSERT_TRUE(shop && shop->isLoaded());
  for (int id : {1, 10, 32}) EXPECT_NE(shop->GetItem(id), nullptr) << "skin " << id << " is always needed";
  EXPECT_TRUE(shop->GetItem(1)->OWNED_FROM_START);
  for (int id : {8, 9, 10, 11, 25})
    EXPECT_NE(AvConfigManager::S_ListMusicConfig->GetItem(id), nullptr) << "packaged song " << id;
}

TEST_F(AvConfigManagerTest, TablesCheckReportsEachTableAndFailsOnABrokenOne) {
  vntest::TempFolder folder;
  // substr(6) drops the six characters of "Datas/", so "Datas/hint_skill" is written as
  // hint_skill.txt straight into the folder.
  for (const auto& [path, text] : ValidTexts()) folder.Write(path.substr(6) + ".txt", text);
  TablesCheck::Result good = TablesCheck::Run(folder.Path());
  EXPECT_TRUE(good.ok);
  ASSERT_EQ(good.lines.size(), 8u);
  EXPECT_EQ(good.lines[0], "ItemShopConfig 3 rows");
  EXPECT_EQ(good.lines[2], "ListMusicConfig 1 row");

  // Overwrites one valid file with a row of one column where three are needed. The table after it
  // must still be reported, so the check does not stop at the first failure.
  folder.Write("hint_skill.txt", "H\n1\n");
  TablesCheck::Result bad = TablesCheck::Run(folder.Path());
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.lines[5],
            "Load Config Error:HintSkillConfig, FormatError: line 2: 1 columns, HintSkillRow needs 3 (while loading "
            "Datas/hint_skill)");
  EXPECT_EQ(bad.lines[6], "SfxConfig 1 row");

  // A folder that does not exist gives a failed result like any other, without an exception.
  EXPECT_FALSE(TablesCheck::Run(folder / "absent").ok);
  EXPECT_TRUE(TablesCheck::Run(std::string(VORNELLE_SOURCE_DIR) + "/data/Resources").ok) << "finds Datas/ in it";
}

TEST_F(AvConfigManagerTest, TablesCheckRefusesWhatTheStartUpRefusesAndFindsOnlyFilesTheGameLoads) {
  // Each case breaks or varies one file. Repeated ids and unreadable turns pass the table loader
  // itself, so the check has to look at the rows' meaning as well as their format.
  struct Case {
    const char* file;     // written over the valid one; "" removes nothing
    const char* text;
    size_t line;          // the table's report line
    const char* reported;
    bool ok;
    const char* why;
  } cases[] = {
      {"music_levels_config.txt", "H\n1\t8\t1|2\t\n1\t8\t1\t\n", 4, "level 1 comes twice in the music-levels", false,
       "the start-up stops at a repeated level id"},
      {"music_levels_config.txt", "H\n1\t8\t1|x\t\n", 4, "refused at start-up", false,
       "turns the start-up cannot parse"},
      {"hint_skill.txt", "H\n3\t0.5\t\n3\t1\t\n", 5, "level 3 comes twice in the hint table", false,
       "a repeated hint level"},
      {"localization.txt", "H\n1\tTXT_PLAY\tA\tB\tC\tD\n2\tTXT_PLAY\tA\tB\tC\tD\n", 3,
       "Localization key \"TXT_PLAY\" of row 2 is already used by row 1", false, "a repeated text key"},
      {"items_shop.txt", "ID\tNAME\tVIEW\tPIRCE\tADS\tID_ARCHIEVEMENT\tINDEX_DAILYREWARD\tOWNED_FROM_START\n", 0,
       "ItemShopConfig 0 rows (empty: the game needs its rows)", false, "a needed table without rows"},
      {"items_shop.txt",
       "ID\tNAME\tVIEW\tPIRCE\tADS\tID_ARCHIEVEMENT\tINDEX_DAILYREWARD\tOWNED_FROM_START\r"
       "1\tball_1\tview_1\t0\tfalse\t-1\t0\ttrue\r2\tball_2\tview_2\t0\tfalse\t-1\t0\ttrue\r",
       0, "ItemShopConfig 2 rows", true, "lone CR line ends still give every row"},
  };
  for (const Case& c : cases) {
    // A new folder with all eight valid files for each case, so the result depends on the one file
    // written over.
    vntest::TempFolder folder;
    for (const auto& [path, text] : ValidTexts()) folder.Write(path.substr(6) + ".txt", text);
    folder.Write(c.file, c.text);
    TablesCheck::Result result = TablesCheck::Run(folder.Path());
    EXPECT_EQ(result.ok, c.ok) << c.why;
    // Must hold before a report line is indexed below.
    ASSERT_EQ(result.lines.size(), 8u) << c.why;
    // Looks for the text anywhere in the line, so a case may quote just the part that matters.
    EXPECT_NE(result.lines[c.line].find(c.reported), std::string::npos) << c.why << ": " << result.lines[c.line];
  }

  // The resource store never loads a data file without an extension, so neither does the check.
  vntest::TempFolder folder;
  for (const auto& [path, text] : ValidTexts()) folder.Write(path.substr(6) + ".txt", text);
  // The contents stay the same and only the extension goes, so a failure can come from nothing but
  // the file's name.
  std::filesystem::rename(folder / "list_sfx.txt", folder / "list_sfx");
  TablesCheck::Result result = TablesCheck::Run(folder.Path());
  EXPECT_FALSE(result.ok);
  // rfind with position 0 matches only at the start of the line, which makes this a prefix check.
  EXPECT_EQ(result.lines[6].rfind("Load Config Error:SfxConfig", 0), 0u) << result.lines[6];
}

}  // namespace
