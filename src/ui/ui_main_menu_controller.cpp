/*
 * Drives the home screen by turning button clicks into calls on the game controller, the sound
 * controller and the world pager. OnCustomStart wires the buttons once and applies the starting
 * world. Next and Back only ask the pager to move, while SetCurrentWorld updates the arrows and
 * the label. Controllers and widgets are looked up at each use and skipped when absent.
 */
#include "ui/ui_main_menu_controller.h"

#include <string>

#include "audio/sound_controller.h"
#include "flow/game_controller.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "ui/swipe.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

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
      .Field("txtWorld", &UIMainMenuController::txtWorld)
      .Field("imgBGTop", &UIMainMenuController::imgBGTop)
      .Field("trsWorldController", &UIMainMenuController::trsWorldController)
      .Field("worldController", &UIMainMenuController::worldController)
      .Field("trsMiniWorld", &UIMainMenuController::trsMiniWorld)
      .Field("trsMiniWorldItem", &UIMainMenuController::trsMiniWorldItem)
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
  // Applies the world loaded from the scene data, so the arrows and label agree with it before the
  // first swipe.
  SetCurrentWorld(currentWorld);
}

// The play button is switched separately from the screen object, here and in Hide, so an override
// must keep the two calls paired.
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

// Each time the menu is enabled it starts without the return button, which stays hidden until
// ShowBtnGotoMain is called.
void UIMainMenuController::OnEnable() { HideBtnGotoMain(); }

// Worlds count from 0 but are labelled from 1: world 0 reads "WORLD 1" and hides Back, world 19
// reads "WORLD 20" and hides Next. The value is not clamped and the pager is not moved, so the
// caller passes a world from 0 to LAST_WORLD that the pager already shows.
void UIMainMenuController::SetCurrentWorld(int world) {
  currentWorld = world;
  E::SetShown(btnBack, world != 0);
  E::SetShown(btnNext, world != LAST_WORLD);
  if (vn::ui::Text* label = txtWorld.Get()) label->text = "WORLD " + std::to_string(world + 1);
}

// Clones one mark for each world from 0 to LAST_WORLD, twenty in all, under the holder. Marks from
// an earlier call are not removed, so call it once per holder.
void UIMainMenuController::UpdateLevels() {
  vn::GameObject* markTemplate = trsMiniWorldItem.Get();
  vn::GameObject* marks = trsMiniWorld.Get();
  if (!markTemplate || !marks) return;
  // Hidden so that the template does not appear as an extra mark; each clone is switched on by
  // itself once it has its name.
  markTemplate->SetActive(false);
  vn::Scene* scene = gameObject()->scene();
  if (!scene) return;
  for (int world = 0; world <= LAST_WORLD; ++world) {
    vn::GameObject* mark = scene->Instantiate(*markTemplate, marks);
    mark->name = "World " + std::to_string(world + 1);
    mark->SetActive(true);
  }
}

void UIMainMenuController::UpdateStar(int number) {
  if (vn::ui::Text* stars = txtStar.Get()) stars->text = std::to_string(number);
}

void UIMainMenuController::ShowBtnGotoMain() { E::SetShown(btnShowMain, true); }
void UIMainMenuController::HideBtnGotoMain() { E::SetShown(btnShowMain, false); }
// Looks at the button's own active flag and answers false when no button is assigned.
bool UIMainMenuController::CheckShowBtnGotoMain() const {
  vn::ui::Button* button = btnShowMain.Get();
  return button && button->gameObject()->activeSelf();
}
void UIMainMenuController::ShowBGTop() { E::SetShown(imgBGTop, true); }
void UIMainMenuController::HideBGTop() { E::SetShown(imgBGTop, false); }

// Stops the menu music before the selection sound and the move to battle. Each controller is
// checked on its own, so a missing sound controller does not keep the battle from starting.
void UIMainMenuController::OnClickBtnPlay() {
  if (SoundController* sound = SoundController::Instance()) sound->StopMusicBG();
  UISound::Play(EIDSoundEffect::Select_Level);
  if (GameController* controller = GameController::Instance()) controller->GotoBattleGame();
}

// Undoes the scrolled-down state in one go: the scroll returns to position 1, the top background
// comes back, and the button hides itself since there is nothing left to return to.
void UIMainMenuController::OnClickBtnShowMain() {
  if (vn::ui::ScrollRect* scroll = scrollMain.Get()) scroll->SetVerticalNormalizedPosition(1);
  ShowBGTop();
  HideBtnGotoMain();
}

void UIMainMenuController::OnClickBtnShop() {
  UISound::Play(EIDSoundEffect::Click_Button);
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
}

// currentWorld is left alone here; it changes only when SetCurrentWorld is called, so the label
// does not run ahead of the pager.
void UIMainMenuController::OnClickBtnNext() {
  if (swipe* pager = swipeController.Get()) pager->MoveTo(swipe::EDir::RIGHT);
}

void UIMainMenuController::OnClickBtnBack() {
  if (swipe* pager = swipeController.Get()) pager->MoveTo(swipe::EDir::LEFT);
}
