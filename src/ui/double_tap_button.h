#pragma once
#include "platform/scene/behaviour.h"
#include "platform/ui/event_handlers.h"

/// Tells the game controller whether the last click on its object was a double click (`DoubleTap`);
/// cleared when the pointer is lifted or leaves.
class DoubleTapButton : public vn::Behaviour,
                        public vn::ui::IPointerClickHandler,
                        public vn::ui::IPointerUpHandler,
                        public vn::ui::IPointerExitHandler {
  VN_COMPONENT(DoubleTapButton, vn::Behaviour)

  void OnPointerClick(vn::ui::PointerEventData& data) override;
  void OnPointerUp(vn::ui::PointerEventData& data) override;
  void OnPointerExit(vn::ui::PointerEventData& data) override;
};
