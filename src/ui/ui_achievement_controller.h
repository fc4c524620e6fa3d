#pragma once
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "ui/ui_screen_base.h"

class AchievenmentItemController;

/// The achievements list, one item per achievement.
class UIAchievementController : public UIScreenBase {
  VN_COMPONENT(UIAchievementController, UIScreenBase)

  vn::Ref<vn::ui::Button> btnBackToMain;
  vn::Ref<vn::ui::ScrollRect> scrollMain;
  vn::Ref<vn::ui::RectTransform> scrollContent;  ///< resized on screens taller than 9:16
  vn::Ref<AchievenmentItemController> achievenmentItem;  ///< item template
  vn::Ref<vn::GameObject> trsContent;                    ///< item holder

  void OnCustomStart() override;
  /// Hides the template; the items come with the full list. Safe to call again.
  void SpawnItemFromData();
  void Show() override;
  void OnEnable() override;
  void OnClickBtnBackToMain();

 protected:
  void EventBack() override { OnClickBtnBackToMain(); }
};
