#pragma once
#include <vector>

namespace vn {

class Camera;
class DrawList;
class Scene;

/// What a canvas needs to lay itself out for this frame.
struct CanvasContext {
  int width = 540;   ///< target size in pixels
  int height = 960;
  const Camera* camera = nullptr;  ///< the main camera, if any
};

/// A screen-space layer drawn over the world (the UI canvas). A layer registers itself while it should be
/// drawn (e.g. from OnEnable to OnDisable) and must unregister before it is destroyed. The draw list builder
/// calls registered layers after the world, lowest CanvasSortOrder first, ties in registration order.
class ICanvasLayer {
 public:
  virtual ~ICanvasLayer() = default;
  /// Appends DrawSpace::Screen commands (pixels, origin top-left, y down) to `list`.
  virtual void AppendToDrawList(DrawList& list, const CanvasContext& context) = 0;
  virtual int CanvasSortOrder() const { return 0; }

  /// Into `scene`'s viewport, which draws it; twice is harmless.
  static void Register(ICanvasLayer* layer, Scene& scene);
  /// Unknown layers are ignored.
  static void Unregister(ICanvasLayer* layer, Scene& scene);
};

}  // namespace vn
