// The menus driven as a player does: pointer presses, drags and releases reach the game through the event
// system in a headless window of 540 x 960 (the canvas at half scale). Each test is a first start in a
// fresh player folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/flow_driver.h"
#include "app/player_folder.h"
#include "app/pointer_script.h"
#include "app/scripted_backend.h"
#include "config/item_shop_row.h"
#include "config/localizations_data_manager.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "gameplay/auto_rotate.h"
#include "gameplay/ball_base.h"
#include "gameplay/ball_item_view.h"
#include "gameplay/ball_controller.h"
#include "gameplay/level_controller.h"
#include "platform/backend/game_host.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/preferences.h"
#include "platform/storage/settings.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/text.h"
#include "ui/achievenment_item_controller.h"
#include "ui/level_item.h"
#include "ui/world_controller.h"
#include "ui/popups/ui_popup_confirm_controller.h"
#include "ui/popups/ui_popup_unlock_skin.h"
#include "ui/skin_item_controller.h"
#include "ui/swipe.h"
#include "ui/ui_achievement_controller.h"
#include "ui/ui_battle_game_controller.h"
#include "ui/ui_main_menu_controller.h"
#include "ui/ui_map_level.h"
#include "ui/ui_shop_controller.h"

namespace {

// Fixture whose game can be shut down and booted again within one test. Both steps leave the
// player folder alone, which is how saved data is checked across a restart.
class MenusFlowTest : public ::testing::Test {
 protected:
  app::PlayerFolder folder;
  std::unique_ptr<app::ScriptedBackend> backend;
  std::unique_ptr<vn::GameHost> host;
  std::unique_ptr<app::FlowDriver> driver;
  std::unique_ptr<app::PointerScript> finger;

  void SetUp() override {
    ASSERT_TRUE(folder.Ok());
    Boot();
  }
  // Shutdown has to come first, so that the game is gone before the setting overrides it may read
  // are cleared.
  void TearDown() override {
    Shutdown();
    vn::Settings::Instance().ClearOverrides();
  }
  // Takes the objects down in the reverse order of Boot: the finger and the driver were built on
  // the host, and the host on the backend. Reset pointers are null, so a second call does no harm.
  void Shutdown() {
    finger.reset();
    driver.reset();
    host.reset();
    backend.reset();
  }
  // A start of the game in the same player folder: the scene from nothing to its main menu, and the
  // 0.5 s focus of the map on the current level's world.
  void Boot() {
    backend = std::make_unique<app::ScriptedBackend>();
    host = std::make_unique<vn::GameHost>(*backend);
    driver = std::make_unique<app::FlowDriver>(*host);
    // The finger needs both objects: it queues its pointer events in the backend and steps the
    // host so that they are delivered.
    finger = std::make_unique<app::PointerScript>(*host, *backend);
    std::string error;
    ASSERT_TRUE(driver->StartGame(30, &error)) << error;
    // Longer than the 0.5 s focus, so a test finds the map at rest on its world.
    driver->Run(1.5);
  }

