/*
 * Steers the game from start-up through the menus into a level and out again, and holds the state
 * these steps share: the current level and skin, the game stage, and references to the live level
 * and its hint copy. Start waits for the cache, OnCustomStart opens the main menu and AfterSignIn
 * finishes the start-up. GotoBattleGame clears the old level, switches the screens and schedules
 * BuildBattleLevel; ShowEndGame settles the result and moves currentLevel on after a win. Player
 * progress goes into the cache's UserData, and delayed steps run as tweens tagged with the
 * controller.
 */
#include "flow/game_controller.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <random>

#include "audio/sound_controller.h"
#include "config/achivement_config.h"
#include "config/av_config_manager.h"
#include "config/config_variables.h"
#include "config/item_shop_config.h"
#include "config/list_music_config.h"
#include "config/m_cache.h"
#include "gameplay/auto_rotate.h"
#include "gameplay/ball_base.h"
#include "gameplay/camera_controller.h"
#include "gameplay/level_controller.h"
#include "platform/audio/clip_prefetch.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/url_opener.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_slot.h"
#include "platform/scene/scene.h"
#include "platform/storage/preferences.h"
#include "platform/storage/settings.h"
#include "platform/time/frame_loop.h"
#include "platform/tween/tween_engine.h"
#include "platform/tween/tweens.h"
#include "player/save_data_manager.h"
#include "player/user_profile_manager.h"
#include "services/google_play_game_manager.h"
#include "services/tracking_log.h"
#include "ui/achievenment_item_controller.h"
#include "ui/level_item.h"
#include "ui/loading_controller.h"
#include "ui/popups/ui_end_game_controller.h"
#include "ui/popups/ui_popup_confirm_controller.h"
#include "ui/popups/ui_popup_pause_controller.h"
#include "ui/popups/ui_popup_reffil_item_support_controller.h"
#include "ui/popups/ui_popup_support_controller.h"
#include "ui/popups/ui_popup_unlock_skin.h"
#include "ui/skin_item_controller.h"
#include "ui/swipe.h"
#include "ui/ui_achievement_controller.h"
#include "ui/ui_battle_game_controller.h"
#include "ui/ui_credit_controller.h"
#include "ui/ui_language_controller.h"
#include "ui/ui_main_menu_controller.h"
#include "ui/ui_map_level.h"
#include "ui/ui_setting_controller.h"
#include "ui/ui_shop_controller.h"

