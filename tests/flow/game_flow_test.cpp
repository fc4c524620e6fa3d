// The whole game scene driven headless by time and taps: start-up, sign-in, a level from start to result,
// the rate prompt. Each test is a first start in a fresh player folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/flow_driver.h"
#include "app/player_folder.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "gameplay/level_controller.h"
#include "platform/backend/game_host.h"
#include "platform/backend/headless_backend.h"
#include "platform/device/device.h"
#include "platform/device/url_opener.h"
#include "platform/storage/persistent_data.h"
#include "platform/storage/preferences.h"
#include "platform/storage/settings.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/loading_controller.h"
#include "ui/popups/ui_end_game_controller.h"
#include "ui/popups/ui_popup_confirm_controller.h"
#include "ui/popups/ui_popup_unlock_skin.h"
#include "ui/ui_battle_game_controller.h"
#include "ui/ui_main_menu_controller.h"

namespace {

class GameFlowTest : public ::testing::Test {
 protected:
  app::PlayerFolder folder;  // a first start every time
  // The host is built on the backend and the driver on the host, each by reference, so each must
  // outlive the one declared after it.
  std::unique_ptr<vn::HeadlessBackend> backend;
  std::unique_ptr<vn::GameHost> host;
  std::unique_ptr<app::FlowDriver> driver;
  // One argument list for each attempt to open a link; the fixture's launcher fills it and starts
  // no program.
  std::vector<std::vector<std::string>> opened;

  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    vn::UrlOpener::SetLauncherForTests([this](const std::vector<std::string>& argv) {
      opened.push_back(argv);
      return true;
    });
    backend = std::make_unique<vn::HeadlessBackend>();
    host = std::make_unique<vn::GameHost>(*backend);
    driver = std::make_unique<app::FlowDriver>(*host);
    std::string error;
    // A fatal failure in SetUp keeps the test body from running, so the tests may assume a loaded
    // scene.
    ASSERT_TRUE(driver->LoadScene(&error)) << error;
  }

  void TearDown() override {
    // Taken down in the reverse order of creation, because the driver uses the host and the host
    // uses the backend.
    driver.reset();
    host.reset();
    // The overrides, the clock and the launcher are shared by the whole process. The launcher also
    // captures the fixture, so it must not stay installed once the fixture is gone.
    vn::Settings::Instance().ClearOverrides();
    vn::Device::SetClockForTests(nullptr);
    vn::UrlOpener::SetLauncherForTests(nullptr);
  }

