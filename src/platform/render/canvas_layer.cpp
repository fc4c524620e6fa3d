/*
 * Holds the shared list of canvas layers as plain pointers, in registration order.
 */
#include "platform/render/canvas_layer.h"

#include <algorithm>

namespace vn {

namespace {
std::vector<ICanvasLayer*>& Layers() {
  static std::vector<ICanvasLayer*> layers;
  return layers;
}
}  // namespace

void ICanvasLayer::Register(ICanvasLayer* layer) {
  auto& layers = Layers();
  // A duplicate entry would make the layer draw twice a frame.
  if (layer && std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
}

void ICanvasLayer::Unregister(ICanvasLayer* layer) {
  auto& layers = Layers();
  layers.erase(std::remove(layers.begin(), layers.end(), layer), layers.end());
}

// This is the live list, so later registrations change it.
const std::vector<ICanvasLayer*>& ICanvasLayer::Registered() { return Layers(); }

}  // namespace vn
