#pragma once
#include "platform/scene/behaviour.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

class ScrollRectEx;

/// The main menu's two vertical views: the outer page moves first; once it has reached `maxY` the level
/// area below it takes over the running drag, and pulling the level area past its top hands the drags
/// back to the page.
class ScrollCustom : public vn::Behaviour {
  VN_COMPONENT(ScrollCustom, vn::Behaviour)

  vn::Ref<vn::ui::ScrollRect> scrollExMain;
  vn::Ref<ScrollRectEx> scrollExLevel;
  vn::Ref<vn::ui::RectTransform> trsContentMain;
  float maxY = 0;  ///< the outer content's highest local y
  vn::Ref<vn::GameObject> topBG;
  float lastValue = 1;

  void OnMainMoved();
  void OnLevelMoved(float v);

  void Awake() override;
  void OnDestroy() override;

 private:
  int mainListener_ = 0, levelListener_ = 0;
};
