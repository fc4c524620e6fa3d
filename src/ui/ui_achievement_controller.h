#pragma once
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "ui/ui_screen_base.h"

class AchievenmentItemController;
class ScrollContentFillSize;

/// The achievements list, one item per achievement.
class UIAchievementController : public UIScreenBase {
  VN_COMPONENT(UIAchievementController, UIScreenBase)

  vn::Ref<vn::ui::Button> btnBackToMain;
  vn::Ref<vn::ui::ScrollRect> scrollMain;
  vn::Ref<vn::ui::RectTransform> scrollContent;  ///< resized on screens taller than 9:16
  vn::Ref<AchievenmentItemController> achievenmentItem;  ///< item template
  vn::Ref<vn::GameObject> trsContent;                    ///< item holder
  vn::Ref<ScrollContentFillSize> contentFillSize;

  void OnCustomStart() override;
  /// An item per achievement row, in table order, registered by id. Safe to call again: items made stay.
  void SpawnItemFromData();
  /// Refreshes every item, then shows the list.
  void Show() override;
  void OnEnable() override;
  void OnClickBtnBackToMain();

 protected:
  void EventBack() override { OnClickBtnBackToMain(); }
};
