#pragma once
#include "platform/scene/behaviour.h"

namespace vn::ui {

/// Fades, blocks or disables everything below its object at once.
class CanvasGroup : public Behaviour {
  VN_COMPONENT(CanvasGroup, Behaviour)

 public:
  float alpha = 1;            ///< multiplies the colour alpha of every graphic below
  bool interactable = true;   ///< false: no control below reacts
  bool blocksRaycasts = true; ///< false: pointers pass through everything below

  /// False when an enabled group on `object` or above it is not interactable.
  static bool AllowsInteraction(const GameObject* object);
};

}  // namespace vn::ui