  GameController* Game() { return GameController::Instance(); }
  MCache* Cache() { return MCache::Instance(); }
  UIMainMenuController* Menu() { return Game()->uIMainMenu.Get(); }
  swipe* Pager() { return Menu()->swipeController.Get(); }
  // Position of the world strip from 0 to 1. The 20 worlds are spread evenly, so world index w
  // rests at w / 19.
  float Strip() { return Pager()->scrollbar->Value(); }
  bool Active(const vn::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
  template <class T>
  bool Shown(const vn::Ref<T>& c) {
    return c.Get() && c->gameObject()->activeInHierarchy();
  }
  // A GameObject is asked directly, as it has no owner to go through. Being no template, this
  // overload is preferred to the one above for such a ref.
  bool Shown(const vn::Ref<vn::GameObject>& o) { return o.Get() && o->activeInHierarchy(); }
  // Gives an empty string when the popup is absent, hidden or without a text. Comparing the result
  // with a message therefore also proves that the popup is showing.
  std::string ConfirmText() {
    UIPopupConfirmController* popup = Game()->uIPopupConfirm.Get();
    return popup && Active(popup) && popup->txtContent ? popup->txtContent->text : std::string();
  }
  template <class T>
  void Click(const vn::Ref<T>& c) {
    // A hidden target is refused here by name, which is easier to read than a later check failing
    // because the click hit something else. The ASSERT leaves the helper, not the test.
    ASSERT_TRUE(c.Get());
    ASSERT_TRUE(c->gameObject()->activeInHierarchy()) << c->gameObject()->name << " is not shown";
    finger->Click(*c->gameObject());
  }
  void Click(const vn::Component* c) {
    ASSERT_TRUE(c && c->gameObject()->activeInHierarchy());
    finger->Click(*c->gameObject());
  }
  // A point on the world strip at the height of the cards' titles, where no level item is.
  vn::Vec2 OnStrip(float x) {
    auto* area = Menu()->scrollLevel->gameObject()->GetComponent<vn::ui::RectTransform>();
    // Called for its side effect and not for its result. The bounds read on the next line would
    // otherwise be those of an older layout.
    app::PointerScript::CenterOf(*area->gameObject());  // lays the canvas out
    return {x, area->ScreenBounds().y + 80};
  }
  // A horizontal drag over the world strip.
  void DragStrip(float fromX, float toX, int moves = 6) {
    finger->Drag(OnStrip(fromX), OnStrip(toX), moves);
    driver->Run(0.4);  // the 0.1 s page, then the 0.15 s window
  }
  // Items are looked up by level number, starting at 1. An unknown number makes at() throw, which
  // fails the test at this spot.
  LevelItem* Item(int level) { return Cache()->LevelsUI().at(level); }
  SkinItemController* Tile(int skin) { return Cache()->SkinItemsUI().at(skin); }
  std::string Status() { return Game()->uIShop->txtStage->text; }
  bool Owns(int skin) {
    const auto& skins = Cache()->UserData().IdSkinsUnlock();
    return std::find(skins.begin(), skins.end(), skin) != skins.end();
  }
  // The picture a skin's beat template shows.
  std::shared_ptr<vn::Sprite> SkinPicture(int skin) {
    // The template of a skin is the reference for what the game should show. The helpers below
    // compare sprite handles with it, so an equal-looking copy would not pass.
    BallBase* ball = Cache()->PlayerBalls().at(skin);
    return ball->GetComponentInChildren<vn::SpriteRenderer>(true)->sprite;
  }
  std::shared_ptr<vn::Sprite> BeatPicture(const BallController& beat) {
    // Reads the renderer that the beat wears now, which can differ from its template until the
    // beat is re-skinned.
    return beat.trsAv->GetComponent<vn::SpriteRenderer>()->sprite;
  }
  // Whether both rotating previews of the home screen are on screen and show this skin.
  void ExpectPreviewsShow(int skin) {
    for (const auto& preview : {Game()->autoRotate_1, Game()->autoRotate_2}) {
      ASSERT_TRUE(Shown(preview));
      // The preview itself turns; its first child carries the skin picture.
      vn::GameObject* icon = preview->gameObject()->GetChild(0);
      EXPECT_EQ(icon->GetComponent<vn::ui::Image>()->sprite, SkinPicture(skin)) << preview->gameObject()->name;
      app::PointerScript::CenterOf(*icon);  // lays the canvas out
      const vn::Rect screen = Menu()->GetComponent<vn::ui::RectTransform>()->ScreenBounds();
      const vn::Rect shown = icon->GetComponent<vn::ui::RectTransform>()->ScreenBounds();
      // Lying inside the screen is not enough, because a picture of no size would pass. It must
      // also be wider than a twentieth of the screen, which is 27 pixels for a width of 540.
      EXPECT_TRUE(shown.x >= screen.x && shown.y >= screen.y && shown.xMax() <= screen.xMax() &&
                  shown.yMax() <= screen.yMax() && shown.width > 0.05f * screen.width)
          << preview->gameObject()->name << " is not within the screen";
    }
  }
  // The picture every item of the next-beat board lights up with.
  void ExpectBoardShows(int skin) {
    const auto& items = Game()->uIBattleGame->ballItems;
    // Without this check an empty board would pass, since the loop would compare nothing.
    ASSERT_FALSE(items.empty());
    for (const auto& item : items)
      EXPECT_EQ(item->imgBeatOn->GetComponent<vn::ui::Image>()->sprite, SkinPicture(skin));
  }
  // Back on the home screen with the map on the world of `level` (the 0.5 s focus of a return).
  void HomeOnLevel(int level) {
    // The level is set before the menu comes up, because the map focuses on the world of the
    // current level.
    Game()->SetCurrentIDLevel(level);
    Game()->ShowUIMainMenu();
    // Switching the menu off and on makes it go through its enabling again, which starts the focus
    // even if the menu was already showing.
    Menu()->gameObject()->SetActive(false);
    Menu()->gameObject()->SetActive(true);
    driver->Run(1.5);
  }
};

TEST_F(MenusFlowTest, ANewPlayersMapOpensOnTheLastWorldAndDragsPageItOneWorldAtATime) {
  // Every level is open from the first start and the start level is the greatest one: level 200.
  ASSERT_EQ(Game()->CurrentIDLevel(), 200);
  // World indexes start at 0 and each world holds ten levels: level 200 gives (200 - 1) / 10 = 19,
  // and level 55 gives 5.
  EXPECT_EQ(Game()->CurrentWorld(), 19);
  EXPECT_NEAR(Strip(), 1.0f, 0.01f);
  EXPECT_FALSE(Shown(Menu()->btnNext));
  EXPECT_TRUE(Shown(Menu()->btnBack));
  EXPECT_EQ(Item(200)->eStage, EStageLevelItem::UNLOCK);
  EXPECT_TRUE(Shown(Item(200)->imgBGOuline)) << "the current level is selected";

  // Finger moving right shows the worlds on the left, one per drag, down to world 1.
  for (int world = 18; world >= 0; --world) {
    DragStrip(100, 400);
    ASSERT_EQ(Game()->CurrentWorld(), world);
    // The tolerance of 0.01 is well below the distance of two pages, 1 / 19 or about 0.053, so a
    // strip resting on a neighbouring world cannot pass.
    EXPECT_NEAR(Strip(), world / 19.0f, 0.01f) << "the strip settles on the page";
  }
  EXPECT_FALSE(Shown(Menu()->btnBack));
  DragStrip(100, 400);
  EXPECT_EQ(Game()->CurrentWorld(), 0) << "no world before the first";

  // Next pages by MoveTo, up to world 20 where it disappears.
  for (int world = 1; world <= 19; ++world) {
    Click(Menu()->btnNext);
    driver->Run(0.3);
    ASSERT_EQ(Game()->CurrentWorld(), world);
  }
  EXPECT_NEAR(Strip(), 1.0f, 0.01f);
  EXPECT_FALSE(Shown(Menu()->btnNext));
  // The Next button is hidden on the last world, so the step is asked of the pager itself, which
  // must refuse to go past index 19.
  Pager()->MoveTo(swipe::EDir::RIGHT);
  driver->Run(0.3);
  EXPECT_EQ(Game()->CurrentWorld(), 19);
  Click(Menu()->btnBack);
  driver->Run(0.3);
  EXPECT_EQ(Game()->CurrentWorld(), 18);
}

TEST_F(MenusFlowTest, AOnePixelDragPagesAStillPressDoesNotAndALongDragMovesOneWorld) {
  // A world in the middle of the map, so that a drag can page either way without meeting an end.
  HomeOnLevel(55);
  ASSERT_EQ(Game()->CurrentWorld(), 5);
  const vn::Vec2 at = OnStrip(300);

  // Pressed and released at the same point, with no move in between, so there is no direction to
  // page in.
  finger->Press(at);
  finger->Release(at);
  driver->Run(0.4);
  EXPECT_EQ(Game()->CurrentWorld(), 5) << "a press and release without movement";

  DragStrip(300, 299, 1);
  EXPECT_EQ(Game()->CurrentWorld(), 6) << "one pixel to the left";
  DragStrip(300, 301, 1);
  EXPECT_EQ(Game()->CurrentWorld(), 5) << "one pixel to the right";
  // Repeats the same pixel as a touch. Finger and mouse could have different drag thresholds, and
  // neither may swallow a single pixel.
  finger->touch = true;
  DragStrip(300, 299, 1);
  EXPECT_EQ(Game()->CurrentWorld(), 6) << "a finger on a touch screen, one pixel";
  DragStrip(300, 301, 1);
  finger->touch = false;
  // The two touch drags cancel each other out. The long drag below counts on starting from world
  // 5.
  ASSERT_EQ(Game()->CurrentWorld(), 5);

  // More than two pages of 1080 under the finger before the release.
  DragStrip(1000, -1500, 12);
  EXPECT_EQ(Game()->CurrentWorld(), 6);
  EXPECT_NEAR(Strip(), 6 / 19.0f, 0.01f);

  // A vertical drag over the strip moves the page around it, never the worlds.
  const vn::Vec2 top = app::PointerScript::CenterOf(*Menu()->scrollLevel->gameObject());
  // Moves 250 pixels upwards and 20 sideways. One sideways pixel is enough to page in a horizontal
  // drag, so this shows that the main direction decides who gets the drag.
  finger->Drag({top.x + 20, top.y + 100}, {top.x, top.y - 150});
  driver->Run(0.4);
  EXPECT_EQ(Game()->CurrentWorld(), 6);
  EXPECT_GT(Menu()->scrollMain->content->AnchoredPosition().y, 100) << "the menu page went up";
}

TEST_F(MenusFlowTest, AnUpwardDragMovesTheMenuPageToItsEndThenTheLevelAreaTakesTheRest) {
  vn::ui::ScrollRect* page = Menu()->scrollMain.Get();
  vn::ui::ScrollRect* levels = Menu()->scrollLevel.Get();
  // Starts 300 pixels lower than the usual point, to leave room for a long way up.
  const vn::Vec2 from = OnStrip(540) + vn::Vec2{0, 300};
  // 900 pixels are 1800 canvas units, far more than the 500 the page can scroll. What the page
  // cannot use is passed on to the level area within the same drag.
  finger->Drag(from, from + vn::Vec2{0, -900}, 12);
  // Lets the scrolling come to rest, as the positions are then checked to half a unit.
  driver->Run(2);
  EXPECT_NEAR(page->content->AnchoredPosition().y, 500, 0.5f) << "the page stops at its end";
  EXPECT_GT(levels->content->AnchoredPosition().y, 40) << "the rest of the same drag moved the level area";
  EXPECT_TRUE(Shown(Menu()->btnShowMain));
  EXPECT_FALSE(Shown(Menu()->imgBGTop));
  EXPECT_EQ(Game()->CurrentWorld(), 19) << "no paging";

  Click(Menu()->btnShowMain);
  driver->Run(0.5);
  EXPECT_NEAR(page->content->AnchoredPosition().y, 0, 0.5f) << "back to the top of the page";
  EXPECT_FALSE(Shown(Menu()->btnShowMain));
  EXPECT_TRUE(Shown(Menu()->imgBGTop));
}

TEST_F(MenusFlowTest, ALockedLevelSaysSoAndAnOpenOneStartsFromTheMapOrTheList) {
  HomeOnLevel(2);
  ASSERT_EQ(Game()->CurrentWorld(), 0);
  // A reference to the player's own list, so the erase below locks level 3 in the running game.
  // Erase after remove also takes out repeated entries, one of which would keep the level open.
  auto& unlocked = Cache()->UserData().IdLevelsUnlocked();
  unlocked.erase(std::remove(unlocked.begin(), unlocked.end(), 3), unlocked.end());
  // The item does not follow the list by itself. It reads the list again when it is told to
  // update.
  Item(3)->UpdateLevel();
  EXPECT_EQ(Item(3)->eStage, EStageLevelItem::LOCK);
  EXPECT_TRUE(Shown(Item(3)->imgLock));
  EXPECT_FALSE(Shown(Item(3)->imgIConLevel));
  Cache()->UserData().IdLevelsComplete().push_back(5);
  Item(5)->UpdateLevel();
  EXPECT_EQ(Item(5)->eStage, EStageLevelItem::COMPLETE);
  EXPECT_TRUE(Shown(Item(5)->imgStar));
  EXPECT_TRUE(Shown(Item(5)->imgIConLevel));
  EXPECT_FALSE(Shown(Item(6)->imgStar));
  // The tenth level of a world hangs under a parent of its own, while levels such as 9 sit in the
  // common group.
  EXPECT_EQ(Item(10)->gameObject()->parent(), Cache()->WorldUI().at(0)->trsBottom.Get()) << "the special tenth";
  EXPECT_EQ(Item(9)->gameObject()->parent(), Cache()->WorldUI().at(0)->trsLevelGroup.Get());

  Click(Item(3));
  EXPECT_EQ(ConfirmText(), "The level is not unlock");
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::PRE);
  // Closes the notice, which would otherwise lie over the map and take the click on level 4.
  Click(Game()->uIPopupConfirm->btnConfirm);

