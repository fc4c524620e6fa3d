#include "platform/ui/toggle.h"

#include "platform/scene/field_table.h"

namespace vn::ui {

void Toggle::Reflect(FieldTable<Toggle>& f) {
  f.Field("isOn", &Toggle::isOn_).Field("graphic", &Toggle::graphic).Field("offGraphic", &Toggle::offGraphic);
}
VN_DEFINE_COMPONENT(Toggle)

void Toggle::UpdateGraphics() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
  if (Graphic* g = offGraphic.Get()) g->SetEnabled(!isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  UpdateGraphics();
}

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(this, on);
  // A listener may have flipped it back; raise the event of the value it was set to.
  (on ? onTurnOn : onTurnOff).Invoke(this);
}

void Toggle::RefreshLook() {
  Selectable::RefreshLook();
  UpdateGraphics();
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace vn::ui
