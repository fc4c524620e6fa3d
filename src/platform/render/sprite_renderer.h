#pragma once
#include <memory>

#include "platform/core/math.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace vn {

/// Draws a sprite at its object's transform, tinted by `color`.
class SpriteRenderer : public Renderer {
  VN_COMPONENT(SpriteRenderer, Renderer)
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  using Renderer::AppendDraw;
  void AppendDraw(DrawList& list, const Affine2& localToWorld) const override;
};

}  // namespace vn