  GameController* Game() { return GameController::Instance(); }
  MCache* Cache() { return MCache::Instance(); }
  void Start() {
    std::string error;
    // The 30 limits how long start-up may take. A failed assertion here leaves only this helper;
    // the test that called it carries on.
    ASSERT_TRUE(driver->RunStartup(30, &error)) << error;
  }
  // A missing component counts as inactive, and so does one whose parent is switched off.
  bool Active(const vn::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  UIPopupConfirmController* Confirm() { return Game()->uIPopupConfirm.Get(); }
  std::string ConfirmText() {
    vn::ui::Text* text = Confirm() ? Confirm()->txtContent.Get() : nullptr;
    return text ? text->text : std::string();
  }
  void Press(const vn::Ref<vn::ui::Button>& button) {
    ASSERT_TRUE(button.Get());
    ASSERT_TRUE(button->gameObject()->activeInHierarchy());
    // Runs the button's handlers directly, without a pointer event, which is why the checks above
    // insist that the button could be seen.
    button->onClick.Invoke(button.Get());
  }
  // Starts `level` through the controller and runs until it is built (a level-to-level start).
  void StartLevel(int level) {
    Game()->SetCurrentIDLevel(level);
    Game()->GotoBattleGame();
    // Longer than the 0.2 s that pass between the request and the building of the level.
    driver->Run(0.3);
  }
  void SetToday(int month, int day) {
    // The date is captured by value because the clock is called long after this function has
    // returned. Noon keeps the day well away from midnight.
    vn::Device::SetClockForTests([month, day] {
      vn::LocalTime t;
      t.year = 2026;
      t.month = month;
      t.day = day;
      t.hour = 12;
      return t.ToTimePoint();
    });
  }
};

TEST_F(GameFlowTest, StartUpRunsInItsOrderAndStopsThePercentShortOfAHundred) {
  vn::ui::Text* percent = Game()->loading->txtPercentPro.Get();
  ASSERT_TRUE(percent);
  std::vector<std::string> shown;  // every change of the percent text
  // Negative means not seen yet, so each time is recorded once, at the first frame that shows the
  // change.
  double loadedAt = -1, menuAt = -1;
  // Starts as true so that a menu that never appears fails the later check.
  bool logoWhenMenu = true;
  while (driver->Now() < 20 && !Game()->StartupDone()) {
    // Steps the host one frame at a time, because the order of events can be checked only by
    // looking at the state after every frame.
    host->Step(1.0 / 60.0, false);
    if (loadedAt < 0 && Cache()->LoadDone()) loadedAt = driver->Now();
    if (shown.empty() || shown.back() != percent->text) shown.push_back(percent->text);
    if (menuAt < 0 && Game()->CurrentScreenType() == EScreenName::MAIN_MENU) {
      menuAt = driver->Now();
      logoWhenMenu = Game()->trsLogo->activeInHierarchy() || Game()->trsLoading->activeInHierarchy();
    }
  }
  ASSERT_TRUE(Game()->StartupDone());
  ASSERT_GT(loadedAt, 0);
  EXPECT_NEAR(menuAt - loadedAt, 3.0, 0.1) << "2 s of percent, then 1 s more";
  EXPECT_FALSE(logoWhenMenu) << "logo and overlay go in the frame the menu comes";
  EXPECT_FALSE(Active(Game()->loading.Get()));
  EXPECT_EQ(host->loop().time().targetFrameRate, 60);
  int last = -1;
  for (const std::string& text : shown) {
    // The text may still be empty before the first percentage is shown.
    if (text.empty()) continue;
    ASSERT_EQ(text.back(), '%') << text;
    // stoi stops at the percent sign, so "42%" gives 42.
    int value = std::stoi(text);
    EXPECT_GE(value, last) << "the percent never goes down";
    last = value;
  }
  EXPECT_GE(last, 95);
  EXPECT_LE(last, 99) << "never 100";
  EXPECT_EQ(Game()->CurrentIDLevel(), 200) << "every level is open, so the start level is the last";
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::PRE);
}

TEST_F(GameFlowTest, AFailedSignInSaysSoAndTheRestOfTheStartUpStillRuns) {
  // Has to be set before Start, since the sign-in is part of the start-up.
  vn::Settings::Instance().SetOverride("LOCAL_GAME_SERVICES_SIGN_IN", "false");
  Start();
  EXPECT_TRUE(Active(Confirm()));
  EXPECT_EQ(ConfirmText(), "Login FAIL");
  EXPECT_EQ(Game()->CurrentIDLevel(), 200);
  EXPECT_TRUE(Cache()->loadHintDone);
  vn::Preferences& prefs = vn::Preferences::Instance();
  EXPECT_FALSE(prefs.HasKey("CURRENT_LEVEL_DOWNLOADED")) << "the catalogue waits a second";
  // Just past the one-second wait, so the request has gone out by the time the preference is read.
  driver->Run(1.1);
  EXPECT_EQ(prefs.GetInt("CURRENT_LEVEL_DOWNLOADED", 0), 200) << "then all 200 levels are requested";
}

