#pragma once
#include "platform/scene/behaviour.h"
#include "platform/ui/rect_transform.h"

/// Gives the canvas scale to code that sizes things by hand.
class UIManager : public vn::Behaviour {
  VN_COMPONENT(UIManager, vn::Behaviour)

  /// The first manager created, or null.
  static UIManager* Instance();

  vn::Ref<vn::ui::RectTransform> rectCanvas;  ///< the root canvas's rectangle

  /// x of rectCanvas's local scale; 1 without a canvas.
  float GetScaleUI() const;

  void Awake() override;
  void OnDestroy() override;
};