  Click(Item(4));
  EXPECT_EQ(Game()->CurrentIDLevel(), 4);
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::PLAYING);
  driver->DismissPrompt();
  driver->Run(0.3);
  ASSERT_TRUE(Game()->ObjLevel());
  const std::string& built = Game()->ObjLevel()->gameObject()->name;
  // Searching backwards from position 0 tests whether the name begins with the template's name. A
  // copy may carry something after it.
  EXPECT_EQ(built.rfind(Cache()->Levels().at(4)->gameObject()->name, 0), 0u) << built << " is level 4's copy";
  // Asks for the item's own switch, because the map around it is hidden during play and
  // activeInHierarchy would be false for both items.
  EXPECT_TRUE(Item(4)->imgBGOuline->activeSelf());
  EXPECT_FALSE(Item(2)->imgBGOuline->activeSelf()) << "one outline at a time";

  // The plain list: its LEVEL button on the home screen, a row per level, back home.
  Game()->ShowUIMainMenu();
  driver->Run(0.1);
  vn::GameObject* levels = Menu()->gameObject()->Find("MainScroll/MainContent/btnMapLevel");
  ASSERT_TRUE(levels);
  finger->Click(*levels);
  driver->Run(0.1);
  UIMapLevel* list = Game()->uIMapLevel.Get();
  ASSERT_TRUE(Active(list));
  EXPECT_FALSE(Active(Menu()));
  vn::GameObject* rows = list->trsContent.Get();
  ASSERT_EQ(rows->childCount(), Cache()->Levels().size() + 1) << "a row per level and the hidden template";
  // Its labels follow the language.
  vn::ui::Text* more = list->gameObject()->Find("btnMoreLevels/Label")->GetComponent<vn::ui::Text>();
  EXPECT_EQ(more->text, "MORE LEVELS");
  // The list is open while the language changes, so its labels must be rewritten in place and not
  // just when the screen is next shown.
  LocalizationsDataManager::Instance()->SetLanguage(ELanguage::JAPAN);
  EXPECT_EQ(more->text, "その他のレベル");
  EXPECT_EQ(list->gameObject()->Find("Title")->GetComponent<vn::ui::Text>()->text, "レベル");
  LocalizationsDataManager::Instance()->SetLanguage(ELanguage::US);
  // Child 0 is the hidden template, so the row at index n belongs to level n and this click starts
  // level 2.
  finger->Click(*rows->GetChild(2));
  EXPECT_EQ(Game()->CurrentIDLevel(), 2);
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::PLAYING);
}