TEST_F(GameFlowTest, LevelOneWonByItsHintPausesGivesAStarAndMovesOn) {
  Start();
  app::FlowDriver::LevelResult result = driver->PlayLevel(1);
  ASSERT_TRUE(result.ended) << result.error;
  EXPECT_EQ(result.result, EEndGameStage::WIN);
  EXPECT_EQ(Cache()->UserData().StarNumber(), 1);
  const auto& complete = Cache()->UserData().IdLevelsComplete();
  EXPECT_NE(std::find(complete.begin(), complete.end(), 1), complete.end());
  EXPECT_EQ(Game()->CurrentIDLevel(), 2);
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::END_GAME);
  EXPECT_TRUE(Active(Game()->uIEndGame.Get()));
  EXPECT_FALSE(Active(Game()->uIBattleGame.Get()));
  EXPECT_EQ(Cache()->UserData().Win_WithOut_Rivive_Number(), 1);
  EXPECT_EQ(Cache()->UserData().AchievementWin_World().at(0), 1);

  // A second result while the popup is up only records itself.
  Game()->ShowEndGame(EEndGameStage::LOSE);
  // The stored result changes to LOSE, while the star, the streak and the next level keep the
  // values of the win.
  EXPECT_EQ(Game()->EEndGame(), EEndGameStage::LOSE);
  EXPECT_EQ(Cache()->UserData().StarNumber(), 1);
  EXPECT_EQ(Cache()->UserData().Win_WithOut_Rivive_Number(), 1) << "no streak reset";
  EXPECT_EQ(Game()->CurrentIDLevel(), 2);

  // Replaying a completed level: no second star, but the streaks still count.
  result = driver->PlayLevel(1);
  ASSERT_TRUE(result.ended && result.result == EEndGameStage::WIN) << result.error;
  // The star count stays at 1 because level 1 was already complete, while the win streak goes from
  // 1 to 2.
  EXPECT_FALSE(result.starEarned);
  EXPECT_EQ(Cache()->UserData().StarNumber(), 1);
  EXPECT_EQ(Cache()->UserData().Win_WithOut_Rivive_Number(), 2);
}

TEST_F(GameFlowTest, ACollisionLosesAndResetsTheStreaks) {
  Start();
  // A win first, so that the streaks stand at 1 and a reset to 0 can be seen.
  ASSERT_TRUE(driver->PlayLevel(1).result == EEndGameStage::WIN);
  // Level 5's three turns released 0.05 s apart put their beats into each other.
  const std::vector<double> taps{0.5, 0.55, 0.6};
  app::FlowDriver::LevelResult result = driver->PlayLevel(5, &taps);
  ASSERT_TRUE(result.ended) << result.error;
  EXPECT_EQ(result.result, EEndGameStage::LOSE);
  EXPECT_EQ(Cache()->UserData().Win_WithOut_Rivive_Number(), 0);
  EXPECT_EQ(Cache()->UserData().AchievementWin_World().at(0), 0);
  EXPECT_EQ(Game()->CurrentIDLevel(), 5) << "a loss does not move on";
  EXPECT_TRUE(Active(Game()->uIEndGame.Get()));

  // The lose popup's retry starts the same level again.
  Press(Game()->uIEndGame->btnRetry);
  // The retry button has already started the level, so the driver joins the running one instead of
  // starting another.
  result = driver->PlayStarted();
  ASSERT_TRUE(result.ended) << result.error;
  EXPECT_EQ(result.level, 5);
  EXPECT_EQ(result.result, EEndGameStage::WIN);
}

