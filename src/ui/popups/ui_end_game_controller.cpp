/*
 * Runs the end-of-game popup for a win or a loss. ShowWinGame and ShowLoseGame first call Show,
 * which reads the stage from the game controller and sets the scale and effects, and then set
 * their own title and buttons over its defaults. The button handlers lead to the next level, the
 * main menu, a retry or a skip, the last one paid for with a rewarded video while the next level
 * is locked. OnDisable resets the camera and the drop effect.
 */
#include "ui/popups/ui_end_game_controller.h"

#include "config/config_variables.h"
#include "flow/game_controller.h"
#include "platform/render/camera.h"
#include "platform/scene/field_table.h"
#include "platform/ui/rect_transform.h"
#include "services/ads_manager.h"
#include "platform/tween/tweens.h"
#include "ui/popups/ui_popup_confirm_controller.h"
#include "ui/ui_elements.h"
#include "ui/ui_helper_v2.h"
#include "ui/ui_sound.h"

using E = UIElements;

void UIEndGameController::Reflect(vn::FieldTable<UIEndGameController>& f) {
  f.Field("titleWin", &UIEndGameController::titleWin)
      .Field("titleLose", &UIEndGameController::titleLose)
      .Field("btnNextPlay", &UIEndGameController::btnNextPlay)
      .Field("btnSkip", &UIEndGameController::btnSkip)
      .Field("btnHome", &UIEndGameController::btnHome)
      .Field("btnRetry", &UIEndGameController::btnRetry)
      .Field("imgBG", &UIEndGameController::imgBG)
      .Field("imgFade", &UIEndGameController::imgFade)
      .Field("imgStroke", &UIEndGameController::imgStroke)
      .Field("imgAds", &UIEndGameController::imgAds)
      .Field("fXDrop", &UIEndGameController::fXDrop)
      .Field("uIHelper", &UIEndGameController::uIHelper);
}
VN_DEFINE_COMPONENT(UIEndGameController)

void UIEndGameController::OnCustomStart() {
  E::Bind(btnNextPlay, [this] { OnClickBtnNextPlay(); });
  E::Bind(btnHome, [this] { OnClickBtnHome(); });
  E::Bind(btnRetry, [this] { OnClickRetry(); });
  E::Bind(btnSkip, [this] { OnClickSkip(); });
}

void UIEndGameController::Show() {
  UIPopupBase::Show();
  GameController* controller = GameController::Instance();
  E::SetShown(btnNextPlay, true);
  E::SetShown(btnSkip, false);
  if (controller) {
    controller->HideTimeCounter();
    // Must come before the branch below. The two callers assign eEndGame only after Show returns,
    // so the branch relies on the controller's stage, or on the value left from the last display
    // when there is no controller.
    eEndGame = controller->EEndGame();
  }
  E::SetShown(imgFade, false);
  E::SetShown(imgStroke, false);
  if (eEndGame == EEndGameStage::LOSE) {
    // Without the helper a loss is drawn at full size.
    ScalePopup(uIHelper ? uIHelper->ratio : 1.0f);
  } else {
    // A win after a loss is drawn full size again.
    ScalePopup(1.0f);
    E::SetShown(fXDrop, true);
    EffectFadeTakePhoto();
    EffectZoomPhoto();
  }
}

void UIEndGameController::ScalePopup(float r) {
  // Written as a negated test so that NaN is caught as well as zero and negative values; the
  // division below needs a positive ratio.
  if (!(r > 0)) r = 1;
  transform().SetLocalScale({r, r, 1});
  // On a tall screen the shrunk popup would leave the level uncovered round its edges.
  for (const auto& child : gameObject()->children()) {
    auto* rect = child->GetComponent<vn::ui::RectTransform>();
    const bool fullScreen = rect && rect->anchorMin == vn::Vec2{0, 0} && rect->anchorMax == vn::Vec2{1, 1};
    // Cancels the parent's scale: at r = 0.8 the child gets 1.25, and 0.8 x 1.25 = 1. Calling with
    // r = 1 resets both the popup and these children.
    if (fullScreen) child->transform.SetLocalScale({1 / r, 1 / r, 1});
  }
}

void UIEndGameController::ShowWinGame() {
  // Show has to come first, because it sets btnNextPlay and btnSkip itself and would overwrite the
  // choices below.
  Show();
  ShowTitleWin();
  E::SetShown(btnNextPlay, true);
  E::SetShown(btnHome, true);
  E::SetShown(btnRetry, true);
  E::SetShown(btnSkip, false);
  E::SetShown(imgBG, false);
  eEndGame = EEndGameStage::WIN;
}

