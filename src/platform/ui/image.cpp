/*
 * Draws an element as a tinted sprite quad or, without a valid sprite, as a plain tinted shape.
 * Sizes come from the sprite's pixels, used directly as canvas units.
 */
#include "platform/ui/image.h"

#include <cmath>

#include "platform/render/draw_list.h"
#include "platform/render/render_field_traits.h"
#include "platform/scene/field_table.h"
#include "platform/ui/rect_transform.h"

namespace vn::ui {

void Image::Reflect(FieldTable<Image>& f) {
  f.Field("sprite", &Image::sprite).Field("cornerRadius", &Image::cornerRadius);
}
VN_DEFINE_COMPONENT(Image)

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite || !sprite->IsValid()) return;
  // Brings the anchors to one point, so that sizeDelta alone gives the size.
  rt->anchorMax = rt->anchorMin;
  rt->sizeDelta = sprite->PixelSize();
}

Vec2 Image::PreferredSize(float widthLimit) const {
  const auto& s = ActiveSprite();
  if (s && s->IsValid()) return s->PixelSize();
  return Graphic::PreferredSize(widthLimit);
}

void Image::AppendDraw(DrawList& list, const DrawState& state) const {
  Color tint = DrawColor(state.alpha);
  // Skips only the drawing: the canvas has already recorded the item, so an invisible image still
  // takes raycasts.
  if (tint.a <= 0 || state.rect.IsEmpty()) return;
  const Affine2& m = state.toScreen;
  const Rect& r = state.rect;
  const auto& pic = ActiveSprite();
  if (!pic || !pic->IsValid()) {
    // Rounded corners need an unrotated, unsheared matrix; otherwise the plain shape falls through
    // to an untextured quad.
    bool axisAligned = m.b == 0 && m.c == 0;
    if (axisAligned) {
      // The y flip makes the determinant negative, hence abs: a scale of 0.5 gives -0.25, then
      // 0.5, and a radius of 20 becomes 10 pixels.
      float scale = std::sqrt(std::abs(m.Determinant()));
      list.AddRect(DrawSpace::Screen, RectTransform::MappedBounds(m, r), tint, cornerRadius * scale);
      return;
    }
  }
  DrawQuad quad;
  if (pic && pic->IsValid()) {
    quad.texture = pic->texture;
    quad.uv = pic->UvRect();
  }
  quad.tint = tint;
  // Element space is y up: the picture's top edge is the rectangle's yMax.
  quad.corners[0] = m.Apply({r.x, r.yMax()});
  quad.corners[1] = m.Apply({r.xMax(), r.yMax()});
  quad.corners[2] = m.Apply({r.xMax(), r.y});
  quad.corners[3] = m.Apply({r.x, r.y});
  list.AddQuad(DrawSpace::Screen, std::move(quad));
}

}  // namespace vn::ui