namespace {

vn::GameSlot<GameController> gInstance;  // one per game

// The shop row granted for rating the game.
constexpr int kRateGiftSkin = 32;
// Seconds between the call to start a level and the level being built; real time.
constexpr float kBuildDelay = 0.2f;

template <class T>
bool Contains(const std::vector<T>& list, const T& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// A whole decimal number, or 0 for anything else (the goal columns are text in the table).
int ParseIntOrZero(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars skips no blanks and stops at the first character that is not part of the number, so
  // the end test turns down mixed text: "12" gives 12, while "12a" and " 12" give 0. Empty text
  // and a number too large for int come back with an error code and give 0 as well, which the
  // achievement code reads as no goal.
  return ec == std::errc() && ptr == end ? value : 0;
}

std::string TodayText() {
  vn::LocalTime now = vn::Device::LocalNow();
  return SaveDataManager::MonthDayText(now.month, now.day);
}

template <class T>
void SetShown(const vn::Ref<T>& screen, bool shown) {
  if (T* s = screen.Get()) {
    if (shown) s->Show();
    else s->Hide();
  }
}

void SetObjectActive(const vn::Ref<vn::GameObject>& object, bool active) {
  if (vn::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

GameController* GameController::Instance() { return gInstance.Get(); }

// A set of maps named in resources takes precedence; the start-up cache serves otherwise. The
// methods of this controller go to MCache::Instance() themselves, so a hand-filled set reaches
// only the callers of Resources().
MCacheData* GameController::Resources() const { return resources ? resources : MCache::Instance(); }

void GameController::Reflect(vn::FieldTable<GameController>& f) {
  // The quoted names are independent of the member names, so renaming a member must leave its text
  // alone as long as stored data uses it. Run-time state such as objLevel, objLevelHint and onHint
  // is left out: BuildBattleLevel and the skills set it, and ClearOldLevel resets it.
  f.Field("uIEndGame", &GameController::uIEndGame)
      .Field("uIBattleGame", &GameController::uIBattleGame)
      .Field("uIMainMenu", &GameController::uIMainMenu)
      .Field("uIMapLevel", &GameController::uIMapLevel)
      .Field("uIAchievement", &GameController::uIAchievement)
      .Field("uISetting", &GameController::uISetting)
      .Field("uIShop", &GameController::uIShop)
      .Field("uILanguage", &GameController::uILanguage)
      .Field("uICredit", &GameController::uICredit)
      .Field("loading", &GameController::loading)
      .Field("uIPopupConfirm", &GameController::uIPopupConfirm)
      .Field("uIPopupReffilItemSupport", &GameController::uIPopupReffilItemSupport)
      .Field("uIWaiting", &GameController::uIWaiting)
      .Field("uIPopupPause", &GameController::uIPopupPause)
      .Field("uIPopupSupport", &GameController::uIPopupSupport)
      .Field("uIPopupUnlockSkin", &GameController::uIPopupUnlockSkin)
      .Field("trsLogo", &GameController::trsLogo)
      .Field("trsLoading", &GameController::trsLoading)
      .Field("autoRotate_1", &GameController::autoRotate_1)
      .Field("autoRotate_2", &GameController::autoRotate_2)
      .Field("isHasLevelHint", &GameController::isHasLevelHint)
      .Field("currentLevel", &GameController::currentLevel)
      .Field("currentIdBall", &GameController::currentIdBall)
      .Field("gameMode", &GameController::gameMode);
}
VN_DEFINE_COMPONENT(GameController)

// ---------------------------------------------------------------------------------------------------------
// Lifecycle and start-up

void GameController::Awake() {
  // The first controller to wake holds the slot and a second one leaves it alone. OnDestroy
  // empties the slot only for its holder, so the end of a spare controller does not take the
  // running one away.
  if (!gInstance) gInstance = this;
  ILevelHost::Register(this, this);
}

void GameController::Start() {
  SetObjectActive(trsLoading, true);
  StartCoroutine(BeginGame([this] { OnCustomStart(); }));
}

void GameController::OnDestroy() {
  // The delayed calls of this file capture the bare this pointer and carry it as their tag.
  // Killing by tag here keeps one that is still waiting, such as a pending level build, from
  // running on a destroyed controller.
  Tweens().Kill(this);
  if (gInstance.Get() == this) gInstance.Reset();
  ILevelHost::Unregister(this);
}

vn::Routine GameController::BeginGame(std::function<void()> complete) {
  // Both conditions are asked again until they hold, so the cache may wake later than this
  // controller. complete is taken by value because the coroutine outlives the call in Start: a
  // reference to the lambda made there would dangle after the first wait.
  co_await vn::WaitUntil([] {
    MCache* cache = MCache::Instance();
    return cache && cache->LoadDone();
  });
  if (complete) complete();
}

void GameController::HideLogo() {
  SetObjectActive(trsLoading, true);
  if (vn::Preferences::Instance().GetInt(SaveDataManager::FORCE_DOWNLOAD_ASSET_BUNDLE, 0) == 1) LoadMS(0, true);
}

void GameController::OnCustomStart() {
  static std::mt19937 random{std::random_device{}()};
  // Both bounds can be drawn, so the counter runs from 0 to between 95 and 99 and stops short of
  // 100. It measures no work: BeginGame has already waited for the cache when it begins.
  const int to = std::uniform_int_distribution<int>(95, 99)(random);
  Tweens().Value(0, static_cast<float>(to), 2.0f,
                    [this](float value) {
                      if (LoadingController* screen = loading.Get()) screen->UpdatePercent(static_cast<int>(value));
                    })
      .SetTag(this)
      .OnComplete([this] {
        Tweens().DelayedCall(1.0f, [this] {
          SetObjectActive(trsLogo, false);
          SetObjectActive(trsLoading, false);
          if (vn::FrameLoop* loop = Loop()) loop->time().targetFrameRate = 60;
          ShowUIMainMenu();
          UpdateShowStar();
          if (UIMainMenuController* menu = uIMainMenu.Get()) menu->UpdateLevels();
          if (UIShopController* shop = uIShop.Get()) shop->OnCustomStart_v2();
          if (AutoRotate* icon = autoRotate_1.Get()) icon->UpdateThis();
          if (AutoRotate* icon = autoRotate_2.Get()) icon->UpdateThis();
          if (MCache* cache = MCache::Instance()) {
            // A second start-up (a scene reloaded in a test) finds the packaged songs already there.
            if (!cache->IsMusicLevelLoaded(MCache::LocalSongs().front().id)) cache->LoadLocalMusics();
          }
          // Sign-in decides when the rest of the start-up runs. With the service, AfterSignIn
          // waits for its callback; without it, the call is made at once as a failed sign-in,
          // because startupDone_ is set there and nowhere else in these methods.
          if (GooglePlayGameManager* games = GooglePlayGameManager::Instance())
            games->Activate([this](bool success) { AfterSignIn(success, false); });
          else
            AfterSignIn(false, false);
        }).SetTag(this);
      });
}

void GameController::AfterSignIn(bool success, bool catalogueAtOnce) {
  // Second half of the start-up, run again by ReInit after a new sign-in. The profile sync is
  // started before the unlocked levels are read below; a failed sign-in only adds a notice, and
  // play goes on with the profile in the cache.
  if (MCache* cache = MCache::Instance()) cache->loadHint();
  if (success) {
    if (UserProfileManager* profiles = UserProfileManager::Instance()) profiles->SyncUserProfile(true);
  } else {
    ShowPopupNotification(ConfigVariables::POPUP_NOTIFICATION_CONTENT_LOGIN_FAIL, false, nullptr);
  }
  if (UIAchievementController* achievements = uIAchievement.Get()) achievements->SpawnItemFromData();

  // The player resumes at the highest unlocked level, whatever the order of the list: 1, 7, 3
  // gives 7. An empty list or no cache leaves 1, and SetCurrentIDLevel caps the result at
  // MAX_LEVEL.
  int start = 1;
  if (MCache* cache = MCache::Instance())
    for (int32_t id : cache->UserData().IdLevelsUnlocked()) start = std::max(start, id);
  SetCurrentIDLevel(start);
  if (swipe* pager = swipe::Instance()) pager->MoveToLvel();
  startupDone_ = true;

  // The preference is written before the load starts, so if the load is broken off, HideLogo still
  // finds it set and asks for the catalogue again. ReInit wants the batch at once; the first start
  // leaves the menu a second of real time before it.
  auto requestCatalogue = [this] {
    vn::Preferences::Instance().SetInt(SaveDataManager::FORCE_DOWNLOAD_ASSET_BUNDLE, 1);
    LoadMS(ConfigVariables::MAX_LEVEL + 1, true);
  };
  if (catalogueAtOnce) requestCatalogue();
  else Tweens().DelayedCall(1.0f, requestCatalogue, true).SetTag(this);
}

void GameController::ReInit() {
  if (GooglePlayGameManager* games = GooglePlayGameManager::Instance()) {
    games->isAuthenticated = false;
    games->AuthenticatFirst = false;
    games->mAuthenticating = false;
    games->DoneInit = false;
  }
  if (UserProfileManager* profiles = UserProfileManager::Instance()) profiles->ReInit();
  if (GooglePlayGameManager* games = GooglePlayGameManager::Instance())
    games->Activate([this](bool success) { AfterSignIn(success, true); });
}

void GameController::OnApplicationPause(bool paused) {
  // Only the return to the game matters here. Both stage flags work once: they go back to 0 before
  // their work is done, so a further resume does not grant the gift or sign in a second time.
  if (paused) return;
  if (stageActiveRate == 1) {
    stageActiveRate = 0;
    MCache* cache = MCache::Instance();
    // Without a cache the iterator is an empty default one that may not be compared; both
    // conditions below test cache first for that reason.
    auto tile = cache ? cache->SkinItemsUI().find(kRateGiftSkin) : std::map<int32_t, SkinItemController*>::iterator{};
    if (cache && tile != cache->SkinItemsUI().end() && tile->second) {
      tile->second->UnlockSkin();
    } else if (cache && !Contains(cache->UserData().IdSkinsUnlock(), kRateGiftSkin)) {
      // The shop has not built its tiles: the gift still belongs to the player.
      cache->UserData().IdSkinsUnlock().push_back(kRateGiftSkin);
    }
    Tweens().DelayedCall(
        0.15f,
        [this] {
          if (AvConfigManager::S_ItemShopConfig) ShowPopupUnlockSkin(AvConfigManager::S_ItemShopConfig->GetItem(kRateGiftSkin));
        },
        true)
        .SetTag(this);
  }
  if (stageActiveLeaderBoard == 1) {
    stageActiveLeaderBoard = 0;
    Tweens().DelayedCall(0.15f, [this] { ReInit(); }, true).SetTag(this);
  }
}

// ---------------------------------------------------------------------------------------------------------
// Properties

void GameController::SetCurrentIDLevel(int32_t level) { currentLevel = std::clamp(level, 1, ConfigVariables::MAX_LEVEL); }

void GameController::SetCurrentIdBall(int32_t id) { currentIdBall = id < 2 ? 1 : id; }

LevelController* GameController::ObjLevel() const { return objLevel.Get(); }
void GameController::SetObjLevel(LevelController* level) { objLevel = level; }

int GameController::CurrentWorld() const {
  UIMainMenuController* menu = uIMainMenu.Get();
  return menu ? menu->currentWorld : 0;
}

void GameController::SetCurrentWorld(int world) {
  if (UIMainMenuController* menu = uIMainMenu.Get()) menu->SetCurrentWorld(world);
}

// ---------------------------------------------------------------------------------------------------------
// Navigation

void GameController::ShowUIMainMenu() {
  // The old level goes first: this also kills a build still waiting from GotoBattleGame, which
  // would otherwise put a level behind the menu.
  ClearOldLevel();
  if (SoundController* sound = SoundController::Instance()) sound->StopAllBeat();
  currentGameStage = EGameStage::PRE;
  SetShown(uIEndGame, false);
  SetShown(uIBattleGame, false);
  SetShown(uIMapLevel, false);
  SetShown(uIAchievement, false);
  SetShown(uIPopupPause, false);
  SetShown(uISetting, false);
  SetShown(uIShop, false);
  SetShown(uILanguage, false);
  SetShown(uICredit, false);
  SetShown(uIMainMenu, true);
  if (LoadingController* screen = loading.Get()) screen->gameObject()->SetActive(false);
  if (SoundController* sound = SoundController::Instance()) sound->PlayMusicBG(EMusicBGName::BGM_HomeMenu, true);
  // Going to the menu ends a winning streak: the wins per world and the wins without a revive
  // start again from 0, just as after a loss in EventWhenLose. Achievements that ask for several
  // wins therefore need them in one run of levels.
  ClearA_1();
  ClearA_2();
}

void GameController::ShowUIMapLevel() {
  ClearOldLevel();
  SetShown(uIMainMenu, false);
  SetShown(uIMapLevel, true);
}

void GameController::ShowUIAchievement() {
  SetShown(uIMainMenu, false);
  SetShown(uIAchievement, true);
}

void GameController::ShowUISetting() {
  SetShown(uIMainMenu, false);
  SetShown(uIAchievement, false);
  SetShown(uISetting, true);
}

void GameController::ShowUILanguage() {
  SetShown(uIMainMenu, false);
  SetShown(uILanguage, true);
  if (SoundController* sound = SoundController::Instance())
    sound->PlayEffect(EIDSoundEffect::Click_Button, ConfigVariables::TIME_AUTO_DESTROY_SOUND_AFFECT,
                      ConfigVariables::SFX_VOLUMN);
  if (TrackingLog* tracking = TrackingLog::Instance())
    tracking->SendEventWithSessionInfo(
        "ux_screenflow", {"screen_action", "scr_" + TrackingLog::getScreenNameByEnum(GameScreen::settings) + "_language_click"});
}

void GameController::ShowUIShop() {
  SetShown(uIMainMenu, false);
  SetShown(uIShop, true);
}

void GameController::ShowUICredit() {
  SetShown(uIMainMenu, false);
  SetShown(uICredit, true);
}

// ---------------------------------------------------------------------------------------------------------
// Popups

void GameController::ShowPopupNotification(const std::string& str, bool showCancel, std::function<void()> action) {
  UIPopupConfirmController* popup = uIPopupConfirm.Get();
  if (!popup) {
    vn::Log::Error("GameController: no confirm popup to show \"" + str + "\"");
    return;
  }
  // OK is always there; it runs the action only when one was given.
  popup->Show(ConfigVariables::POPUP_NAME_NOTIFICATION, str, showCancel, [action = std::move(action)] {
    if (action) action();
  });
}

void GameController::ShowPopupCommingSoon() {
  if (UIPopupConfirmController* popup = uIPopupConfirm.Get())
    popup->Show(ConfigVariables::POPUP_NAME_NOTIFICATION, ConfigVariables::POPUP_NOTIFICATION_CONTENT_COMING_SOON, true,
                nullptr);
}

void GameController::ShowPopupLockLevel() {
  ShowPopupNotification(ConfigVariables::POPUP_NOTIFICATION_CONTENT_LEVEL_LOCK, false, nullptr);
}

void GameController::ShowPopupNotEnoughStar() {
  ShowPopupNotification(ConfigVariables::POPUP_NOTIFICATION_CONTENT_GO_PLAY_GAME_TO_GET_STAR, true,
                        [this] { GotoBattleGame(); });
}

void GameController::ShowPopupConfirmOptions(const std::string& str, std::function<void()> option_1,
                                             std::function<void()> option_2) {
  if (UIPopupConfirmController* popup = uIPopupConfirm.Get())
    popup->Show(ConfigVariables::POPUP_NAME_NOTIFICATION, str, ConfigVariables::POPUP_NOTIFICATION_NAME_OPTION_CANCEL,
                ConfigVariables::POPUP_NOTIFICATION_NAME_OPTION_OK, std::move(option_1), std::move(option_2));
}

void GameController::HidePopup() { SetShown(uIPopupConfirm, false); }

void GameController::ShowPopupReffilItemSupport(const std::string& str, bool showCancel, std::function<void()> action) {
  if (UIPopupReffilItemSupportController* popup = uIPopupReffilItemSupport.Get())
    popup->Show("", str, showCancel, [action = std::move(action)] {
      if (action) action();
    });
}

void GameController::ShowPopupPause() { SetShown(uIPopupPause, true); }
void GameController::ShowPopupSupport() { SetShown(uIPopupSupport, true); }
void GameController::ShowPopupWaiting() { SetObjectActive(uIWaiting, true); }
void GameController::HidePopupWaiting() { SetObjectActive(uIWaiting, false); }

void GameController::ShowPopupUnlockSkin(std::shared_ptr<ItemShopRow> itemShop) {
  UIPopupUnlockSkin* popup = uIPopupUnlockSkin.Get();
  if (!popup || !itemShop) return;
  popup->Show();
  popup->AddItemShop(std::move(itemShop));
}

void GameController::ShowPopupRate() {
  const std::string today = TodayText();
  vn::Preferences& prefs = vn::Preferences::Instance();
  // The day is stored as soon as the prompt is asked for, not when it is answered. CountRate
  // compares it with the current day, so a prompt closed without an answer also stops the counting
  // for today.
  prefs.SetString(ConfigVariables::DAY_RATE_CANCEL, today);
  UIPopupConfirmController* popup = uIPopupConfirm.Get();
  if (!popup) return;
  popup->Show(
      ConfigVariables::POPUP_NAME_NOTIFICATION, ConfigVariables::POPUP_NOTIFICATION_CONTENT_RATE,
      ConfigVariables::POPUP_NOTIFICATION_NAME_OPTION_CANCEL, ConfigVariables::POPUP_NOTIFICATION_NAME_OPTION_RATE,
      [this, today] {
        HidePopup();
        vn::Preferences& p = vn::Preferences::Instance();
        // Refusing is what starts the count towards a further prompt: CountRate adds to coutTorate
        // only while this preference is 1. Choosing to rate sets it back to 0 and marks the
        // profile as rated, after which DecideRate asks no more.
        p.SetInt(ConfigVariables::IS_RATE_CANCEL, 1);
        p.SetString(ConfigVariables::DAY_RATE_CANCEL, today);
      },
      [this] {
        // The flag has to be set before the store page opens, because OnApplicationPause reads it
        // on the way back and grants the gift skin there.
        stageActiveRate = 1;
        if (MCache* cache = MCache::Instance()) cache->UserData().SetIsRated(true);
        vn::Preferences::Instance().SetInt(ConfigVariables::IS_RATE_CANCEL, 0);
        // Leaving for the store page takes the focus away: that is the pause, coming back the resume.
        vn::UrlOpener::Open(vn::Settings::Instance().GetString("LINK_STORE_PAGE"));
      });
}

// ---------------------------------------------------------------------------------------------------------
// Skin actions

void GameController::ChangeShowIconSkin(std::shared_ptr<vn::Sprite> newIcon, std::shared_ptr<ItemShopRow> itemShop,
                                        std::function<void()> ActiveSkin) {
  // Copied here and moved only in the call below; in the other order currentItemShop could be left
  // null. The stored action runs later, when OnClickBtnSubIconShop is called.
  currentItemShop = itemShop;
  activeSkin = std::move(ActiveSkin);
  if (UIShopController* shop = uIShop.Get()) shop->ChangeIconShow(std::move(newIcon), std::move(itemShop));
}

void GameController::ChooseSkin() {
  if (UIShopController* shop = uIShop.Get()) shop->ChooseSkin();
}

void GameController::OnClickBtnSubIconShop() {
  if (activeSkin) activeSkin();
}

void GameController::CurrentBall_IsThis(const ItemShopRow& itemShop) {
  SetCurrentIdBall(itemShop.ID);
  vn::Preferences::Instance().SetInt(ConfigVariables::ID_SKIN_SELECTED, itemShop.ID);
}

void GameController::ReSetSkin(int id) {
  MCache* cache = MCache::Instance();
  if (!cache) return;
  auto tile = cache->SkinItemsUI().find(id);
  if (tile != cache->SkinItemsUI().end() && tile->second) tile->second->UpdateStage();
}

void GameController::ReResetSkin() {
  if (MCache* cache = MCache::Instance())
    for (auto& [id, tile] : cache->SkinItemsUI())
      if (tile) tile->UpdateStage();
}

// ---------------------------------------------------------------------------------------------------------
// Pass-throughs

void GameController::SynchronizeBall() {
  if (LevelController* level = objLevel.Get()) level->SynchronizeBall();
  if (UIBattleGameController* battle = uIBattleGame.Get()) {
    battle->ShowSkinOnBoard();
    // The shop closes over the play screen without showing it again: without this the current screen stays
    // SHOP and the play screen's back key never works again.
    if (battle->gameObject()->activeInHierarchy()) currentScreenTye = battle->ScreenType();
  }
}

bool GameController::UIBattleActive() const {
  UIBattleGameController* battle = uIBattleGame.Get();
  return battle && battle->gameObject()->activeInHierarchy();
}

void GameController::ShowTimeCounter() {
  if (UIBattleGameController* battle = uIBattleGame.Get()) battle->ShowTimeCounter();
}
void GameController::HideTimeCounter() {
  if (UIBattleGameController* battle = uIBattleGame.Get()) battle->HideTimeCounter();
}
void GameController::UpdateTimeCounter(float time) {
  if (UIBattleGameController* battle = uIBattleGame.Get()) battle->UpdateTimeCounter(time);
}
void GameController::UpdateBoardNextBall(int turn) {
  UIBattleGameController* battle = uIBattleGame.Get();
  LevelController* level = objLevel.Get();
  if (battle && level) battle->UpdateNextBall(turn, level->TurnCount() - 1);
}
void GameController::UpdateTextShowCurrentLevel(int level) {
  if (UIBattleGameController* battle = uIBattleGame.Get()) battle->UpdateTextShowCurrentLevel(level);
}
void GameController::UnInteractableToolTip() {
  if (UIBattleGameController* battle = uIBattleGame.Get()) battle->UnInteractableToolTip();
}
void GameController::InteractableToolTip() {
  if (UIBattleGameController* battle = uIBattleGame.Get()) battle->InteractableToolTip();
}
void GameController::HideToolTip() {
  if (UIBattleGameController* battle = uIBattleGame.Get()) {
    battle->HideSkillBar();
    battle->HideTutorial_1();
    battle->HideTutorial_2();
    battle->HideTutorial_3();
    battle->allowShowTutorial = false;
  }
}
void GameController::ShowUIToCountDown() {
  if (UIBattleGameController* battle = uIBattleGame.Get()) battle->HideButtonToCountDown();
}
void GameController::InitLevels() {
  if (UIMainMenuController* menu = uIMainMenu.Get()) menu->UpdateLevels();
}
void GameController::ShowBtnGotoMain() {
  if (UIMainMenuController* menu = uIMainMenu.Get()) menu->ShowBtnGotoMain();
}
void GameController::HideBtnGotoMain() {
  if (UIMainMenuController* menu = uIMainMenu.Get()) menu->HideBtnGotoMain();
}
void GameController::CheckShowBtnGotoMain() {
  if (UIMainMenuController* menu = uIMainMenu.Get()) menu->CheckShowBtnGotoMain();
}
void GameController::ShowImgBGTopMainMenu() {
  if (UIMainMenuController* menu = uIMainMenu.Get()) menu->ShowBGTop();
}
void GameController::HideImgBGTopMainMenu() {
  if (UIMainMenuController* menu = uIMainMenu.Get()) menu->HideBGTop();
}
void GameController::UpdateShowStar() {
  if (MCache* cache = MCache::Instance()) UpdateShowStar(cache->UserData().StarNumber());
}
void GameController::UpdateShowStar(int numberStar) {
  if (UIMainMenuController* menu = uIMainMenu.Get()) menu->UpdateStar(numberStar);
}
void GameController::ShowBtnShadown() { InteractableToolTip(); }
void GameController::ShowBtnSkillHint() { InteractableToolTip(); }

// ---------------------------------------------------------------------------------------------------------
// The life of one level

void GameController::GotoBattleGame() {
  // This must come before ClearOldLevel: CountRate compares the id of the level still in place
  // with currentLevel, and after the clearing there is nothing left to compare, so the count would
  // not move.
  CountRate();
  if (SoundController* sound = SoundController::Instance()) sound->StopMusicBG();
  if (UIBattleGameController* battle = uIBattleGame.Get()) {
    battle->allowShowTutorial = true;
    battle->countTutorial_3 = 0;
  }
  ClearOldLevel();
  SetShown(uIShop, false);
  SetShown(uIEndGame, false);
  SetShown(uIMainMenu, false);
  SetShown(uIMapLevel, false);
  SetShown(uIPopupPause, false);
  SetShown(uISetting, false);
  SetShown(uILanguage, false);
  SetShown(uICredit, false);
  SetShown(uIBattleGame, true);
  SetShown(uIAchievement, false);
  currentGameStage = EGameStage::PLAYING;
  // Loads by currentLevel, so that has to be set before this method is called. The play screen is
  // already up at this point, and the closing step of the load sends the player back to the menu
  // if the level's song did not arrive.
  LoadMS(0, false);
  DecideRate();
  // No template for this level means nothing to build: the player gets a notice whose OK leads to
  // the menu, and the return keeps the build from being scheduled.
  if (!CheckNextLevelLive()) {
    if (UIPopupConfirmController* popup = uIPopupConfirm.Get())
      popup->Show(ConfigVariables::POPUP_NAME_NOTIFICATION, ConfigVariables::POPUP_NOTIFICATION_CONTENT_COMING_SOON,
                  false, [this] { ShowUIMainMenu(); });
    return;
  }
  if (UIBattleGameController* battle = uIBattleGame.Get()) {
    if (currentLevel == ConfigVariables::LEVEL_TUTORIAL_1) battle->ShowTutorial_1();
    if (currentLevel == ConfigVariables::LEVEL_TUTORIAL_2) battle->ShowTutorial_2();
  }
  if (SoundController* sound = SoundController::Instance()) sound->StopAllBeat();
  // The number is fixed now and captured by value, so a change of currentLevel during the 0.2
  // seconds does not change which template is built. The handle in pendingBuild_ lets
  // ClearOldLevel cancel the build when the player leaves or restarts in that time.
  const int level = currentLevel;
  pendingBuild_ = Tweens().DelayedCall(kBuildDelay, [this, level] { BuildBattleLevel(level); }, true).SetTag(this);
}

void GameController::BuildBattleLevel(int level) {
  HideTimeCounter();
  MCache* cache = MCache::Instance();
  if (!cache) return;
  auto found = cache->Levels().find(level);
  if (found == cache->Levels().end() || !found->second) return;
  // A level started in the moment after the menu came may find its packaged song still being decoded.
  if (cache->LocalMusicsPending()) cache->WaitForLocalMusics();
  BallBase* ball = cache->GetBallTemplate(currentIdBall);
  LevelController* built = BuildLevelObject(*found->second, ball);
  if (!built) {
    vn::Log::Error("GameController: level " + std::to_string(level) + " could not be built");
    return;
  }
  if (UIBattleGameController* battle = uIBattleGame.Get()) {
    battle->SetUpTurn(built->TurnCount());
    battle->UpdateTextShowCurrentLevel(currentLevel);
  }
  // Songs are kept compressed: decode this level's tracks now, on workers, so the first tap finds them ready.
  if (const ::MusicLevelsData* music = cache->GetMusicLevel(level))
    if (const MusicData* song = cache->GetSong(music->idMusic)) {
      if (!songAhead_) songAhead_ = std::make_shared<vn::ClipPrefetch>();
      songAhead_->Hold(song->Audios());
    }
  auto& hints = cache->LevelsHint();
  auto hint = hints.find(level);
  if (hint != hints.end() && hint->second) {
    // The hint is a full level copied in under the built one. ClearOldLevel relies on this: it
    // destroys only the level's object and expects the hint copy to go with it.
    vn::GameObject* copy = built->gameObject()->scene()->Instantiate(*hint->second->gameObject(), built->gameObject());
    LevelController* hintLevel = copy ? copy->GetComponent<LevelController>() : nullptr;
    if (hintLevel) {
      hintLevel->OnCustomStart(ball);
      copy->SetActive(false);
      objLevelHint = hintLevel;
      isHasLevelHint = true;
      return;
    }
  }
  // Reached when the level has no hint template, and also when the copy failed or lacks a
  // LevelController. The reset drops any earlier hint, so HandleSkillHint answers with its notice
  // instead.
  objLevelHint.Reset();
  isHasLevelHint = false;
}

LevelController* GameController::BuildLevelObject(const LevelController& levelTemplate, BallBase* ball) {
  vn::Scene* scene = gameObject()->scene();
  vn::GameObject* object = scene ? scene->Instantiate(*levelTemplate.gameObject(), gameObject()) : nullptr;
  LevelController* level = object ? object->GetComponent<LevelController>() : nullptr;
  if (!level) return nullptr;
  // Set before OnCustomStart, so that code which the level calls back during its set-up already
  // finds it through ObjLevel(). The object is switched on last, when that set-up has finished.
  objLevel = level;
  level->OnCustomStart(ball);
  object->SetActive(true);
  return level;
}

// Takes down the running level together with what waits on it: build, hint mode, shadow approval,
// held songs and references. It also works with no level at all, as at the first menu. Code that
// still needs the old level, such as CountRate, must read it earlier.
void GameController::ClearOldLevel() {
  // A start still waiting to build would otherwise add a second level next to the next one.
  pendingBuild_.Kill();
  // A hint on show or a shadow run waiting for approval belongs to this level: left alive, the next
  // level's first tap would close a hint that is gone and the old approval would fire on the new level.
  onHint = false;
  KillHandleSkillShadowBall();
  if (LevelController* level = objLevel.Get()) vn::Destroy(level->gameObject());
  if (songAhead_) songAhead_->Clear();
  objLevel.Reset();
  objLevelHint.Reset();
}

// The force flag alone chooses the batch: the levels from 1 to MAX_LEVEL when set, otherwise the
// current group of ten. Without a loading screen or a cache nothing is loaded, and no preference
// is written.
void GameController::LoadMS(int /*target*/, bool force) {
  LoadingController* screen = loading.Get();
  MCache* cache = MCache::Instance();
  if (!screen || !cache) return;
  // The packaged songs count as loaded in every batch: they must be filed before the batch is judged.
  if (cache->LocalMusicsPending()) cache->WaitForLocalMusics();
  std::vector<int> levels;
  if (force) {
    for (int level = 1; level <= ConfigVariables::MAX_LEVEL; ++level) levels.push_back(level);
  } else {
    if (currentLevel < 6) return;  // the first five songs ship with the game
    // Integer division finds the first level of the group of ten: level 27 gives 26 / 10 = 2 and
    // so 21 to 30, while 20 still gives 11 to 20. Level 6 gives 1, so its batch takes in the
    // packaged songs too.
    const int first = (currentLevel - 1) / 10 * 10 + 1;
    for (int level = first; level < first + 10 && level <= ConfigVariables::MAX_LEVEL; ++level) levels.push_back(level);
  }
  std::vector<std::string> names;
  std::vector<int> ids;
  int lastListed = 0;
  for (int level : levels) {
    auto music = cache->MusicLevelsData().find(level);
    // A level reaches its pack name through two tables, by music id. names and ids must stay the
    // same length, since entry k of one belongs to entry k of the other; a level without a row is
    // therefore left out of both, and the rest still load.
    auto row = music != cache->MusicLevelsData().end() && AvConfigManager::S_ListMusicConfig
                   ? AvConfigManager::S_ListMusicConfig->GetItem(music->second.idMusic)
                   : nullptr;
    if (!row) {
      vn::Log::Error("LoadMS: level " + std::to_string(level) + " has no song in the music list");
      continue;
    }
    names.push_back(row->NAME);
    ids.push_back(music->second.idMusic);
    lastListed = level;
  }
  // It ends holding the batch's last level; written once, as every change of the store is a save to disk.
  if (lastListed > 0) vn::Preferences::Instance().SetInt(ConfigVariables::CURRENT_LEVEL_DOWNLOADED, lastListed);
  auto show = [this] {
    if (LoadingController* s = loading.Get()) s->gameObject()->SetActive(true);
  };
  if (force) {
    screen->LoadMusicPack(names, ids, show, [this] {
      if (LoadingController* s = loading.Get()) s->gameObject()->SetActive(false);
    });
    return;
  }
  screen->LoadMusicPack(names, ids, show, [this] {
    MCache* c = MCache::Instance();
    // Judged by currentLevel at the end of the load, not at its start. If that level's song is
    // still not in the cache, the player goes back to the menu, which also cancels a build that is
    // still waiting; other songs of the batch may be missing without any effect here.
    auto music = c ? c->MusicLevelsData().find(currentLevel) : std::map<int32_t, ::MusicLevelsData>::iterator{};
    if (c && (music == c->MusicLevelsData().end() || !c->IsMusicLevelLoaded(music->second.idMusic))) ShowUIMainMenu();
    if (LoadingController* s = loading.Get()) s->gameObject()->SetActive(false);
  });
}

void GameController::TouchInScreenToSpawnNextBall() {
  if (onHint) {
    OffSkillHint();  // the tap that closes the hint releases nothing
    return;
  }
  if (LevelController* level = objLevel.Get()) level->TouchInScreenToSpawnNextBall(false);
}

void GameController::ShowEndGame(EEndGameStage endGameStage) {
  if (SoundController* sound = SoundController::Instance()) sound->StopMusicBG();
  // The outcome is noted even when the game is already over, but the guard below lets the rest run
  // once per level. Without it a second win signal would complete the next level as well, because
  // currentLevel has moved on by then.
  eEndGame = endGameStage;
  if (currentGameStage == EGameStage::END_GAME) return;
  HideTimeCounter();
  SetShown(uIBattleGame, false);
  currentGameStage = EGameStage::END_GAME;
  LevelController* level = objLevel.Get();
  MCache* cache = MCache::Instance();
  if (endGameStage == EEndGameStage::LOSE) {
    EventWhenLose();
    if (CameraController* camera = CameraController::Instance()) camera->Shake();
    if (SoundController* sound = SoundController::Instance()) {
      sound->StopAllBeat();
      sound->PlayEffect(EIDSoundEffect::Lose, ConfigVariables::TIME_LOSE_GAME_SOUND, 1);
    }
    if (UIEndGameController* popup = uIEndGame.Get()) popup->ShowLoseGame();
    if (level) level->ProcessGameLose();
  } else {
    if (cache) {
      ::UserData& user = cache->UserData();
      if (!Contains(user.IdLevelsComplete(), currentLevel)) {
        IncreaseStar(1);
        UpdateShowStar();
        user.IdLevelsComplete().push_back(currentLevel);
        const int world = GetIndexWorld(currentLevel);
        auto ads = user.WolrdAds().find(world);
        if (CheckIsLevelSpecial(currentLevel) && ads != user.WolrdAds().end() && ads->second == 3)
          user.LevelsCompleteSpecialId().push_back(currentLevel);
        ReUpdateLevelComplete(currentLevel);
      }
    }
    // Its place matters: the new star is already counted for the star goals, and currentLevel is
    // still the level just won. After winning level 10 the win belongs to world 0; once
    // currentLevel is 11 it would be counted for world 1.
    EventWhenWin();
    if (cache) {
      auto item = cache->LevelsUI().find(currentLevel);
      if (item != cache->LevelsUI().end() && item->second) item->second->Selected();
    }
    SetCurrentIDLevel(currentLevel + 1);
    if (cache) {
      ::UserData& user = cache->UserData();
      if (!Contains(user.IdLevelsUnlocked(), currentLevel)) {
        ReUpdateUnlockLevel(currentLevel);
        user.IdLevelsUnlocked().push_back(currentLevel);
        if (CheckIsLevelSpecial(currentLevel)) user.LevelsUnlockSpecialId().push_back(currentLevel);
        user.PlayerUnlockLevel().push_back(currentLevel);
      }
    }
    if (SoundController* sound = SoundController::Instance())
      sound->PlayEffect(EIDSoundEffect::Win, ConfigVariables::TIME_WIN_GAME_SOUND, 1);
    if (UIEndGameController* popup = uIEndGame.Get()) popup->ShowWinGame();
    if (level) level->ProcessGameWin();
  }
  RefreshAchievementItems();
}

void GameController::RefreshAchievementItems() {
  MCache* cache = MCache::Instance();
  if (!cache || !AvConfigManager::S_AchivementsConfig) return;
  for (const auto& row : AvConfigManager::S_AchivementsConfig->GetAllItem()) {
    // Until the achievements screen has built its items there is nothing to refresh.
    auto item = cache->AchievementUI().find(row->ID);
    if (item != cache->AchievementUI().end() && item->second) item->second->OnCustomStart(*row);
  }
}

void GameController::EventWhenWin() {
  MCache* cache = MCache::Instance();
  if (!cache) return;
  ::UserData& user = cache->UserData();
  user.AchievementWin_World()[GetIndexWorld(currentLevel)] += 1;
  user.SetWin_WithOut_Rivive_Number(user.Win_WithOut_Rivive_Number() + 1);
  if (!AvConfigManager::S_AchivementsConfig) return;
  for (const auto& row : AvConfigManager::S_AchivementsConfig->GetAllItem()) {
    bool reached = false;
    int count = 0;
    int world = 0;
    // A row is judged by one goal: wins without a revive first, then wins in a world, then stars.
    // A later column counts only if the earlier ones hold no goal, and a row with none is skipped.
    // ParseIntOrZero turns an empty column into 0, which means no goal.
    const int withoutRevive = ParseIntOrZero(row->WIN_WITHOUT_REVIVE);
    if (withoutRevive > 0) {
      reached = static_cast<double>(user.Win_WithOut_Rivive_Number()) / withoutRevive >= 1.0;
    } else if (row->TryGetWinWorld(count, world)) {
      // The table numbers worlds from 1 and the counters from 0: a row for world 2 reads entry 1,
      // the wins in levels 11 to 20. A world without an entry counts as 0 wins, and the test of
      // count prevents a division by zero.
      auto wins = user.AchievementWin_World().find(world - 1);
      const int won = wins == user.AchievementWin_World().end() ? 0 : wins->second;
      reached = count != 0 && static_cast<double>(won) / count >= 1.0;
    } else if (const int stars = ParseIntOrZero(row->STAR_REQ); stars > 0) {
      reached = user.StarNumber() >= stars;
    } else {
      continue;
    }
    // A star goal stays reached once the stars are there, so rows already done are passed over;
    // otherwise they would be completed again at the next win.
    if (!reached || Contains(user.IdAchiementDoned(), row->ID)) continue;
    auto item = cache->AchievementUI().find(row->ID);
    if (item != cache->AchievementUI().end() && item->second) item->second->DoneAchievement(row->ID);
  }
}

void GameController::EventWhenLose() {
  ClearA_1();
  ClearA_2();
}

void GameController::ClearA_1() {
  MCache* cache = MCache::Instance();
  if (!cache) return;
  for (int world = 0; world < ConfigVariables::MAX_WORD; ++world) cache->UserData().AchievementWin_World()[world] = 0;
}

void GameController::ClearA_2() {
  if (MCache* cache = MCache::Instance()) cache->UserData().SetWin_WithOut_Rivive_Number(0);
}

bool GameController::CheckNextLevelLive() const { return CheckNextLevelLive(currentLevel); }

bool GameController::CheckNextLevelLive(int level) const {
  MCache* cache = MCache::Instance();
  return cache && cache->Levels().count(level) != 0;
}

bool GameController::CheckNextLevelIsUnlock() const {
  MCache* cache = MCache::Instance();
  return cache && Contains(cache->UserData().IdLevelsUnlocked(), currentLevel + 1);
}

int GameController::SetOldLevel() {
  currentLevel = std::max(currentLevel - 1, 1);
  return currentLevel;
}

void GameController::IncreaseStar(int increaseNumber) {
  MCache* cache = MCache::Instance();
  if (!cache) return;
  ::UserData& user = cache->UserData();
  // Added in 64 bits and then clamped, so the sum cannot overflow: INT_MAX stars plus 1 stay at
  // 2147483647. The new total is also posted to the leaderboard, which ReductionStar does not do.
  const long long total = static_cast<long long>(user.StarNumber()) + increaseNumber;
  user.SetStarNumber(static_cast<int32_t>(std::clamp<long long>(total, INT_MIN, INT_MAX)));
  UpdateShowStar();
  if (GooglePlayGameManager* games = GooglePlayGameManager::Instance()) games->PostLeaderboard(user.StarNumber());
}

void GameController::ReductionStar(int reductionNumber) {
  MCache* cache = MCache::Instance();
  if (!cache) return;
  ::UserData& user = cache->UserData();
  // Clamped to the range of int and not at zero: 2 stars less 5 give -3. Whether the player can
  // pay is for the caller to check first.
  const long long total = static_cast<long long>(user.StarNumber()) - reductionNumber;
  user.SetStarNumber(static_cast<int32_t>(std::clamp<long long>(total, INT_MIN, INT_MAX)));
  UpdateShowStar();
}

bool GameController::CheckIsLevelSpecial(int idLevel) {
  return Contains(ConfigVariables::WorldSpecial, GetIndexWorld(idLevel));
}

// Worlds hold ten levels and count from 0: levels 1 to 10 give 0, 11 gives 1 and 200 gives 19.
// Taking 1 off first keeps level 10 in its own world.
int GameController::GetIndexWorld(int idLevel) { return (idLevel - 1) / 10; }

void GameController::ReShowLockLevel(int level) {
  MCache* cache = MCache::Instance();
  if (!cache) return;
  // This and the two refreshers below do nothing until the world map has registered the item. They
  // touch only the item, so callers record the progress in UserData themselves.
  auto item = cache->LevelsUI().find(level);
  if (item != cache->LevelsUI().end() && item->second) item->second->ShowLevelLock();
}

void GameController::ReUpdateUnlockLevel(int level) {
  MCache* cache = MCache::Instance();
  if (!cache) return;
  auto item = cache->LevelsUI().find(level);
  if (item != cache->LevelsUI().end() && item->second) item->second->ShowLevelUnLock();
}

void GameController::ReUpdateLevelComplete(int level) {
  MCache* cache = MCache::Instance();
  if (!cache) return;
  auto item = cache->LevelsUI().find(level);
  if (item != cache->LevelsUI().end() && item->second) item->second->ShowLevelComplete();
}

void GameController::ClearAllBallDraft() {
  if (LevelController* level = objLevel.Get()) level->ClearAllBallDraft();
  // The approval has to be dropped together with the draft balls, or BallDraftToLive would still
  // run at its time with the balls gone. The skill bar is then opened again, as no test run is
  // left.
  TWHandleSkillShadowBall.Kill();
  InteractableToolTip();
}

// ---------------------------------------------------------------------------------------------------------
// Skills

void GameController::HandleSkillHint() {
  LevelController* level = objLevel.Get();
  // Pressed in the 0.2 s before the level is built: there is nothing to show or to tell yet.
  if (!level) return;
  LevelController* hint = objLevelHint.Get();
  if (!isHasLevelHint || !hint) {
    ShowPopupNotification(ConfigVariables::POPUP_NOTIFICATION_HINT_COMING_SOON, false, nullptr);
    return;
  }
  // While this is set, the next tap goes to OffSkillHint, which undoes the steps here: it hides
  // the copy, opens the skill bar and brings the active ball back.
  onHint = true;
  hint->gameObject()->SetActive(true);
  UnInteractableToolTip();
  level->HideActiveBall();
}

void GameController::OffSkillHint() {
  onHint = false;
  if (LevelController* level = objLevel.Get()) level->ShowActiveBall();
  if (SoundController* sound = SoundController::Instance()) sound->PlayEffect(EIDSoundEffect::Release_Beat, -1, 1);
  InteractableToolTip();
  if (LevelController* hint = objLevelHint.Get()) hint->gameObject()->SetActive(false);
}

void GameController::HandleSkillShadowBall() {
  LevelController* level = objLevel.Get();
  if (!level || level->ShadowSkillOn()) return;
  level->TouchInScreenToSpawnNextBall(true);
  // The level refused the release (last turn, outside play, a popup open): no test run, or the skill bar
  // would stay locked with nothing to approve.
  if (level->ballsActiveDraft.empty()) return;
  level->SetShadowSkillOn(true);
  TWHandleSkillShadowBall.Kill();
  // The call may come after the level was replaced, so it holds a reference and compares it with
  // objLevel: a level that is gone and one that is no longer current both end it there. Otherwise
  // the flag is cleared and the draft balls go live once MoveTime() seconds of real time have
  // passed.
  vn::Ref<LevelController> ran = level;
  TWHandleSkillShadowBall = Tweens()
                                .DelayedCall(
                                    level->MoveTime(),
                                    [this, ran] {
                                      LevelController* l = ran.Get();
                                      if (!l || l != objLevel.Get()) return;
                                      l->SetShadowSkillOn(false);
                                      vn::Log::Info("Final Skill Shadown");
                                      BallDraftToLive();
                                    },
                                    true)
                                .SetTag(this);
}

void GameController::KillHandleSkillShadowBall() { TWHandleSkillShadowBall.Kill(); }

void GameController::BallDraftToLive() {
  if (LevelController* level = objLevel.Get()) level->BallDraftToLive();
}

void GameController::HandleSkillSkipTurn() {
  if (LevelController* level = objLevel.Get()) level->SkipTurn();
}

void GameController::HandleSkillSkipLevel() {
  // Advanced first, so the unlocking, the special list and the world counter below all work on the
  // level being opened: skipping 14 uses 15, in world 1. GotoBattleGame then starts that level.
  SetCurrentIDLevel(currentLevel + 1);
  if (MCache* cache = MCache::Instance()) {
    ReUpdateUnlockLevel(currentLevel);
    ::UserData& user = cache->UserData();
    user.IdLevelsUnlocked().push_back(currentLevel);
    if (CheckIsLevelSpecial(currentLevel)) user.LevelsUnlockSpecialId().push_back(currentLevel);
    user.AchievementWin_World()[GetIndexWorld(currentLevel)] = 0;
  }
  GotoBattleGame();
}

// ---------------------------------------------------------------------------------------------------------
// Rate prompt

void GameController::CountRate() {
  const std::string today = TodayText();
  const std::string last = SaveDataManager::GetDayRateCancel();
  LevelController* previous = objLevel.Get();
  // Counts a start only when the player refused the prompt, on another day, and moves straight
  // from one level to a different one. Restarting the same level has equal ids, and coming from
  // the menu there is no previous level, so neither counts.
  if (vn::Preferences::Instance().GetInt(ConfigVariables::IS_RATE_CANCEL, 0) == 1 && previous &&
      previous->id != currentLevel && today != last)
    coutTorate += 1;
}

void GameController::DecideRate() {
  MCache* cache = MCache::Instance();
  const bool rated = cache && cache->UserData().IsRated();
  vn::Preferences& prefs = vn::Preferences::Instance();
  const int userOld = prefs.GetInt(ConfigVariables::USER_OLD, 0);
  // Two ways lead to the prompt, neither for a player who has rated. The first prompt comes at
  // level 4 and sets USER_OLD, which closes that way; after it, three starts counted by CountRate
  // bring the next one, and the count begins again at 0.
  if (coutTorate == 3 && userOld == 1 && !rated) {
    coutTorate = 0;
    ShowPopupRate();
  } else if (currentLevel == 4 && !rated && userOld == 0) {
    prefs.SetInt(ConfigVariables::USER_OLD, 1);
    ShowPopupRate();
  }
}
