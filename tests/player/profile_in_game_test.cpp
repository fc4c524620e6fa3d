// The profile in the whole game scene, driven headless: what a player sees after quitting and starting again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/flow_driver.h"
#include "app/player_folder.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "platform/backend/game_host.h"
#include "platform/backend/headless_backend.h"
#include "platform/services/i_realtime_database.h"
#include "platform/storage/settings.h"
#include "platform/ui/text.h"
#include "player/user_data.h"
#include "player/user_profile.h"
#include "player/user_profile_manager.h"
#include "services/google_play_game_manager.h"
#include "ui/ui_main_menu_controller.h"

namespace {

// One run of the game, from loading the scene to quitting it.
struct GameRun {
  vn::HeadlessBackend backend;
  vn::GameHost host{backend};
  app::FlowDriver driver{host};

  void Start() {
    std::string error;
    ASSERT_TRUE(driver.StartGame(30, &error)) << error;
  }
  /// As the window's close: the quit goes to every object, then the scene is gone.
  void Quit() {
    host.RequestQuit();
    host.Step(1.0 / 60.0, false);
  }
  /// Frames until `done` holds: the database answers from its own thread, on the wall clock, so a loaded
  /// machine may need many frames; gives up after 30 s.
  template <class Done>
  void RunUntil(Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      driver.Run(1.0 / 60.0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::string MenuStars() {
    GameController* game = GameController::Instance();
    UIMainMenuController* menu = game ? game->uIMainMenu.Get() : nullptr;
    vn::ui::Text* text = menu ? menu->txtStar.Get() : nullptr;
    return text ? text->text : "?";
  }
  static bool Completed(int level) {
    const auto& done = MCache::Instance()->UserData().IdLevelsComplete();
    return std::find(done.begin(), done.end(), level) != done.end();
  }
};

class ProfileInGameTest : public ::testing::Test {
 protected:
  app::PlayerFolder folder;  // kept over every run of a test: the same player's device
  void TearDown() override { vn::Settings::Instance().ClearOverrides(); }
};

TEST_F(ProfileInGameTest, AWinSurvivesQuittingAndStartingAgainFromTheFileAndFromTheCloud) {
  ASSERT_TRUE(folder.Ok());
  {
    GameRun run;
    run.Start();
    const app::FlowDriver::LevelResult result = run.driver.PlayLevel(1);
    ASSERT_TRUE(result.ended && result.result == EEndGameStage::WIN) << result.error;
    ASSERT_TRUE(result.starEarned);
    run.Quit();
  }
  {
    vn::Settings::Instance().SetOverride("LOCAL_GAME_SERVICES_SIGN_IN", "false");  // the file alone
    GameRun run;
    run.Start();
    EXPECT_EQ(MCache::Instance()->UserData().StarNumber(), 1);
    EXPECT_TRUE(GameRun::Completed(1));
    EXPECT_EQ(run.MenuStars(), "1");
    run.Quit();
  }
  {
    // The phone lost its file; the signed-in player's cloud record brings the win back.
    vn::Settings::Instance().ClearOverrides();
    std::filesystem::remove(folder.Path() + "/UserProfile.data");
    GameRun run;
    run.Start();
    run.driver.Run(1.0);
    EXPECT_EQ(MCache::Instance()->UserData().StarNumber(), 1);
    EXPECT_TRUE(GameRun::Completed(1));
    EXPECT_EQ(run.MenuStars(), "1");
  }
}

TEST_F(ProfileInGameTest, ACloudRecordReachesTheMainMenuAFifthOfASecondAfterItWasLoaded) {
  ASSERT_TRUE(folder.Ok());
  GameRun run;
  run.Start();
  run.driver.Run(1.0);  // the start-up's own sync is through
  UserProfileManager* profiles = UserProfileManager::Instance();
  GooglePlayGameManager* games = GooglePlayGameManager::Instance();
  ASSERT_TRUE(profiles && profiles->reference && games && games->isAuthenticated);
  UserProfile cloud;
  cloud.TotalStar = 30;
  for (int level = 1; level <= 30; ++level) cloud.LevelsCompleteId.push_back(std::to_string(level));
  bool stored = false;
  profiles->reference->Update({{"/up/" + games->userID, {{"data", cloud.ToJson()}}}},
                              [&](bool ok, const std::string&) { stored = ok; });
  run.RunUntil([&] { return stored; });
  ASSERT_TRUE(stored);

  profiles->SyncUserProfile(true);  // as the return to the foreground does
  run.RunUntil([] { return MCache::Instance()->UserData().StarNumber() == 30; });
  ASSERT_EQ(MCache::Instance()->UserData().StarNumber(), 30);
  EXPECT_EQ(run.MenuStars(), "0") << "the screens are refreshed 0.2 s after the load, not at once";
  run.driver.Run(0.25);
  EXPECT_EQ(run.MenuStars(), "30");
  EXPECT_TRUE(GameRun::Completed(30));
}

}  // namespace
