#pragma once
#include "ui/popups/ui_popup_confirm_controller.h"

/// The skill refill popup: the confirm popup with an empty title; the back key closes it.
class UIPopupReffilItemSupportController : public UIPopupConfirmController {
  VN_COMPONENT(UIPopupReffilItemSupportController, UIPopupConfirmController)

  /// Wires nothing.
  void OnCustomStart() override {}

 protected:
  void EventBack() override { Hide(); }
};
