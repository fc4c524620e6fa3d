/*
 * Drives the home screen and its pager of world cards. OnCustomStart connects the buttons, whose
 * handlers play a sound, report to tracking where needed and leave the change of screen to
 * GameController. UpdateLevels clones the cards and page marks from templates and enters each
 * card's view in MCache. SetCurrentWorld is the one place that stores the world and matches the
 * arrows and marks to it; the arrow buttons only ask the pager to move. Missing layout elements
 * and absent singletons are skipped, except that UpdateLevels stops with an error when it lacks
 * something it needs.
 */
#include "ui/ui_main_menu_controller.h"

#include <string>

#include "audio/sound_controller.h"
#include "flow/game_controller.h"
#include "platform/render/render_field_traits.h"
#include "platform/scene/field_table.h"
#include "platform/ui/image.h"
#include "platform/scene/scene.h"
#include "config/config_variables.h"
#include "config/m_cache.h"
#include "platform/core/log.h"
#include "services/tracking_helper.h"
#include "services/tracking_log.h"
#include "ui/screen_aspect.h"
#include "ui/swipe.h"
#include "ui/world_controller.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

// The strings are the names the fields are found by, so renaming one here also means renaming it
// in the data that uses it. isViewMain and isViewLevel are not in the table and start from their
// in-class values.
void UIMainMenuController::Reflect(vn::FieldTable<UIMainMenuController>& f) {
  f.Field("btnPlay", &UIMainMenuController::btnPlay)
      .Field("btnShowMain", &UIMainMenuController::btnShowMain)
      .Field("btnShop", &UIMainMenuController::btnShop)
      .Field("btnSetting", &UIMainMenuController::btnSetting)
      .Field("btnAchievement", &UIMainMenuController::btnAchievement)
      .Field("btnLeaderBoard", &UIMainMenuController::btnLeaderBoard)
      .Field("btnNext", &UIMainMenuController::btnNext)
      .Field("btnBack", &UIMainMenuController::btnBack)
      .Field("scrollMain", &UIMainMenuController::scrollMain)
      .Field("scrollLevel", &UIMainMenuController::scrollLevel)
      .Field("txtStar", &UIMainMenuController::txtStar)
      .Field("imgBGTop", &UIMainMenuController::imgBGTop)
      .Field("trsWorldController", &UIMainMenuController::trsWorldController)
      .Field("worldController", &UIMainMenuController::worldController)
      .Field("trsMiniWorld", &UIMainMenuController::trsMiniWorld)
      .Field("trsMiniWorldItem", &UIMainMenuController::trsMiniWorldItem)
      .Field("sprPageMark", &UIMainMenuController::sprPageMark)
      .Field("sprPageMarkActive", &UIMainMenuController::sprPageMarkActive)
      .Field("swipeController", &UIMainMenuController::swipeController)
      .Field("trs1", &UIMainMenuController::trs1)
      .Field("trs2", &UIMainMenuController::trs2)
      .Field("currentWorld", &UIMainMenuController::currentWorld);
}
VN_DEFINE_COMPONENT(UIMainMenuController)

using E = UIElements;

void UIMainMenuController::OnCustomStart() {
  E::Bind(btnPlay, [this] { OnClickBtnPlay(); });
  E::Bind(btnShowMain, [this] { OnClickBtnShowMain(); });
  E::Bind(btnShop, [this] { OnClickBtnShop(); });
  E::Bind(btnSetting, [this] { OnClickBtnSetting(); });
  E::Bind(btnAchievement, [this] { OnClickBtnAchievement(); });
  E::Bind(btnLeaderBoard, [this] { OnClickBtnLeaderBoard(); });
  E::Bind(btnNext, [this] { OnClickBtnNext(); });
  E::Bind(btnBack, [this] { OnClickBtnBack(); });
  // currentWorld is a reflected field, so it may hold something other than 0 here; the arrows and
  // marks must be brought in line with it before the first frame.
  SetCurrentWorld(currentWorld);
}

