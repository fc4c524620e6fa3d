#pragma once
#include "platform/ui/button.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "ui/ui_screen_base.h"

class swipe;

/// The home screen: play, the star count, the shop, settings, achievements and leaderboard buttons, and
/// the world pager of the level map.
class UIMainMenuController : public UIScreenBase {
  VN_COMPONENT(UIMainMenuController, UIScreenBase)

  static constexpr int LAST_WORLD = 19;

  vn::Ref<vn::ui::Button> btnPlay;
  vn::Ref<vn::ui::Button> btnShowMain;
  vn::Ref<vn::ui::Button> btnShop;
  vn::Ref<vn::ui::Button> btnSetting;
  vn::Ref<vn::ui::Button> btnAchievement;
  vn::Ref<vn::ui::Button> btnLeaderBoard;
  vn::Ref<vn::ui::Button> btnNext;
  vn::Ref<vn::ui::Button> btnBack;
  vn::Ref<vn::ui::ScrollRect> scrollMain;
  vn::Ref<vn::ui::ScrollRect> scrollLevel;
  vn::Ref<vn::ui::Text> txtStar;
  /// "WORLD n" of the world the pager has settled on.
  vn::Ref<vn::ui::Text> txtWorld;
  vn::Ref<vn::GameObject> imgBGTop;
  vn::Ref<vn::GameObject> trsWorldController;  ///< holder of the world cards
  vn::Ref<vn::GameObject> worldController;     ///< world-card template
  vn::Ref<vn::GameObject> trsMiniWorld;        ///< holder of the page marks
  vn::Ref<vn::GameObject> trsMiniWorldItem;    ///< page-mark template
  vn::Ref<swipe> swipeController;
  vn::Ref<vn::GameObject> trs1;
  vn::Ref<vn::GameObject> trs2;

  int currentWorld = 0;
  bool isViewMain = true;
  bool isViewLevel = false;

  int CurrentWorld() const { return currentWorld; }
  /// Stores the world; Back shows except on world 0, Next except on the last.
  void SetCurrentWorld(int world);

  void OnCustomStart() override;
  void Show() override;
  void Hide() override;
  void OnEnable() override;

  /// Builds the page marks of the level map (the world cards come with the map).
  void UpdateLevels();
  /// txtStar shows the number.
  void UpdateStar(int number);
  void ShowBtnGotoMain();
  void HideBtnGotoMain();
  bool CheckShowBtnGotoMain() const;
  void ShowBGTop();
  void HideBGTop();

  void OnClickBtnPlay();
  void OnClickBtnShowMain();
  void OnClickBtnShop();
  void OnClickBtnSetting();
  void OnClickBtnAchievement();
  void OnClickBtnLeaderBoard();
  void OnClickBtnNext();
  void OnClickBtnBack();

 protected:
  /// Does nothing: the back key never leaves the home screen.
  void EventBack() override {}
};
