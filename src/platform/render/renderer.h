#pragma once
#include "platform/scene/behaviour.h"

namespace vn {

class DrawList;

/// Base of everything drawn in the world. Drawn while its object is active and it is enabled, ordered by
/// sortingOrder, then by world z (farther, i.e. larger z, first), then by scene order.
class Renderer : public Behaviour {
  VN_ABSTRACT_COMPONENT(Renderer, Behaviour)
 public:
  int sortingOrder = 0;

  /// Appends this renderer's world-space commands.
  virtual void AppendDraw(DrawList& list) const = 0;
};

}  // namespace vn