// The play button is switched apart from the screen's own object, so Show and Hide must stay a
// pair. Show also resets the view flags to the main view; Hide leaves them as they are.
void UIMainMenuController::Show() {
  UIScreenBase::Show();
  E::SetShown(btnPlay, true);
  isViewMain = true;
  isViewLevel = false;
}

void UIMainMenuController::Hide() {
  UIScreenBase::Hide();
  E::SetShown(btnPlay, false);
}

// Each activation starts with the button hidden, whatever the last visit left.
void UIMainMenuController::OnEnable() { HideBtnGotoMain(); }

// Expects 0 to LAST_WORLD. World 0 hides Back, world 19 hides Next, and world 3 shows both and
// gives child 3 of the mark holder the active sprite. Marks are matched by child position, so
// their order must follow the worlds. Only marks that exist at the time of the call are painted;
// those UpdateLevels adds later keep the template's sprite until the next call.
void UIMainMenuController::SetCurrentWorld(int world) {
  currentWorld = world;
  E::SetShown(btnBack, world != 0);
  E::SetShown(btnNext, world != LAST_WORLD);
  if (vn::GameObject* marks = trsMiniWorld.Get())
    for (size_t i = 0; i < marks->childCount(); ++i)
      if (auto* mark = marks->GetChild(i)->GetComponent<vn::ui::Image>())
        mark->sprite = static_cast<int>(i) == world ? sprPageMarkActive : sprPageMark;
}

// Call it once: earlier clones are not removed, so a second call would add twenty more cards and
// point the cache entries at the new ones.
void UIMainMenuController::UpdateLevels() {
  vn::GameObject* markTemplate = trsMiniWorldItem.Get();
  vn::GameObject* marks = trsMiniWorld.Get();
  vn::GameObject* cardTemplate = worldController.Get();
  vn::GameObject* cards = trsWorldController.Get();
  MCache* cache = MCache::Instance();
  // The templates are switched off so that they don't appear as an extra card or mark; each clone
  // is switched on by itself below.
  if (markTemplate) markTemplate->SetActive(false);
  if (cardTemplate) cardTemplate->SetActive(false);
  // Cards are essential, so without their template, holder or cache nothing is built. Page marks
  // are optional: without them the loop still makes every card.
  if (!cardTemplate || !cards || !cache) {
    vn::Log::Error("UIMainMenuController: the level map needs its card template, its holder and the cache");
    return;
  }
  for (int world = 0; world <= LAST_WORLD; ++world) {
    vn::GameObject* card = vn::Instantiate(*cardTemplate, cards);
    // Worlds count from 0 in code and in the cache but from 1 in names and titles: world 0 reads
    // "WORLD 1" and world 19 reads "WORLD 20".
    card->name = "World " + std::to_string(world + 1);
    card->SetActive(true);
    if (WorldController* view = card->GetComponent<WorldController>()) {
      cache->worldUI[world] = view;
      view->UpdateWorld(world, 10, false);
      view->UpdateTitle("WORLD " + std::to_string(world + 1));
    }
    if (markTemplate && marks) vn::Instantiate(*markTemplate, marks)->SetActive(true);
  }
}

void UIMainMenuController::Awake() {
  // Tablet-like screens: the two side holders widen.
  if (ScreenAspect::Current() <= ConfigVariables::ASPECT_IPAD) return;
  // Sets the whole scale rather than multiplying it, so any scale the layout gave these holders is
  // replaced by 1.25 across and 1 on the other axes.
  for (vn::GameObject* wide : {trs1.Get(), trs2.Get()})
    if (wide) wide->transform.SetLocalScale({1.25f, 1, 1});
}

void UIMainMenuController::UpdateStar(int number) {
  if (vn::ui::Text* stars = txtStar.Get()) stars->text = std::to_string(number);
}

