#pragma once
#include <memory>

#include "platform/render/sprite.h"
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
  vn::Ref<vn::GameObject> imgBGTop;
  vn::Ref<vn::GameObject> trsWorldController;  ///< holder of the world cards
  vn::Ref<vn::GameObject> worldController;     ///< world-card template
  vn::Ref<vn::GameObject> trsMiniWorld;        ///< holder of the page marks
  vn::Ref<vn::GameObject> trsMiniWorldItem;    ///< page-mark template
  std::shared_ptr<vn::Sprite> sprPageMark;        ///< a page mark
  std::shared_ptr<vn::Sprite> sprPageMarkActive;  ///< the mark of the settled world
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
  void Awake() override;

  /// Builds the level map once: twenty world cards of ten level items, and a page mark per world.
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

 private:
  /// "ux_screenflow" with the main menu's screen action "scr_main_menu" + `action`.
  static void ScreenFlow(const std::string& action);

 protected:
  /// Does nothing: the back key never leaves the home screen.
  void EventBack() override {}
};
