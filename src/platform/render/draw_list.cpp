/*
 * Builds textured quads from sprites or rectangles, storing corners in the fixed order top-left,
 * top-right, bottom-right, bottom-left.
 */
#include "platform/render/draw_list.h"

#include "platform/render/sprite.h"

namespace vn {

DrawQuad DrawQuad::FromSprite(const Sprite& sprite, const Affine2& spriteToSpace, Color tint, bool flipX, bool flipY) {
  DrawQuad q;
  q.texture = sprite.texture;
  Rect b = sprite.LocalBounds();
  // Sprite space has y up, so the picture's top edge is yMax.
  q.corners[0] = spriteToSpace.Apply({b.x, b.yMax()});
  q.corners[1] = spriteToSpace.Apply({b.xMax(), b.yMax()});
  q.corners[2] = spriteToSpace.Apply({b.xMax(), b.y});
  q.corners[3] = spriteToSpace.Apply({b.x, b.y});
  q.uv = sprite.UvRect();
  q.tint = tint;
  q.flipX = flipX;
  q.flipY = flipY;
  return q;
}

DrawQuad DrawQuad::FromRect(const Rect& rect, std::shared_ptr<const Texture> texture, Rect uv, Color tint, bool yDown) {
  DrawQuad q;
  q.texture = std::move(texture);
  // For y = 10 and height 20, the top is 10 with y down but 30 with y up.
  float top = yDown ? rect.y : rect.yMax();
  float bottom = yDown ? rect.yMax() : rect.y;
  q.corners[0] = {rect.x, top};
  q.corners[1] = {rect.xMax(), top};
  q.corners[2] = {rect.xMax(), bottom};
  q.corners[3] = {rect.x, bottom};
  q.uv = uv;
  q.tint = tint;
  return q;
}

}  // namespace vn
