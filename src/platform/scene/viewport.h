#pragma once
#include <algorithm>
#include <vector>

namespace vn {

class Camera;
class ICanvasLayer;

/// What one game shows on: its screen size in pixels, its enabled cameras and its screen-space layers, each
/// in the order they came. Kept by the game's scene; cameras and canvases join their own object's scene.
struct Viewport {
  int width = 540;
  int height = 960;
  std::vector<Camera*> cameras;
  std::vector<ICanvasLayer*> canvasLayers;

  void SetSize(int w, int h) {
    width = std::max(1, w);
    height = std::max(1, h);
  }
};

}  // namespace vn
