#pragma once
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slide_direction.h"
#include "platform/ui/ui_event.h"

namespace vn::ui {

/// A value between minValue and maxValue shown by a fill (its rectangle spans the value's share of its
/// parent) and a handle; a press or drag puts the value under the pointer.
class Slider : public Selectable,
               public IInitializePotentialDragHandler,
               public IDragHandler {
  VN_COMPONENT(Slider, Selectable)

 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SlideDirection direction = SlideDirection::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged{"onValueChanged"};

  float Value() const { return value_; }
  /// Clamped to minValue..maxValue (rounded with wholeNumbers); listeners hear of a change.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  /// The value as a fraction 0..1 of the range.
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized) { SetValue(Lerp(minValue, maxValue, Clamp01(normalized))); }

  void OnPointerDown(PointerEventData& data) override;
  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void RefreshLook() override;

 private:
  float ClampValue(float value) const;
  void UpdateVisuals();
  void SetFromPointer(Vec2 screen);

  float value_ = 0;
};

}  // namespace vn::ui
