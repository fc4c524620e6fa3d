#pragma once
#include <memory>
#include <string>

namespace vn {

class Material;
class ResourceStore;
class Sprite;

/// The resource kinds of rendering, registered with every resource store at start-up:
///   "sprite"   .png   the whole image, pivot at the centre, 100 pixels per unit; an optional sidecar
///                     "<name>.sprite.json" { "pivot": [x, y], "pixelsPerUnit": n, "rect": [x, y, w, h] }
///                     overrides those (rect in pixels from the top-left).
///   "material" .json  Material (see material.h); its "texture" names a sprite, looked up next to the
///                     material first, then as a resource path.
class RenderResources {
 public:
  /// Idempotent; runs once by itself when the program starts.
  static void RegisterLoaders();
  /// Null and `error` set when the picture or its sidecar is unusable. With a store, the picture is its
  /// "image" of the same path, so a sprite and the image share one picture.
  static std::shared_ptr<Sprite> LoadSprite(const std::string& file, const std::string& path, std::string* error,
                                            ResourceStore* store = nullptr);
  static std::shared_ptr<Material> LoadMaterial(const std::string& file, const std::string& path, ResourceStore* store,
                                                std::string* error);
};

}  // namespace vn
