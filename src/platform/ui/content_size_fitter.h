#pragma once
#include <cstdint>

#include "platform/scene/behaviour.h"

namespace vn::ui {

class RectTransform;

/// Sizes its element to what it holds: the preferred size of the layout group or graphic on the same
/// object (a list's content grows with its items). Applied by the canvas at every layout, children first.
class ContentSizeFitter : public Behaviour {
  VN_COMPONENT(ContentSizeFitter, Behaviour)

 public:
  enum class FitMode : uint8_t { Unconstrained, PreferredSize };

  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  void Fit(RectTransform& self);
};

}  // namespace vn::ui