TEST_F(MenusFlowTest, AStarSkinTellsTheStarsMissingAndUnlocksWithoutSpendingThem) {
  Click(Menu()->btnShop);
  ASSERT_TRUE(Active(Game()->uIShop.Get()));
  // Checked by count, since Tile(10) would throw for a skin without a tile.
  EXPECT_EQ(Cache()->SkinItemsUI().count(10), 0u) << "no tile for the auto beats";
  const auto& row = Tile(4)->itemShop;
  ASSERT_EQ(row->PIRCE, 5);

  struct Case {
    int stars;
    const char* status;
  };
  // The status shows the price less the stars owned: 5 - 0 = 5 and 5 - 3 = 2. The stars are set
  // before the click because the click works the line out.
  for (const Case& c : {Case{0, "Get more 5"}, Case{3, "Get more 2"}}) {
    Cache()->UserData().SetStarNumber(c.stars);
    Click(Tile(4));
    EXPECT_EQ(Status(), c.status);
    EXPECT_TRUE(Shown(Game()->uIShop->imgStar));
    EXPECT_FALSE(Owns(4));
    EXPECT_EQ(Game()->CurrentIdBall(), 1) << "a locked skin is never equipped";
  }
  // The status line takes the first case that applies: video, achievement, stars, daily reward.
  Cache()->UserData().SetStarNumber(0);
  // A reference to the row the tile itself uses, so each change below shows at the next click.
  ItemShopRow& five = *Tile(5)->itemShop;
  struct Row {
    bool ads;
    int achievement, price, daily;
    const char* status;
  };
  // Each row drops the case that won before it. With ads set, the video wins over achievement and
  // price; without it achievement 2 wins; at -1 there is no achievement and the 10 missing stars
  // show; at price 0 the daily reward is left.
  for (const Row& r : {Row{true, 2, 10, 0, "Watch Ads to Unlock !"}, Row{false, 2, 10, 0, "ACHIEVEMENT Collect 30 stars"},
                       Row{false, -1, 10, 3, "Get more 10"}, Row{false, -1, 0, 3, "DAILY REWARD 3"}}) {
    five.ADS = r.ads;
    five.ID_ARCHIEVEMENT = r.achievement;
    five.PIRCE = r.price;
    five.INDEX_DAILYREWARD = r.daily;
    Click(Tile(5));
    EXPECT_EQ(Status(), r.status);
    EXPECT_EQ(Shown(Game()->uIShop->imgAds), r.ads);
    EXPECT_EQ(Game()->uIShop->btnWatchAds->IsInteractable(), r.ads) << "the action button works for a video skin only";
  }
  // Leaves row 5 as a plain 10-star skin, so the edits do not reach into the steps below.
  five.ADS = false;
  five.PIRCE = 10;
  five.INDEX_DAILYREWARD = 0;
  // Calls the tile's handler without a pointer press, so this check does not depend on where the
  // tile lies in the list.
  Tile(32)->OnClickBtnSelect();
  EXPECT_EQ(Status(), "Rate us and receive a free gift!");

  // A video skin: the ad fails in this build and the skin stays locked.
  Click(Tile(6));
  EXPECT_EQ(Status(), "Watch Ads to Unlock !");
  // The answer to the request does not come within the click itself. The overlay can be seen at
  // once, and 0.05 s later the failure has replaced it.
  Click(Game()->uIShop->btnWatchAds);
  EXPECT_TRUE(Shown(Game()->uIWaiting)) << "while the ad is asked for";
  driver->Run(0.05);
  EXPECT_EQ(ConfirmText(), "The watch ads is FAIL");
  EXPECT_FALSE(Shown(Game()->uIWaiting)) << "the ad's answer takes the waiting overlay away";
  EXPECT_FALSE(Owns(6));
  Click(Game()->uIPopupConfirm->btnConfirm);

  // Exactly the price: 5 stars reach the threshold of 5, so the comparison includes equality.
  Cache()->UserData().SetStarNumber(5);
  Click(Tile(4));
  EXPECT_TRUE(Owns(4));
  EXPECT_EQ(Cache()->UserData().StarNumber(), 5) << "stars are a threshold, not a price";
  UIPopupUnlockSkin* popup = Game()->uIPopupUnlockSkin.Get();
  ASSERT_TRUE(Active(popup));
  EXPECT_EQ(popup->itemShop->ID, 4);
  Click(popup->btnLater);
  EXPECT_EQ(Game()->CurrentIdBall(), 1) << "later keeps the equipped skin";
  // Declining returns the preview to skin 1, so the shop does not go on showing a skin that is not
  // worn.
  EXPECT_EQ(Game()->uIShop->itemShop->ID, 1) << "and previews it again";
}

