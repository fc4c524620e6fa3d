/*
 * Turns presses and drags into a value and mirrors that value in the handle's anchors. Pointer
 * positions pass through ValueAt into SetValue, which clamps, repositions the handle and raises
 * the event. OnBeginDrag must run before OnDrag, because it sets the grabOffset_ that ValueAt
 * subtracts.
 */
#include "platform/ui/scrollbar.h"

#include <cmath>

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"

namespace vn::ui {

void Scrollbar::Reflect(FieldTable<Scrollbar>& f) {
  f.Field("handleRect", &Scrollbar::handleRect)
      .Field("direction", &Scrollbar::direction)
      .Field("value", &Scrollbar::value_)
      .Field("size", &Scrollbar::size_);
}
VN_DEFINE_COMPONENT(Scrollbar)

void Scrollbar::SetValueWithoutNotify(float value) {
  // NaN and infinity leave the old value in place.
  if (!std::isfinite(value)) return;
  value_ = Clamp01(value);
  UpdateVisuals();
}

void Scrollbar::SetValue(float value) {
  float before = value_;
  SetValueWithoutNotify(value);
  // Compares after clamping, so asking for 1.5 while already at 1 raises no event.
  if (value_ != before) onValueChanged.Invoke(this, value_);
}

void Scrollbar::SetHandleSize(float size) {
  if (!std::isfinite(size)) return;
  size_ = Clamp01(size);
  UpdateVisuals();
}

void Scrollbar::RefreshLook() {
  Selectable::RefreshLook();
  UpdateVisuals();
}

RectTransform* Scrollbar::SlidingArea() const {
  RectTransform* handle = handleRect.Get();
  return handle ? handle->ParentRect() : nullptr;
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = handleRect.Get();
  if (!handle) return;
  int axis = SlideAxis(direction);
  // The handle's start can travel only 1 - size_, which keeps its end within the area: value 0.5
  // with size 0.2 gives anchors 0.4 to 0.6, and value 1 gives 0.8 to 1.
  float start = (SlideReversed(direction) ? 1 - value_ : value_) * (1 - size_);
  AxisOf(handle->anchorMin, axis) = start;
  AxisOf(handle->anchorMax, axis) = start + size_;
  AxisOf(handle->anchorMin, 1 - axis) = 0;
  AxisOf(handle->anchorMax, 1 - axis) = 1;
}

bool Scrollbar::ValueAt(Vec2 screen, float& value) const {
  RectTransform* area = SlidingArea();
  Vec2 local;
  if (!area || !area->ScreenPointToLocal(screen, local)) return false;
  int axis = SlideAxis(direction);
  Rect r = area->GetRect();
  float min = axis == 0 ? r.x : r.y, length = axis == 0 ? r.width : r.height;
  float handleLength = length * size_, travel = length - handleLength;
  // A handle that fills the area has nowhere to go; leaving here also avoids dividing by zero.
  if (travel <= 0) return false;
  // Inverse of UpdateVisuals, measured at the handle's centre. With min -50, length 100, size 0.2
  // and no grab offset, a pointer at 0 gives (0 + 50 - 10) / 80 = 0.5. The result may fall outside
  // 0..1; SetValue clamps it.
  float v = (AxisOf(local, axis) - grabOffset_ - min - handleLength * 0.5f) / travel;
  value = SlideReversed(direction) ? 1 - v : v;
  return true;
}

void Scrollbar::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (data.button != PointerButton::Left || !IsInteractable()) return;
  RectTransform* handle = handleRect.Get();
  if (handle && handle->ContainsScreenPoint(data.position)) return;
  // Drops the offset of an earlier drag, which would shift the target compared below.
  grabOffset_ = 0;
  float target;
  if (ValueAt(data.position, target)) SetValue(target > value_ ? value_ + size_ : value_ - size_);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Scrollbar::OnBeginDrag(PointerEventData& data) {
  // Stays 0 when the drag starts beside the handle, so the handle then centres on the pointer.
  grabOffset_ = 0;
  RectTransform* handle = handleRect.Get();
  RectTransform* area = SlidingArea();
  Vec2 local;
  if (!handle || !area || !handle->ContainsScreenPoint(data.position) || !area->ScreenPointToLocal(data.position, local))
    return;
  // Keep the point of the handle that was grabbed under the pointer.
  int axis = SlideAxis(direction);
  Rect r = area->GetRect();
  float min = axis == 0 ? r.x : r.y, length = axis == 0 ? r.width : r.height;
  float start = (SlideReversed(direction) ? 1 - value_ : value_) * (1 - size_);
  grabOffset_ = AxisOf(local, axis) - (min + length * (start + size_ * 0.5f));
}

void Scrollbar::OnDrag(PointerEventData& data) {
  if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !IsInteractable()) return;
  float v;
  if (ValueAt(data.position, v)) SetValue(v);
}

}  // namespace vn::ui
