#pragma once
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slide_direction.h"
#include "platform/ui/ui_event.h"

namespace vn::ui {

/// A bar whose handle shows and sets a position 0..1 (a scroll view's, or anything's). The handle moves
/// inside its parent's rectangle (the sliding area); dragging it sets the value, a press on the bar beside
/// the handle moves the value one handle size towards the pointer.
class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler {
  VN_COMPONENT(Scrollbar, Selectable)

 public:
  Ref<RectTransform> handleRect;
  SlideDirection direction = SlideDirection::LeftToRight;
  UiEvent<float> onValueChanged{"onValueChanged"};

  float Value() const { return value_; }
  /// Clamped to 0..1; listeners hear of a change.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  /// Handle length as a fraction of the sliding area, 0..1.
  float HandleSize() const { return size_; }
  void SetHandleSize(float size);

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void RefreshLook() override;

 private:
  void UpdateVisuals();
  RectTransform* SlidingArea() const;
  /// Value for a pointer at `screen`, the handle's grab offset taken off.
  bool ValueAt(Vec2 screen, float& value) const;

  float value_ = 0;
  float size_ = 0.2f;
  float grabOffset_ = 0;  // pointer minus handle centre along the axis, in sliding-area units
};

}  // namespace vn::ui