TEST_F(MenusFlowTest, AnEquippedSkinDressesTheNextLevelAndSurvivesARestart) {
  ExpectPreviewsShow(1);
  // The previews turn while the skin picture in them stays upright.
  AutoRotate* preview = Game()->autoRotate_1.Get();
  const float angle = preview->x;
  driver->Run(0.5);
  // The preview turns by -50 degrees a second, so half a second gives -25. The tolerance of one
  // degree allows for the run ending on a whole frame.
  EXPECT_NEAR(preview->x - angle, -25.0f, 1.0f);
  // The picture is a child of the turning object, so it has to be turned back by the same angle in
  // each frame to stay at 0.
  EXPECT_NEAR(preview->gameObject()->GetChild(0)->transform.Rotation().EulerAngles().z, 0.0f, 1e-3f);

  Click(Menu()->btnShop);
  Click(Tile(3));
  EXPECT_EQ(Game()->CurrentIdBall(), 3);
  // The choice is stored at the click and not when the shop closes. The restart below reads it
  // from there.
  EXPECT_EQ(vn::Preferences::Instance().GetInt("ID_SKIN_SELECTED", 0), 3);
  Click(Game()->uIShop->btnBackToMain);
  ASSERT_TRUE(Active(Menu()));
  ExpectPreviewsShow(3);

  Click(Menu()->btnPlay);
  driver->Run(0.3);
  driver->DismissPrompt();
  ASSERT_TRUE(Game()->ObjLevel());
  // Releases the beats by the call itself, as this test is about their look and not about the tap.
  Game()->TouchInScreenToSpawnNextBall();
  driver->Run(0.1);
  ASSERT_FALSE(Game()->ObjLevel()->ballsActive.empty());
  for (const auto& beat : Game()->ObjLevel()->ballsActive) EXPECT_EQ(BeatPicture(*beat), SkinPicture(3));
  ExpectBoardShows(3);

  Game()->ShowUIMainMenu();
  // The whole game is torn down and built again over the same player folder, so what is found
  // afterwards can only have come from saved data.
  Shutdown();
  Boot();
  EXPECT_EQ(Game()->CurrentIdBall(), 3);
  ExpectPreviewsShow(3);
  EXPECT_EQ(Game()->uIShop->itemShop->ID, 3) << "the shop re-selects the saved skin";
}

