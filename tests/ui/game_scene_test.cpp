/*
 * Loads the game scene through app::GameScene::Load and checks both the packaged scene and a
 * series of broken ones. The fixture first removes the controller that the base class made, so the
 * GameController found afterwards is the one from the loaded scene. Tests that pass no store load
 * the packaged scene. The test of broken scenes writes its own Scenes/Game.json into a temp folder
 * and passes a ResourceStore rooted there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "config/m_cache.h"
#include "platform/resources/resource_store.h"
#include "platform/storage/preferences.h"
#include "ui/popups/ui_end_game_controller.h"
#include "ui/popups/ui_popup_confirm_controller.h"
#include "ui/popups/ui_popup_pause_controller.h"
#include "ui/popups/ui_popup_reffil_item_support_controller.h"
#include "ui/popups/ui_popup_support_controller.h"
#include "ui/popups/ui_popup_unlock_skin.h"
#include "ui/popups/ui_popup_waiting_controller.h"
#include "ui/ui_achievement_controller.h"
#include "ui/ui_battle_game_controller.h"
#include "ui/ui_credit_controller.h"
#include "ui/ui_language_controller.h"
#include "ui/ui_main_menu_controller.h"
#include "ui/ui_manager.h"
#include "ui/ui_map_level.h"
#include "ui/ui_setting_controller.h"
#include "ui/ui_shop_controller.h"
#include "ui_fixture.h"

namespace {

namespace fs = std::filesystem;

class GameSceneTest : public vntest::UiTest {
 protected:
  fs::path dir;

  void SetUp() override {
    UiTest::SetUp();
    // The scene brings its own controller.
    scene.DestroyImmediate(controller->gameObject());
    // The object is already destroyed, so the inherited pointer must not dangle through the test
    // and the base TearDown.
    controller = nullptr;
    // The fixture's own address makes the folder name differ from that of any other fixture alive
    // in this process.
    dir = fs::temp_directory_path() / ("vornelle_scene_" + std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::create_directories(dir / "Scenes");
  }
  void TearDown() override {
    UiTest::TearDown();
    fs::remove_all(dir);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // following Load reads it. An earlier Game.json is overwritten.
  void WriteScene(const std::string& json) { std::ofstream(dir / "Scenes" / "Game.json") << json; }
};

// Paths start below the root, so "Canvas/UIShop" carries no leading "Game". A missing object and
// an object without the component both give false.
template <class T>
bool Holds(vn::GameObject* root, const std::string& path) {
  vn::GameObject* object = root->Find(path);
  return object && object->GetComponent<T>();
}

TEST_F(GameSceneTest, ThePackagedSceneHoldsEveryScreenAtThePathsTheControllerIsGiven) {
  std::string error;
  vn::GameObject* game = app::GameScene::Load(scene, &error);
  ASSERT_NE(game, nullptr) << error;
  EXPECT_EQ(game->name, "Game");
  EXPECT_TRUE(Holds<GameController>(game, "GameController"));
  EXPECT_TRUE(Holds<MCache>(game, "MCache"));
  EXPECT_TRUE(Holds<UIEndGameController>(game, "Canvas/UIEndGame"));
  EXPECT_TRUE(Holds<UIBattleGameController>(game, "Canvas/UIBattleGame"));
  EXPECT_TRUE(Holds<UIMainMenuController>(game, "Canvas/UIMainMenu"));
  EXPECT_TRUE(Holds<UIMapLevel>(game, "Canvas/UIMapLevel"));
  EXPECT_TRUE(Holds<UIAchievementController>(game, "Canvas/UIAchievement"));
  EXPECT_TRUE(Holds<UISettingController>(game, "Canvas/UISetting"));
  EXPECT_TRUE(Holds<UIShopController>(game, "Canvas/UIShop"));
  EXPECT_TRUE(Holds<UILanguageController>(game, "Canvas/UILanguage"));
  EXPECT_TRUE(Holds<UICreditController>(game, "Canvas/UICredit"));
  EXPECT_TRUE(Holds<UIPopupConfirmController>(game, "Canvas/UIPopupConfirm"));
  EXPECT_TRUE(Holds<UIPopupReffilItemSupportController>(game, "Canvas/UIPopupReffilItemSupport"));
  EXPECT_TRUE(Holds<UIPopupWaitingController>(game, "Canvas/UIWaiting"));
  EXPECT_TRUE(Holds<UIPopupPauseController>(game, "Canvas/UIPopupPause"));
  EXPECT_TRUE(Holds<UIPopupSupportController>(game, "Canvas/UIPopupSupport"));
  EXPECT_TRUE(Holds<UIPopupUnlockSkin>(game, "Canvas/UIPopupUnlockSkin"));
  for (const char* overlay : {"Canvas/Loading", "Canvas/trsLogo", "Canvas/trsLoading"})
    EXPECT_NE(game->Find(overlay), nullptr) << overlay;
  // At start only the menu and the start-up layers are up, with the percent text over them.
  EXPECT_TRUE(game->Find("Canvas/Loading")->activeSelf());
  // This is stricter than activeSelf: Panel and Loading above the text must be active too.
  EXPECT_TRUE(game->Find("Canvas/Loading/Panel/txtPercentPro")->activeInHierarchy());
  EXPECT_FALSE(game->Find("Canvas/UIBattleGame")->activeSelf());
  EXPECT_FALSE(game->Find("Canvas/UIWaiting")->activeSelf());
  ASSERT_NE(UIManager::Instance(), nullptr);
  // The canvas is a field that the scene sets by path, so this shows the path was resolved to the
  // object of this very scene.
  EXPECT_EQ(UIManager::Instance()->rectCanvas->gameObject(), game->Find("Canvas"));
}

TEST_F(GameSceneTest, TheShopReselectsTheSavedSkinOnlyWhenItIsOwned) {
  std::string error;
  ASSERT_NE(app::GameScene::Load(scene, &error), nullptr) << error;
  auto* shop = scene.FindObjectOfType<UIShopController>(true);
  GameController* game = GameController::Instance();
  MCache* cache = MCache::Instance();
  ASSERT_TRUE(shop && game && cache);
  // Skin 5 becomes the single owned one, which makes the 7 saved further down a skin that is not
  // owned.
  cache->userData.IdSkinsUnlock() = {5};
  vn::Preferences::Instance().SetInt("ID_SKIN_SELECTED", 5);
  shop->OnCustomStart_v2();
  EXPECT_EQ(game->CurrentIdBall(), 5);
  vn::Preferences::Instance().SetInt("ID_SKIN_SELECTED", 7);
  // The current skin is still 5 here, so reading 1 afterwards proves the fallback is applied and
  // the old choice is not merely kept.
  shop->SpawnItemFromData();
  EXPECT_EQ(game->CurrentIdBall(), 1) << "a skin not owned falls back to the default one";
}

TEST_F(GameSceneTest, BrokenScenesAreRefusedNamingThePathAndAddNothing) {
  vn::ResourceStore store(dir.string());
  struct Case {
    std::string json;
    // A fragment that the error text must contain; it also labels the case when a check fails.
    std::string mustName;
  };
  // In order: an unknown component type, a reference to a missing object, a reference to an object
  // without the wanted component, an unknown popup name, and JSON cut short. The misspelt names
  // are deliberate.
  const Case cases[] = {
      {R"({"name": "Game", "children": [{"name": "Canvas", "children": [
           {"name": "Menu", "components": [{"type": "UIMainMenuControler"}]}]}]})",
       "UIMainMenuControler' at 'Canvas/Menu'"},
      {R"({"name": "Game", "children": [{"name": "UIManager", "components": [
           {"type": "UIManager", "fields": {"rectCanvas": "Canvas/Missing"}}]}]})",
       "Canvas/Missing"},
      {R"({"name": "Game", "children": [{"name": "Menu", "components": [
           {"type": "UIMainMenuController", "fields": {"btnPlay": "Menu"}}]}]})",
       "no component of the wanted type at 'Menu'"},
      {R"({"name": "Game", "children": [{"name": "btnPause", "components": [
           {"type": "ButtonShowPopup", "fields": {"popup": "PASUE"}}]}]})",
       "unknown popup 'PASUE'"},
      {R"({"name": "Game", )", "not valid JSON"},
  };
  for (const Case& c : cases) {
    WriteScene(c.json);
    // Each case reuses the same path, so a cached copy of the previous JSON must not answer for
    // the new one.
    store.ClearCache();
    std::string error;
    EXPECT_EQ(app::GameScene::Load(scene, &error, &store), nullptr) << c.mustName;
    EXPECT_NE(error.find(c.mustName), std::string::npos) << error;
    // The fixture left the scene without roots, so anything found here was left behind by the
    // refused load.
    EXPECT_TRUE(scene.roots().empty()) << c.mustName;
  }
  // One last case: the file does not exist at all, and the error must still name its path below
  // the store's root.
  fs::remove(dir / "Scenes" / "Game.json");
  std::string error;
  EXPECT_EQ(app::GameScene::Load(scene, &error, &store), nullptr);
  EXPECT_NE(error.find("Scenes/Game.json"), std::string::npos) << error;
}

}  // namespace
