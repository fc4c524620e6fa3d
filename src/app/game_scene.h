#pragma once
#include <string>

namespace vn {
class GameObject;
class ResourceStore;
class Scene;
}  // namespace vn

namespace app {

/// The one game scene: every screen, popup and overlay, read from the scene file of the resource store.
class GameScene {
 public:
  static constexpr const char* RESOURCE_PATH = "Scenes/Game";

  /// Reads the scene file through `store` (the shared store when null) and adds it to `scene` as a root.
  /// A file that is missing or not a valid scene, names an unknown component or a reference path that
  /// does not resolve gives null with `error` naming the file and the path, and adds nothing.
  static vn::GameObject* Load(vn::Scene& scene, std::string* error, vn::ResourceStore* store = nullptr);
};

}  // namespace app
