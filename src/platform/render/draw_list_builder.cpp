#include "platform/render/draw_list_builder.h"

#include <algorithm>

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/component_type.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace vn {

void DrawListBuilder::Collect(const GameObject& object, const Mat4& parentToWorld) {
  if (!object.activeInHierarchy() || object.IsDestroying()) return;
  // World matrices are built once per object on the way down instead of walking up the tree per renderer.
  const Transform& t = object.transform;
  Mat4 world;
  if (t.LocalRotation() == Quat{} && t.LocalScale() == Vec3::One()) {
    world = parentToWorld;  // the common case: a plain offset from the parent
    Vec3 p = parentToWorld.MultiplyPoint(t.LocalPosition());
    world.m[12] = p.x;
    world.m[13] = p.y;
    world.m[14] = p.z;
  } else {
    world = parentToWorld * Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
  }
  const ComponentType& rendererType = Renderer::StaticType();
  for (const auto& c : object.components()) {
    // Type().IsA walks a short chain of registry entries; cheaper than a dynamic_cast per component.
    if (!c->Type().IsA(rendererType)) continue;
    const auto* r = static_cast<const Renderer*>(c.get());
    if (!r->IsActiveAndEnabled()) continue;
    items_.push_back({r->sortingOrder, world.m[14], static_cast<uint32_t>(items_.size()), r, Affine2::FromMat4(world)});
  }
  for (const auto& child : object.children()) Collect(*child, world);
}

void DrawListBuilder::Build(const Scene& scene, DrawList& list, int width, int height) {
  list.Clear();
  list.width = std::max(1, width);
  list.height = std::max(1, height);
  const Camera* camera = Camera::MainOf(scene);
  if (camera) {
    list.worldToScreen = camera->WorldToPixels(list.width, list.height);
    list.clearColor = camera->backgroundColor;
  } else {
    // No camera: look at the origin with the default size.
    float ppu = static_cast<float>(list.height) / (2 * 6.5f);
    list.worldToScreen = {ppu, 0, 0, -ppu, list.width * 0.5f, list.height * 0.5f};
    list.clearColor = Color::Black();
  }

  items_.clear();
  for (const auto& root : scene.roots()) Collect(*root, Mat4{});
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;  // farther from the camera first
    return a.sequence < b.sequence;
  });
  for (const Item& item : items_) {
    item.renderer->MarkDrawn();
    item.renderer->AppendDraw(list, item.localToWorld);
  }

  CanvasContext context{list.width, list.height, camera};
  // Copy first: a layer may register or unregister others while it draws.
  layers_ = scene.viewport().canvasLayers;
  std::stable_sort(layers_.begin(), layers_.end(),
                   [](const ICanvasLayer* a, const ICanvasLayer* b) { return a->CanvasSortOrder() < b->CanvasSortOrder(); });
  for (ICanvasLayer* layer : layers_) layer->AppendToDrawList(list, context);
  for (auto& [id, overlay] : overlays_) overlay(list, context);
}

int DrawListBuilder::AddOverlay(Overlay overlay) {
  int id = nextOverlayId_++;
  overlays_.emplace_back(id, std::move(overlay));
  return id;
}

void DrawListBuilder::RemoveOverlay(int id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(), [id](const auto& o) { return o.first == id; }),
                  overlays_.end());
}

}  // namespace vn
