#pragma once
#include "platform/ui/scroll_rect.h"
#include "ui/ui_screen_base.h"

/// A plain list of every loaded level, one "Level n" row each.
class UIMapLevel : public UIScreenBase {
  VN_COMPONENT(UIMapLevel, UIScreenBase)

  vn::Ref<vn::GameObject> toChoose;    ///< row template (an ItemLevelToChoose)
  vn::Ref<vn::GameObject> trsContent;  ///< row holder
  vn::Ref<vn::ui::ScrollRect> scrMain;

  /// One row per level template in the cache, in level order.
  void OnCustomStart() override;

 protected:
  void EventBack() override {}
};
