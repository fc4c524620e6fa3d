/*
 * Keeps each viewport's canvas layers as non-owning pointers, at most one entry per layer, in
 * registration order, which the draw list builder relies on to break sorting ties.
 */
#include "platform/render/canvas_layer.h"

#include <algorithm>

#include "platform/scene/scene.h"

namespace vn {

void ICanvasLayer::Register(ICanvasLayer* layer, Scene& scene) {
  auto& layers = scene.viewport().canvasLayers;
  if (layer && std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.push_back(layer);
}

void ICanvasLayer::Unregister(ICanvasLayer* layer, Scene& scene) {
  auto& layers = scene.viewport().canvasLayers;
  layers.erase(std::remove(layers.begin(), layers.end(), layer), layers.end());
}

}  // namespace vn
