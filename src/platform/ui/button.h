#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace vn::ui {

/// A control that calls its listeners when clicked (pressed and released over it without a drag).
class Button : public Selectable, public IPointerClickHandler {
  VN_COMPONENT(Button, Selectable)

 public:
  UiEvent<> onClick{"onClick"};

  /// Clicks the button from code: listeners run when it is active and interactable.
  void Press();
  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace vn::ui