TEST_F(GameFlowTest, TheRatePromptComesAtLevelFourOnceThenAfterACancelANewDayAndThreeStarts) {
  // Set before the start so that every date stored or compared in this test comes from the fake
  // clock.
  SetToday(3, 3);
  Start();
  StartLevel(4);
  ASSERT_TRUE(Active(Confirm()));
  EXPECT_EQ(ConfirmText(), "Rate us and receive a free gift!");
  vn::Preferences& prefs = vn::Preferences::Instance();
  EXPECT_EQ(prefs.GetInt("USER_OLD", 0), 1);
  // Cancelling stores the day as "03/03"; starts on that same day do not count towards the next
  // prompt.
  Press(Confirm()->btnCancel);
  EXPECT_FALSE(Active(Confirm()));
  EXPECT_EQ(prefs.GetInt("IS_RATE_CANCEL", 0), 1);
  EXPECT_EQ(prefs.GetString("DAY_RATE_CANCEL"), "03/03");

  // The same day counts nothing, a retry of the same level neither.
  StartLevel(5);
  StartLevel(6);
  StartLevel(6);
  EXPECT_EQ(Game()->coutTorate, 0);
  SetToday(3, 4);
  // A new day, but level 6 was also the last one started, so the counter stays at 0.
  StartLevel(6);
  EXPECT_EQ(Game()->coutTorate, 0) << "the same level again";
  // Levels 7 and 8 bring the counter to 1 and 2. Level 9 is the third, which shows the prompt and
  // sets the counter back to 0.
  StartLevel(7);
  StartLevel(8);
  EXPECT_FALSE(Active(Confirm()));
  StartLevel(9);
  EXPECT_TRUE(Active(Confirm())) << "the third start of another level";
  EXPECT_EQ(Game()->coutTorate, 0);

  // RATE opens the store page; coming back grants skin 32 and shows it.
  Press(Confirm()->btnConfirm);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(Cache()->UserData().IsRated());
  EXPECT_EQ(Game()->stageActiveRate, 1);
  // Stands for leaving for the store page and returning. The gift is granted on the resume, while
  // stageActiveRate is still 1 from the press.
  host->scene().BroadcastApplicationPause(true);
  host->scene().BroadcastApplicationPause(false);
  EXPECT_EQ(Game()->stageActiveRate, 0);
  const auto& skins = Cache()->UserData().IdSkinsUnlock();
  EXPECT_NE(std::find(skins.begin(), skins.end(), 32), skins.end());
  EXPECT_FALSE(Active(Game()->uIPopupUnlockSkin.Get()));
  // Covers the 0.15 s delay; the check before it shows that the popup does not open at once.
  driver->Run(0.2);
  EXPECT_TRUE(Active(Game()->uIPopupUnlockSkin.Get())) << "0.15 s after the resume";
}

TEST_F(GameFlowTest, LevelFiveNeedsNoDownloadAndLevelSixLoadsItsWorld) {
  Start();
  driver->Run(2);  // the start-up's catalogue batch is done with
  StartLevel(5);
  EXPECT_FALSE(Active(Game()->loading.Get()));
  Game()->ShowUIMainMenu();
  MCache* cache = Cache();
  // The song is taken from the turns table, so the test follows the data if level 6 gets another
  // one.
  const int music6 = cache->MusicLevelsData().at(6).idMusic;
  ASSERT_TRUE(cache->IsMusicLevelLoaded(music6)) << "the catalogue brought it";
  StartLevel(6);
  EXPECT_FALSE(Active(Game()->loading.Get())) << "packs already in the cache complete at once";
  // Starting level 6 writes this preference even though its packs are already there.
  EXPECT_EQ(vn::Preferences::Instance().GetInt("CURRENT_LEVEL_DOWNLOADED", 0), 10);
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::PLAYING);
  ASSERT_TRUE(Game()->ObjLevel());
  EXPECT_EQ(Game()->ObjLevel()->gameObject()->parent(), Game()->gameObject()) << "built under the controller";
}

TEST_F(GameFlowTest, ReturningToTheMenuRemovesTheLevelAndAPendingStart) {
  Start();
  StartLevel(3);
  ASSERT_TRUE(Game()->ObjLevel());
  Game()->GotoBattleGame();
  // The old level has to go and the requested start has to be dropped too.
  Game()->ShowUIMainMenu();  // inside the 0.2 s before the build
  // Runs well past the 0.2 s, so a start that was not dropped would have built its level by now.
  driver->Run(0.5);
  EXPECT_FALSE(Game()->ObjLevel());
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::PRE);
  EXPECT_TRUE(Active(Game()->uIMainMenu.Get()));
  EXPECT_TRUE(Game()->gameObject()->childCount() == 0 ||
              !Game()->gameObject()->GetComponentInChildren<LevelController>(true));
}

}  // namespace
