/*
 * Turns the tree of UI objects under a canvas into a flat list of items, then draws and hit-tests
 * from that list. UpdateLayout scales the root, fits content sizes bottom up, then walks the tree
 * top down to fill items_. Draw reads the list forwards and Raycast backwards, so what is painted
 * last is hit first. Both see only the last layout, so a change in the hierarchy shows after the
 * next UpdateLayout.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/draw_list.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/component_cast.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

namespace vn::ui {

void Canvas::Reflect(FieldTable<Canvas>& f) {
  f.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortOrder", &Canvas::sortOrder);
}
VN_DEFINE_COMPONENT(Canvas)

Canvas::~Canvas() {
  if (registeredIn_) ICanvasLayer::Unregister(this, *registeredIn_);
}

void Canvas::Awake() {
  if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  // Drawn by, and raycast in, its own game only.
  Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
  // A registration left from an earlier enable is dropped first, so registeredIn_ names the one
  // scene to unregister from later. With no scene it ends up null and the canvas is unlisted.
  if (registeredIn_) ICanvasLayer::Unregister(this, *registeredIn_);
  registeredIn_ = scene;
  if (scene) ICanvasLayer::Register(this, *scene);
}

void Canvas::OnDisable() {
  if (registeredIn_) ICanvasLayer::Unregister(this, *registeredIn_);
  registeredIn_ = nullptr;
}

std::vector<Canvas*> Canvas::EnabledCanvases(const Scene& scene) {
  std::vector<Canvas*> out;
  const auto& layers = scene.viewport().canvasLayers;
  // The reverse walk puts later entries first and the stable sort keeps that order among equals:
  // layers A(0), B(5), C(0) come out as B, C, A.
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (auto* canvas = dynamic_cast<Canvas*>(*it)) out.push_back(canvas);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder > b->sortOrder; });
  return out;
}

float Canvas::ScaleFactorFor(Vec2 screen, Vec2 reference, float match) {
  // A scale of 1 for empty sizes keeps the logarithms finite and the division in CanvasSize away
  // from zero.
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  float logWidth = std::log2(screen.x / reference.x);
  float logHeight = std::log2(screen.y / reference.y);
  // Blending logarithms lets opposite ratios cancel: 540 x 3840 against 1080 x 1920 with match 0.5
  // gives -1 and 1, so the scale is 1, where averaging the ratios 0.5 and 2 would give 1.25.
  return std::exp2(Lerp(logWidth, logHeight, Clamp01(match)));
}

Vec2 Canvas::ScreenSize() const {
  return screenSize_.x > 0 && screenSize_.y > 0 ? screenSize_ : referenceResolution;
}

float Canvas::ScaleFactor() const { return ScaleFactorFor(ScreenSize(), referenceResolution, matchWidthOrHeight); }

Vec2 Canvas::CanvasSize() const { return ScreenSize() / ScaleFactor(); }

Affine2 Canvas::CanvasToScreen() const {
  Vec2 screen = ScreenSize();
  float s = ScaleFactor();
  // The negative y scale flips the axis: at 1080 x 1920 and scale 1, canvas point (540, 960) lands
  // on pixel (1080, 0), the top right corner.
  return {s, 0, 0, -s, screen.x * 0.5f, screen.y * 0.5f};
}

void Canvas::ApplyScaler() {
  GameObject* go = gameObject();
  Vec2 screen = ScreenSize();
  float s = ScaleFactor();
  go->transform.SetLocalScale({s, s, 1});
  go->transform.SetLocalRotation(Quat::Identity());
  if (RectTransform* rt = go->GetComponent<RectTransform>()) {
    rt->SetAnchors({0.5f, 0.5f});
    rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = CanvasSize();
    rt->SetAnchoredPosition(screen * 0.5f);
  } else {
    go->transform.SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, go->transform.LocalPosition().z});
  }
}

void Canvas::FitSizes(GameObject& object, bool isRoot) {
  if (!object.activeSelf() || (!isRoot && FindComponent<Canvas>(object))) return;
  // Children are fitted before their parent because its preferred size can depend on theirs. The
  // root is never fitted, as its size comes from the screen.
  for (const auto& child : object.children()) FitSizes(*child, false);
  if (isRoot) return;
  RectTransform* rt = FindComponent<RectTransform>(object);
  if (!rt) return;
  for (const auto& c : object.components())
    if (auto* fitter = ComponentCast<ContentSizeFitter>(c.get()); fitter && fitter->enabled()) fitter->Fit(*rt);
}

void Canvas::UpdateLayout() {
  GameObject* go = gameObject();
  if (!go) return;
  ApplyScaler();
  FitSizes(*go, true);
  items_.clear();
  VisitState root;
  root.toScreen = CanvasToScreen();
  Vec2 size = CanvasSize();
  root.rect = {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  Visit(*go, root, true);
}

void Canvas::Visit(GameObject& object, const VisitState& parent, bool isRoot) {
  if (!object.activeSelf() || (!isRoot && FindComponent<Canvas>(object))) return;
  // Each object works on its own copy, so its alpha, clip and matrix reach its descendants but not
  // its siblings.
  VisitState state = parent;
  RectTransform* rt = FindComponent<RectTransform>(object);
  // The root keeps the matrix from CanvasToScreen, which already holds the scale that ApplyScaler
  // wrote to its transform; applying the local transform too would scale twice.
  if (!isRoot) {
    if (rt) {
      rt->SyncPosition(parent.rect);
      state.rect = rt->RectForParentSize({parent.rect.width, parent.rect.height});
    } else {
      state.rect = {};
    }
    state.toScreen = parent.toScreen * RectTransform::LocalAffine(object);
  }
  // Canvas groups, the layout of the children and masks first; then control looks, then graphics.
  const auto& components = object.components();
  bool masks = false;
  for (const auto& c : components) {
    if (auto* group = ComponentCast<CanvasGroup>(c.get()); group && group->enabled()) {
      // Nested groups multiply, so 0.5 inside 0.5 gives 0.25, and a group that lets pointers
      // through can't be overridden by one further down.
      state.alpha *= Clamp01(group->alpha);
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    } else if (auto* layout = ComponentCast<LayoutGroup>(c.get()); layout && rt && layout->enabled()) {
      // Must run before the children are visited, since their rectangles are computed from what it
      // sets.
      layout->Arrange(*rt, state.rect);
    } else if (auto* mask = ComponentCast<RectMask>(c.get()); mask && mask->IsActiveAndEnabled()) {
      masks = true;
    }
  }
  for (const auto& c : components)
    if (auto* selectable = ComponentCast<Selectable>(c.get()); selectable && selectable->IsActiveAndEnabled())
      selectable->RefreshLook();
  for (const auto& c : components)
    if (auto* graphic = ComponentCast<Graphic>(c.get()); graphic && graphic->IsActiveAndEnabled())
      items_.push_back({Item::Kind::Graphic, graphic, graphic->Id(), state.toScreen, state.rect, state.clip, state.alpha,
                        state.clipped, state.blocksRaycasts});
  // The object's own graphics are already recorded, so its mask clips only its descendants. The
  // item carries this mask's bounds alone, while state.clip holds the intersection with outer
  // masks that Raycast tests.
  if (masks) {
    Rect bounds = RectTransform::MappedBounds(state.toScreen, state.rect);
    state.clip = state.clipped ? state.clip.Intersect(bounds) : bounds;
    state.clipped = true;
    items_.push_back({Item::Kind::PushClip, nullptr, {}, {}, bounds, state.clip, state.alpha, true, true});
  }
  for (const auto& child : object.children()) Visit(*child, state, false);
  if (masks) items_.push_back({Item::Kind::PopClip, nullptr, {}, {}, {}, {}, 1, false, true});
}

// Compares pointers without dereferencing, so it must come before any use of item.graphic.
bool Canvas::Alive(const Item& item) { return Object::Resolve(item.id) == item.graphic; }

GameObject* Canvas::Raycast(Vec2 point) const {
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    const Item& item = *it;
    if (item.kind != Item::Kind::Graphic || !Alive(item) || !item.graphic->raycastTarget || !item.blocksRaycasts) continue;
    if (item.clipped && !item.clip.Contains(point)) continue;
    // An element scaled to zero has no inverse to bring the point into its space, so it can't be
    // hit.
    if (item.toScreen.Determinant() == 0) continue;
    if (item.graphic->HitTest(item.toScreen.Inverse().Apply(point), item.rect)) return item.graphic->gameObject();
  }
  return nullptr;
}

void Canvas::Draw(DrawList& list) const {
  for (const Item& item : items_) {
    switch (item.kind) {
      case Item::Kind::Graphic:
        if (Alive(item)) item.graphic->AppendDraw(list, {item.toScreen, item.rect, item.alpha});
        break;
      case Item::Kind::PushClip:
      // Clip items are emitted whatever happened to the graphics between them, which keeps pushes
      // and pops paired.
      case Item::Kind::PopClip: {
        // Built in place: GCC 12 at -O3 reports the other alternatives of a command moved in from a
        // temporary as maybe uninitialized.
        DrawCommand& command = list.commands.emplace_back();
        command.space = DrawSpace::Screen;
        if (item.kind == Item::Kind::PushClip)
          command.shape.emplace<DrawPushClip>(DrawPushClip{item.rect});
        else
          command.shape.emplace<DrawPopClip>();
        break;
      }
    }
  }
}

void Canvas::AppendToDrawList(DrawList& list, const CanvasContext& context) {
  // A context without a size leaves the last known screen size in force.
  if (context.width > 0 && context.height > 0)
    SetScreenSize({static_cast<float>(context.width), static_cast<float>(context.height)});
  UpdateLayout();
  Draw(list);
}

}  // namespace vn::ui