void UIEndGameController::ShowLoseGame() {
  Show();
  ShowTitleLose();
  E::SetShown(btnNextPlay, false);
  E::SetShown(btnHome, true);
  E::SetShown(btnRetry, true);
  E::SetShown(btnSkip, true);
  E::SetShown(imgBG, true);
  eEndGame = EEndGameStage::LOSE;
  GameController* controller = GameController::Instance();
  // The ad mark follows the same test as OnClickSkip: it is shown when a skip would ask for a
  // video. Without a controller it is shown too.
  E::SetShown(imgAds, !(controller && controller->CheckNextLevelIsUnlock()));
}

void UIEndGameController::ShowTitleWin() {
  E::SetShown(titleWin, true);
  E::SetShown(titleLose, false);
}

void UIEndGameController::ShowTitleLose() {
  E::SetShown(titleLose, true);
  E::SetShown(titleWin, false);
}

void UIEndGameController::EffectFadeTakePhoto() {
  // Zooms the level out behind the popup; not tagged, so it finishes even if the popup closes first.
  Tweens().Value(CAMERA_SIZE_DEFAULT, CAMERA_SIZE_PHOTO, TIME_ZOOM_PHOTO, [](float size) {
    // The camera is looked up on every step and nothing of the popup is captured, since the tween
    // may outlive it.
    if (vn::Camera* camera = vn::Camera::main()) camera->orthographicSize = size;
  });
}

void UIEndGameController::EffectZoomPhoto() { E::SetShown(imgStroke, true); }

void UIEndGameController::OnClickBtnNextPlay() {
  UISound::Play(EIDSoundEffect::Click_Button);
  GameController* controller = GameController::Instance();
  if (!controller) return;
  // When the next level is not live, a notice is shown instead, and its callback leads to the main
  // menu.
  if (controller->CheckNextLevelLive()) {
    controller->GotoBattleGame();
    return;
  }
  if (UIPopupConfirmController* confirm = controller->uIPopupConfirm.Get())
    confirm->Show(ConfigVariables::POPUP_NAME_NOTIFICATION, ConfigVariables::POPUP_NOTIFICATION_CONTENT_LEVL_COMING_SOON,
                  true, [] {
                    // Fetched again because the callback runs later, when the pointer from the
                    // click may no longer hold.
                    if (GameController* gc = GameController::Instance()) gc->ShowUIMainMenu();
                  });
}

void UIEndGameController::OnClickBtnHome() {
  UISound::Play(EIDSoundEffect::Click_Button);
  if (GameController* controller = GameController::Instance()) controller->ShowUIMainMenu();
}

void UIEndGameController::OnClickRetry() {
  UISound::Play(EIDSoundEffect::Click_Button);
  GameController* controller = GameController::Instance();
  if (!controller) return;
  // Only a retry after a win calls SetOldLevel, and it does so before the battle is entered; after
  // a loss the current level is used as it is.
  if (eEndGame == EEndGameStage::WIN) controller->SetOldLevel();
  controller->GotoBattleGame();
}

void UIEndGameController::OnClickSkip() {
  UISound::Play(EIDSoundEffect::Click_Button);
  GameController* controller = GameController::Instance();
  if (!controller) return;
  if (controller->CheckNextLevelIsUnlock()) {
    SkillSkipLevel();
    return;
  }
  // Used both when there is no ads manager and for the two failure callbacks of the video. It
  // captures nothing, so it does not depend on this popup.
  auto failed = [] {
    if (GameController* gc = GameController::Instance())
      gc->ShowPopupNotification(ConfigVariables::POPUP_NOTIFICATION_CONTENT_WATCH_FAIL, false, nullptr);
  };
  AdsManager* ads = AdsManager::Instance();
  if (!ads) {
    failed();
    return;
  }
  // The video ends some time after this call, so the reward callback holds a reference it can test
  // instead of a bare this. If the popup is gone by then, no skip happens.
  vn::Ref<UIEndGameController> self(this);
  ads->ShowRewardedVideo(
      [self] {
        if (UIEndGameController* popup = self.Get()) popup->SkillSkipLevel();
      },
      failed, failed, "SkillSkip_END_GAME", std::to_string(controller->CurrentIDLevel()), "END GAME SCREEN");
}

void UIEndGameController::SkillSkipLevel() {
  if (GameController* controller = GameController::Instance()) controller->HandleSkillSkipLevel();
}

void UIEndGameController::OnDisable() {
  // Show only turns this effect on, and only for a win; hiding it here keeps it from appearing on
  // a later loss.
  E::SetShown(fXDrop, false);
  if (vn::Camera* camera = vn::Camera::main()) camera->orthographicSize = CAMERA_SIZE_DEFAULT;
  Tweens().Kill(this);
}