void UIMainMenuController::ShowBtnGotoMain() { E::SetShown(btnShowMain, true); }
void UIMainMenuController::HideBtnGotoMain() { E::SetShown(btnShowMain, false); }
// Reads the button's own active flag, not whether its parents are active; a missing button counts
// as hidden.
bool UIMainMenuController::CheckShowBtnGotoMain() const {
  vn::ui::Button* button = btnShowMain.Get();
  return button && button->gameObject()->activeSelf();
}
void UIMainMenuController::ShowBGTop() { E::SetShown(imgBGTop, true); }
void UIMainMenuController::HideBGTop() { E::SetShown(imgBGTop, false); }

// The action brings its own leading underscore, so "_shop_click" becomes
// "scr_main_menu_shop_click".
void UIMainMenuController::ScreenFlow(const std::string& action) {
  if (TrackingLog* tracking = TrackingLog::Instance())
    tracking->SendEventWithSessionInfo(
        "ux_screenflow", {"screen_action", "scr_" + TrackingLog::getScreenNameByEnum(GameScreen::main_menu) + action});
}

// The change to the battle comes last, so the level reported is the one current at the press;
// without a controller level 1 is reported. The journey counter rises only when both the tracker
// and its helper exist.
void UIMainMenuController::OnClickBtnPlay() {
  if (SoundController* sound = SoundController::Instance()) sound->StopMusicBG();
  UISound::Play(EIDSoundEffect::Select_Level);
  if (TrackingLog* tracking = TrackingLog::Instance()) {
    GameController* controller = GameController::Instance();
    tracking->SendEventWithSessionInfo(
        "gameplay_stage00_start",
        {"gameplay_level_sort", std::to_string(controller ? controller->CurrentIDLevel() : 1)});
    tracking->OnChangeGameScreen(GameScreen::action_phase);
    if (TrackingHelper* helper = tracking->trackingHelper.Get()) ++helper->userJourneySum.gameplay_stage_start;
  }
  if (GameController* controller = GameController::Instance()) controller->GotoBattleGame();
}

// Jumps the scroll to its upper end, then restores what belongs there: the top background shown
// and this button hidden.
void UIMainMenuController::OnClickBtnShowMain() {
  if (vn::ui::ScrollRect* scroll = scrollMain.Get()) scroll->SetVerticalNormalizedPosition(1);
  ShowBGTop();
  HideBtnGotoMain();
}

void UIMainMenuController::OnClickBtnShop() {
  UISound::Play(EIDSoundEffect::Click_Button);
  ScreenFlow("_shop_click");
  if (GameController* controller = GameController::Instance()) controller->ShowUIShop();
}

void UIMainMenuController::OnClickBtnSetting() {
  UISound::Play(EIDSoundEffect::Click_Button);
  if (GameController* controller = GameController::Instance()) controller->ShowUISetting();
}

void UIMainMenuController::OnClickBtnAchievement() {
  UISound::Play(EIDSoundEffect::Click_Button);
  if (GameController* controller = GameController::Instance()) controller->ShowUIAchievement();
}

void UIMainMenuController::OnClickBtnLeaderBoard() {
  // The leaderboard itself belongs to the game services; the flag makes the next resume sign in again.
  if (GameController* controller = GameController::Instance()) controller->stageActiveLeaderBoard = 1;
  UISound::Play(EIDSoundEffect::Click_Button);
  ScreenFlow("_leaderboard_click");
}

// Leaves currentWorld alone; the arrows and page marks change only when SetCurrentWorld is called
// with the new world.
void UIMainMenuController::OnClickBtnNext() {
  if (swipe* pager = swipeController.Get()) pager->MoveTo(swipe::EDir::RIGHT);
}

void UIMainMenuController::OnClickBtnBack() {
  if (swipe* pager = swipeController.Get()) pager->MoveTo(swipe::EDir::LEFT);
}
