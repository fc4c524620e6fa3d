#pragma once
#include <memory>
#include <string>

#include "platform/render/rect.h"
#include "platform/render/texture.h"

namespace vn {

/// A picture cut from a texture. `rect` is in texture pixels (x, y from the top-left); `pivot` is normalised
/// within the rect with (0, 0) the bottom-left and (0.5, 0.5) the centre.
class Sprite {
 public:
  std::shared_ptr<Texture> texture;
  Rect rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  std::string name;
  std::string path;  ///< resource path it was loaded from (how prefabs name it); empty when made in code

  /// The whole texture, pivot at the centre.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100);

  bool IsValid() const { return texture && texture->IsValid() && !rect.IsEmpty(); }
  /// Size in world units.
  Vec2 WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  /// Size in pixels (the picture's native size).
  Vec2 PixelSize() const { return {rect.width, rect.height}; }
  /// `rect` in normalised texture coordinates (u right, v down).
  Rect UvRect() const;
  /// The sprite's local-space rectangle in world units (bottom-left corner relative to the pivot).
  Rect LocalBounds() const;
};

}  // namespace vn
