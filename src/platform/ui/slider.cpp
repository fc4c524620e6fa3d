/*
 * Maps a pointer position to a fraction of the track, the fraction to a value in the range, and
 * the value back to anchors for the fill and handle. Presses and drags share SetFromPointer, which
 * ends in SetValue, so user input and code calls get the same clamping and change event.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/field_table.h"

namespace vn::ui {

void Slider::Reflect(FieldTable<Slider>& f) {
  f.Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_);
}
VN_DEFINE_COMPONENT(Slider)

float Slider::ClampValue(float value) const {
  // Orders the bounds, since a range may run downwards with minValue above maxValue.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value = Clamp(value, lo, hi);
  // Halves round away from zero: in a range of 0 to 10, 2.5 becomes 3.
  return wholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const {
  // An empty range would divide by zero.
  if (maxValue == minValue) return 0;
  // Works for a downward range too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25. The clamp
  // covers limits changed after value_ was stored.
  return Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetValueWithoutNotify(float value) {
  if (!std::isfinite(value)) return;
  value_ = ClampValue(value);
  UpdateVisuals();
}

void Slider::SetValue(float value) {
  float before = value_;
  SetValueWithoutNotify(value);
  // With wholeNumbers, a drag that stays within one step stores the same value and raises nothing.
  if (value_ != before) onValueChanged.Invoke(this, value_);
}

void Slider::RefreshLook() {
  Selectable::RefreshLook();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  int axis = SlideAxis(direction);
  bool reversed = SlideReversed(direction);
  float n = NormalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    // The fill grows from the end where the value starts: a fraction of 0.25 spans 0 to 0.25, or
    // 0.75 to 1 when reversed.
    AxisOf(fill->anchorMin, axis) = reversed ? 1 - n : 0;
    AxisOf(fill->anchorMax, axis) = reversed ? 1 : n;
  }
  if (RectTransform* handle = handleRect.Get()) {
    float at = reversed ? 1 - n : n;
    // Both anchors meet at one point, so the handle keeps its own length along the axis.
    AxisOf(handle->anchorMin, axis) = at;
    AxisOf(handle->anchorMax, axis) = at;
  }
}

void Slider::SetFromPointer(Vec2 screen) {
  // The handle's parent is the track when there is a handle; a slider with only a fill uses the
  // fill's parent.
  RectTransform* moved = handleRect.Get() ? handleRect.Get() : fillRect.Get();
  RectTransform* area = moved ? moved->ParentRect() : nullptr;
  Vec2 local;
  if (!area || !area->ScreenPointToLocal(screen, local)) return;
  int axis = SlideAxis(direction);
  Rect r = area->GetRect();
  float min = axis == 0 ? r.x : r.y, length = axis == 0 ? r.width : r.height;
  if (length <= 0) return;
  // A pointer beyond either end pins the value there. With min -320 and length 640, a pointer at
  // 64 gives 384 / 640 = 0.6.
  float n = Clamp01((AxisOf(local, axis) - min) / length);
  SetNormalizedValue(SlideReversed(direction) ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (data.button == PointerButton::Left && IsInteractable()) SetFromPointer(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left && IsActiveAndEnabled() && IsInteractable()) SetFromPointer(data.position);
}

}  // namespace vn::ui
