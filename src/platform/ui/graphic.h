#pragma once
#include "platform/core/math.h"
#include "platform/render/affine2.h"
#include "platform/render/rect.h"
#include "platform/scene/behaviour.h"

namespace vn {
class DrawList;
}

namespace vn::ui {

class RectTransform;

/// Something a canvas draws in its element's rectangle, and the thing pointer raycasts hit. Drawn when its
/// object is active and it is enabled, in the canvas's tree order (later ones on top).
class Graphic : public Behaviour {
  VN_ABSTRACT_COMPONENT(Graphic, Behaviour)

 public:
  Color color = Color::White();
  /// Takes pointer raycasts (an invisible colour still does: a transparent full-screen image catches taps).
  bool raycastTarget = true;

  /// Where and how to draw, as the canvas computed it for this frame.
  struct DrawState {
    Affine2 toScreen;  ///< element space -> window pixels (origin top-left, y down)
    Rect rect;         ///< the element's rectangle in its own space
    float alpha = 1;   ///< product of the canvas groups above
  };

  RectTransform* rectTransform() const;
  /// Colour a control multiplies in for its pressed, highlighted or disabled look; not saved.
  void SetTransitionTint(Color tint) { transitionTint_ = tint; }
  Color TransitionTint() const { return transitionTint_; }
  /// color x transition tint, with the alpha of the canvas groups above.
  Color DrawColor(float groupAlpha) const;

  virtual void AppendDraw(DrawList& list, const DrawState& state) const = 0;
  /// Natural size for content-size fitting: a picture's native size, a text's measured size. `widthLimit`
  /// > 0 is the width text wraps at.
  virtual Vec2 PreferredSize(float widthLimit) const;
  /// Whether a point of element space hits this graphic: inside the rectangle by default.
  virtual bool HitTest(Vec2 localPoint, const Rect& rect) const { return rect.Contains(localPoint); }

 private:
  Color transitionTint_ = Color::White();
};

}  // namespace vn::ui
