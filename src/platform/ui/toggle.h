#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace vn::ui {

/// An on/off switch: a click flips it. `graphic` is shown while on, `offGraphic` (optional) while off.
class Toggle : public Selectable, public IPointerClickHandler {
  VN_COMPONENT(Toggle, Selectable)

 public:
  Ref<Graphic> graphic;
  Ref<Graphic> offGraphic;
  /// On every change, with the new value; then onTurnOn or onTurnOff.
  UiEvent<bool> onValueChanged{"onValueChanged"};
  UiEvent<> onTurnOn{"onTurnOn"};
  UiEvent<> onTurnOff{"onTurnOff"};

  bool IsOn() const { return isOn_; }
  /// Changes the value and, if it changed, raises the events.
  void SetIsOn(bool on);
  /// Changes the value and its look without raising any event.
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& data) override;
  void RefreshLook() override;

 private:
  void UpdateGraphics();
  bool isOn_ = true;
};

}  // namespace vn::ui
