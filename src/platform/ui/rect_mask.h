#pragma once
#include "platform/scene/behaviour.h"

namespace vn::ui {

/// Cuts the drawing and the pointer hits of everything below its object to the object's rectangle (its
/// axis-aligned bounds on screen). A scroll view's viewport carries one.
class RectMask : public Behaviour {
  VN_COMPONENT(RectMask, Behaviour)
};

}  // namespace vn::ui