TEST_F(MenusFlowTest, ClosingTheShopOverARunningLevelReSkinsItsLiveBeats) {
  Game()->SetCurrentIDLevel(1);
  Click(Menu()->btnPlay);
  driver->Run(0.3);
  driver->DismissPrompt();
  Game()->TouchInScreenToSpawnNextBall();
  driver->Run(0.1);
  // This pointer is kept across the visit to the shop. That works because the level is not
  // rebuilt: the same beats must change their picture.
  LevelController* level = Game()->ObjLevel();
  ASSERT_TRUE(level && !level->ballsActive.empty());
  // Confirms the old skin first. Otherwise the later check could pass on beats that had worn skin
  // 2 from the start.
  for (const auto& beat : level->ballsActive) ASSERT_EQ(BeatPicture(*beat), SkinPicture(1));
  ExpectBoardShows(1);

  Click(Game()->uIBattleGame->btnShop);
  ASSERT_TRUE(Active(Game()->uIShop.Get()));
  Click(Tile(2));
  Click(Game()->uIShop->btnBackToMain);
  EXPECT_FALSE(Active(Game()->uIShop.Get()));
  EXPECT_EQ(Game()->CurrentGameStage(), EGameStage::PLAYING) << "back to the level, not home";
  for (const auto& beat : level->ballsActive) EXPECT_EQ(BeatPicture(*beat), SkinPicture(2));
  ExpectBoardShows(2);
}

