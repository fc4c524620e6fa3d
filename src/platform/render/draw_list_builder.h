#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/canvas_layer.h"
#include "platform/render/draw_list.h"

namespace vn {

class Camera;
class GameObject;
class Renderer;
class Scene;

/// Turns the scene into this frame's draw list: the world renderers of active objects (by sortingOrder, then
/// farther z first, then scene order) under the main camera, then every registered canvas layer, then the
/// builder's own overlay callbacks.
class DrawListBuilder {
 public:
  using Overlay = std::function<void(DrawList&, const CanvasContext&)>;

  /// Fills `list` (cleared first) for a `width` x `height` target.
  void Build(const Scene& scene, DrawList& list, int width, int height);

  /// Drawn after the canvas layers, in the order added (debug views, tool overlays). Returns an id.
  int AddOverlay(Overlay overlay);
  void RemoveOverlay(int id);

  /// How many world renderers the last Build drew.
  size_t LastRendererCount() const { return items_.size(); }

 private:
  struct Item {
    int sortingOrder;
    float z;
    uint32_t sequence;
    const Renderer* renderer;
    Affine2 localToWorld;
  };
  void Collect(const GameObject& object, const Mat4& parentToWorld);

  std::vector<Item> items_;
  std::vector<std::pair<int, Overlay>> overlays_;
  std::vector<ICanvasLayer*> layers_;
  int nextOverlayId_ = 1;
};

}  // namespace vn
