#pragma once
#include "platform/render/affine2.h"
#include "platform/scene/behaviour.h"

namespace vn {

class DrawList;

/// Base of everything drawn in the world. Drawn while its object is active and it is enabled, ordered by
/// sortingOrder, then by world z (farther, i.e. larger z, first), then by scene order.
class Renderer : public Behaviour {
  VN_ABSTRACT_COMPONENT(Renderer, Behaviour)
 public:
  int sortingOrder = 0;

  /// Appends this renderer's world-space commands; `localToWorld` is its object's transform (xy part), which
  /// the draw list builder computes once per object on its walk down the tree.
  virtual void AppendDraw(DrawList& list, const Affine2& localToWorld) const = 0;
  /// The same with the transform computed here (for callers outside the builder).
  void AppendDraw(DrawList& list) const;

  /// Whether it was drawn since the last call: work done only for looks (particles, a worm's body) waits
  /// while nothing draws it (a headless run, or out of sight). One caller per renderer.
  bool TakeDrawn() {
    const bool drawn = drawn_;
    drawn_ = false;
    return drawn;
  }
  void MarkDrawn() const {
    if (!drawn_) {
      drawn_ = true;
      Drawn();
    }
  }

 protected:
  /// Told once when drawn after TakeDrawn (say, to ask for the next frame's step).
  virtual void Drawn() const {}
  mutable bool drawn_ = false;
};

}  // namespace vn