TEST_F(MenusFlowTest, AnAchievementReachingItsGoalIsClaimedOnceAndGivesItsSkin) {
  UserData& player = Cache()->UserData();
  player.SetStarNumber(3);
  Click(Menu()->btnAchievement);
  ASSERT_TRUE(Active(Game()->uIAchievement.Get()));
  AchievenmentItemController* stars10 = Cache()->AchievementUI().at(1);  // 10 stars, skin 15
  AchievenmentItemController* world1 = Cache()->AchievementUI().at(7);   // 3 wins in a row in world 1
  // 3 of the 10 stars needed are 30 percent.
  EXPECT_EQ(stars10->txtNumber->text, "30%");
  EXPECT_TRUE(Shown(stars10->btnAction));
  EXPECT_EQ(world1->txtNumber->text, "0%");
  EXPECT_FALSE(Owns(15));

  // 12 stars are past the goal of 10. The item picks this up when the screen is opened again,
  // hence the way back and in.
  player.SetStarNumber(12);
  Click(Game()->uIAchievement->btnBackToMain);
  Click(Menu()->btnAchievement);
  ASSERT_TRUE(Shown(stars10->btnDone)) << "claimable";
  EXPECT_TRUE(Shown(stars10->imgFlag));
  // The claim does three things at once: it gives skin 15, records achievement 1 as done and opens
  // the unlock popup for that skin.
  Click(stars10->btnDone);
  EXPECT_TRUE(Owns(15));
  UIPopupUnlockSkin* popup = Game()->uIPopupUnlockSkin.Get();
  ASSERT_TRUE(Active(popup));
  EXPECT_EQ(popup->itemShop->ID, 15);
  Click(popup->btnEquipNow);
  EXPECT_EQ(Game()->CurrentIdBall(), 15);
  EXPECT_TRUE(Shown(stars10->imgStage)) << "done";
  EXPECT_FALSE(Shown(stars10->btnDone));

  // A second visit, and a second build of the list after the leaderboard, keep it done and single.
  const size_t items = Game()->uIAchievement->trsContent->childCount();
  // Builds the list a second time by hand. The child count must stay the same, so existing items
  // are kept or replaced but not doubled.
  Game()->uIAchievement->SpawnItemFromData();
  EXPECT_EQ(Game()->uIAchievement->trsContent->childCount(), items);
  Click(Game()->uIAchievement->btnBackToMain);
  Click(Menu()->btnAchievement);
  EXPECT_TRUE(Shown(stars10->imgStage));
  EXPECT_FALSE(Shown(stars10->btnDone));
  const auto& done = player.IdAchiementDoned();
  // Counts the entries for achievement 1, because a second award would show as a repeated id that
  // a plain search would miss.
  EXPECT_EQ(std::count(done.begin(), done.end(), 1), 1);
  EXPECT_FALSE(Active(popup)) << "no second award";
}

}  // namespace
