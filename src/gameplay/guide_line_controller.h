#pragma once
#include <memory>
#include <vector>

#include "platform/scene/behaviour.h"

namespace vn {
class Sprite;
namespace ui {
class Button;
}
}  // namespace vn

/// A guide-button stub: when created it hides its button and the text beside it. Nothing else.
class GuideLineController : public vn::Behaviour {
  VN_COMPONENT(GuideLineController, vn::Behaviour)

  vn::Ref<vn::GameObject> trsGuideLine;
  vn::Ref<vn::ui::Button> btnShow;
  std::vector<std::shared_ptr<vn::Sprite>> sprites;
  bool isShow = false;

  void Awake() override;
};
