#pragma once
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace vn {

/// How a line is drawn. Stored as JSON: { "color": "#RRGGBB[AA]" or [r,g,b,a], "width": 0.1, "texture": "name" };
/// every key is optional. The width (world units) multiplies a line renderer's own width.
class Material {
 public:
  std::string name;
  std::string path;  ///< resource path it was loaded from (how prefabs name it)
  Color color = Color::White();
  float width = 1;
  std::string textureName;
  std::shared_ptr<Texture> texture;  ///< resolved by whoever loads it; may stay null

  /// Null and `error` set when the text is not a JSON object of the form above.
  static std::shared_ptr<Material> FromJsonText(const std::string& text, const std::string& name,
                                                std::string* error = nullptr);
  static std::shared_ptr<Material> LoadFile(const std::string& path, std::string* error = nullptr);
};

}  // namespace vn
