/*
 * Builds sprites that cover a whole texture and turns their pixel rect into texture coordinates or
 * world-space bounds.
 */
#include "platform/render/sprite.h"

namespace vn {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  if (texture) {
    s->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    s->name = texture->name;
  }
  s->texture = std::move(texture);
  // Zero or negative falls back to 100, since WorldSize divides by it.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

Rect Sprite::UvRect() const {
  if (!texture || !texture->IsValid()) return {0, 0, 1, 1};
  float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
  return {rect.x / tw, rect.y / th, rect.width / tw, rect.height / th};
}

Rect Sprite::LocalBounds() const {
  Vec2 size = WorldSize();
  // A 200 x 100 picture at 100 pixels per unit with a centred pivot gives {-1, -0.5, 2, 1}.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

}  // namespace vn
