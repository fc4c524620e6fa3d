/*
 * Exposes a sprite component's fields by name and turns the component into one world-space sprite
 * command on the draw list.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/render/draw_list.h"
#include "platform/render/render_field_traits.h"
#include "platform/scene/game_object.h"

namespace vn {

void SpriteRenderer::Reflect(FieldTable<SpriteRenderer>& f) {
  f.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY);
}

void SpriteRenderer::AppendDraw(DrawList& list, const Affine2& localToWorld) const {
  // Adds no command when the sprite is missing, has an empty rect or would be fully transparent.
  if (!sprite || !sprite->IsValid() || color.a <= 0) return;
  list.AddSprite(DrawSpace::World, *sprite, localToWorld, color, flipX, flipY);
}

VN_DEFINE_COMPONENT(SpriteRenderer)

}  // namespace vn
