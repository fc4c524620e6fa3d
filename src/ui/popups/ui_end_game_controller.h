#pragma once
#include "gameplay/e_end_game_stage.h"
#include "platform/ui/button.h"
#include "ui/ui_popup_base.h"

class UIHelper_V2;

/// The win or lose popup over a finished level.
class UIEndGameController : public UIPopupBase {
  VN_COMPONENT(UIEndGameController, UIPopupBase)

  static constexpr float CAMERA_SIZE_DEFAULT = 6.5f;
  static constexpr float CAMERA_SIZE_PHOTO = 9.0f;  ///< the win zooms the camera out to this...
  static constexpr float TIME_ZOOM_PHOTO = 0.45f;   ///< ...over this many seconds

  vn::Ref<vn::GameObject> titleWin;
  vn::Ref<vn::GameObject> titleLose;
  vn::Ref<vn::ui::Button> btnNextPlay;
  vn::Ref<vn::ui::Button> btnSkip;
  vn::Ref<vn::ui::Button> btnHome;
  vn::Ref<vn::ui::Button> btnRetry;
  vn::Ref<vn::GameObject> imgBG;      ///< lose background
  vn::Ref<vn::GameObject> imgFade;
  vn::Ref<vn::GameObject> imgStroke;  ///< photo frame
  vn::Ref<vn::GameObject> imgAds;     ///< video badge on the skip button
  vn::Ref<vn::GameObject> fXDrop;
  EEndGameStage eEndGame = EEndGameStage::WIN;
  vn::Ref<UIHelper_V2> uIHelper;  ///< optional; its ratio scales the lose popup

  /// A loss scales the popup by the aspect ratio of `uIHelper`; a win draws it full size with the camera zoom.
  void Show() override;
  void ShowWinGame();
  void ShowLoseGame();
  void ShowTitleWin();
  void ShowTitleLose();
  void EffectFadeTakePhoto();
  void EffectZoomPhoto();

  void OnClickBtnNextPlay();
  void OnClickBtnHome();
  /// After a win the level had advanced: step back one first.
  void OnClickRetry();
  /// Lose only: the next level at once when it is unlocked, otherwise after a rewarded video.
  void OnClickSkip();
  void SkillSkipLevel();

  void OnCustomStart() override;
  /// Undoes the win's camera zoom and stops this popup's tweens.
  void OnDisable() override;

 protected:
  void EventBack() override {}

 private:
  /// Scales the popup by `r`, and its full-screen layers by 1 / r so that they still cover the screen.
  void ScalePopup(float r);
};
