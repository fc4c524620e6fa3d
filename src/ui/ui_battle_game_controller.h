#pragma once
#include <vector>

#include "audio/e_id_sound_effect.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui/ui_screen_base.h"

class BallItemView;
class GameController;
class UserData;

/// The play screen over a running level: the full-screen tap area, the skill bar, the next-beat board, the
/// level number, the win countdown, the tutorial texts, and the home, retry and shop buttons.
class UIBattleGameController : public UIScreenBase {
  VN_COMPONENT(UIBattleGameController, UIScreenBase)

  static constexpr float TIME_TAP = 0.05f;                    ///< at most one tap per this many seconds
  static constexpr float TIME_COUNT_HIDE_TUTORIAL_3 = 10.0f;  ///< idle seconds before "Tap to release beat"

  vn::Ref<vn::ui::Text> txtTimeCounter;
  vn::Ref<vn::ui::Text> txtLevelNumber;
  vn::Ref<vn::ui::Button> btnTrackTouchScreen;
  vn::Ref<vn::ui::Button> btnHint;
  vn::Ref<vn::ui::Button> btnShadow;
  vn::Ref<vn::ui::Button> btnSkip;
  vn::Ref<vn::ui::Text> txtHintNumber;
  vn::Ref<vn::ui::Text> txtShadowNumber;
  vn::Ref<vn::ui::Text> txtSkipNumber;
  vn::Ref<vn::ui::Text> txtTutorial_1;
  vn::Ref<vn::ui::Text> txtTutorial_2;
  vn::Ref<vn::ui::Text> txtTutorial_3;
  vn::Ref<vn::GameObject> imgHintAds;
  vn::Ref<vn::GameObject> imgShadowAds;
  vn::Ref<vn::GameObject> imgSkipAds;
  vn::Ref<BallItemView> ballItemView;  ///< board item template
  vn::Ref<vn::GameObject> trsBoard;
  vn::Ref<vn::GameObject> trsToolTip;  ///< the skill bar
  vn::Ref<vn::ui::Button> btnBackToHome;
  vn::Ref<vn::ui::Button> btnShop;
  vn::Ref<vn::ui::Button> btnRetry;

  std::vector<vn::Ref<BallItemView>> ballItems;  ///< one per turn
  vn::Ref<BallItemView> oldBallItem;             ///< item of the last released turn
  vn::Ref<BallItemView> oldNextBallItem;         ///< item marked as next
  float countTutorial_3 = 0;                     ///< seconds without a tap
  bool allowTap = true;
  float timerTap = 0;
  bool allowShowTutorial = true;

  bool AllowShowTutorial() const { return allowShowTutorial; }
  void SetAllowShowTutorial(bool allow) { allowShowTutorial = allow; }
  float CountTutorial_3() const { return countTutorial_3; }
  void SetCountTutorial_3(float seconds) { countTutorial_3 = seconds; }

  void OnCustomStart() override;
  void Show() override;
  void Hide() override;
  void OnEnable() override;
  void FixedUpdate() override;
  /// The back key, and Enter or Space as a tap on the tap area.
  void Update() override;

  /// A fresh board of `numberTurn` items, item 0 marked as next.
  void SetUpTurn(int numberTurn);
  /// The lit items show the equipped skin's picture (a new board, and a skin changed in the shop mid-level).
  void ShowSkinOnBoard();
  /// Lights item `turn` and marks the next one; `numberFull` is the last turn's index.
  void UpdateNextBall(int turn, int numberFull);
  void UpdateTextShowCurrentLevel(int currentLevel);
  void ShowTimeCounter();
  void HideTimeCounter();
  /// The countdown number (3, 2, 1) as the default float-to-text conversion writes it.
  void UpdateTimeCounter(float newValue);
  void ShowSkillBar();
  void HideSkillBar();
  void InteractableToolTip();
  void UnInteractableToolTip();
  /// Hides retry, shop and home while the win countdown runs.
  void HideButtonToCountDown();
  void ShowButtons();
  void ShowTutorial_1();
  void ShowTutorial_2();
  void HideTutorial_1();
  void HideTutorial_2();
  void HideTutorial_3();
  /// Skill buttons show no count: badges and counters hidden.
  void UpdateStageSkill();

  /// The tap area: one tap per TIME_TAP reaches the game controller.
  void OnClickTrackTouchScreen();
  /// The skill buttons: with a count above 0 the skill is used (the count stays); at 0 the press adds 3.
  void OnClickBtnHint();
  void OnClickBtnShadow();
  void OnClickBtnSkip();
  /// Whether a click at the middle of the tap area would reach it now (no popup or button over it).
  bool TapAreaReachable() const;
  void OnClickBtnBackToHome();
  void OnClickBtnRetry();
  void OnClickBtnShop();

 protected:
  /// Home, unless a popup is open or the shop is the current screen.
  void EventBack() override;

 private:
  void HideTutorials();
  /// True when the skill was used, false when the press only refilled its count.
  bool PressSkill(EIDSoundEffect sound, int32_t (UserData::*count)() const, void (UserData::*setCount)(int32_t),
                  void (GameController::*use)());
};
