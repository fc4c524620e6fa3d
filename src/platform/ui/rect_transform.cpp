/*
 * Turns anchors, pivot and sizeDelta into rectangles, keeps the anchored position and
 * localPosition in step, and maps between element space and window pixels. Rectangles are not
 * cached: GetRect climbs through ParentRect on each call and measures the topmost element against
 * an empty rectangle, so that one's size is its sizeDelta. SyncPosition compares localPosition
 * with lastLocal_ to tell moves made by other code from its own writes.
 */
#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/component_cast.h"

namespace vn::ui {

void RectTransform::Reflect(FieldTable<RectTransform>& f) {
  f.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}
VN_DEFINE_COMPONENT(RectTransform)

RectTransform* RectTransform::ParentRect() const {
  GameObject* go = gameObject();
  // An object with its own Canvas counts as a top even when its parent has a RectTransform.
  if (!go || !go->parent() || FindComponent<Canvas>(*go)) return nullptr;
  return FindComponent<RectTransform>(*go->parent());
}

Canvas* RectTransform::FindCanvas() const {
  for (GameObject* go = gameObject(); go; go = go->parent())
    if (Canvas* canvas = FindComponent<Canvas>(*go)) return canvas;
  return nullptr;
}

Rect RectTransform::ParentRectNow() const {
  RectTransform* parent = ParentRect();
  return parent ? parent->GetRect() : Rect{};
}

// With a parent 400 wide, anchors 0 to 1, sizeDelta.x -20 and a centred pivot, the width is 380
// and x is -190.
Rect RectTransform::RectForParentSize(Vec2 parentSize) const {
  float w = parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  return {-pivot.x * w, -pivot.y * h, w, h};
}

Rect RectTransform::GetRect() const {
  Rect parent = ParentRectNow();
  return RectForParentSize({parent.width, parent.height});
}

Vec2 RectTransform::Size() const {
  Rect r = GetRect();
  return {r.width, r.height};
}

// Solves RectForParentSize for sizeDelta: a width of 380 in a parent 400 wide with anchors 0 to 1
// gives -20. The anchored position is untouched, so the rectangle grows or shrinks around its
// pivot.
void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  Rect parent = ParentRectNow();
  if (axis == RectAxis::Horizontal)
    sizeDelta.x = size - parent.width * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - parent.height * (anchorMax.y - anchorMin.y);
}

void RectTransform::SetSize(Vec2 size) {
  SetSizeWithCurrentAnchors(RectAxis::Horizontal, size.x);
  SetSizeWithCurrentAnchors(RectAxis::Vertical, size.y);
}

Vec2 RectTransform::AnchorReference(const Rect& parentRect) const {
  return {parentRect.x + parentRect.width * Lerp(anchorMin.x, anchorMax.x, pivot.x),
          parentRect.y + parentRect.height * Lerp(anchorMin.y, anchorMax.y, pivot.y)};
}

void RectTransform::SyncPosition(const Rect& parentRect) {
  if (!gameObject()) return;
  const Vec3& local = transform().LocalPosition();
  Vec2 current{local.x, local.y};
  // If localPosition.x was left at 10 and a tween moved it to 30, the anchored position gains 20.
  // Before the first sync lastLocal_ holds nothing meaningful, so the difference must not be
  // added.
  if (synced_ && current != lastLocal_) anchoredPosition_ += current - lastLocal_;
  Vec2 wanted = AnchorReference(parentRect) + anchoredPosition_;
  // Written only when it moves: a write marks the whole subtree for a rebuild.
  if (current != wanted) transform().SetLocalPosition({wanted.x, wanted.y, local.z});
  lastLocal_ = wanted;
  synced_ = true;
}

Vec2 RectTransform::AnchoredPosition() {
  SyncPosition(ParentRectNow());
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Rect parent = ParentRectNow();
  SyncPosition(parent);  // take in any pending move of localPosition first, so it is not applied twice
  anchoredPosition_ = position;
  SyncPosition(parent);
}

void RectTransform::SetLayoutPosition(Vec2 position) {
  // Recording the present localPosition as already seen leaves the next SyncPosition no difference
  // to add, so it moves the element exactly to the new anchored position.
  if (GameObject* go = gameObject()) lastLocal_ = {go->transform.LocalPosition().x, go->transform.LocalPosition().y};
  anchoredPosition_ = position;
}

Affine2 RectTransform::LocalAffine(const GameObject& object) {
  const Transform& t = object.transform;
  return Affine2::FromMat4(Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale()));
}

Affine2 RectTransform::LocalToScreen() const {
  Affine2 m;
  for (GameObject* go = gameObject(); go; go = go->parent()) {
    // The canvas mapping takes the place of the canvas object's own local transform, so the climb
    // stops before applying that one.
    if (Canvas* canvas = FindComponent<Canvas>(*go)) return canvas->CanvasToScreen() * m;
    // The parent's map goes on the left because it applies after the maps of the objects below it.
    m = LocalAffine(*go) * m;
  }
  // Outside a canvas: world units taken as pixels, y flipped.
  return Affine2::Scale({1, -1}) * m;
}

bool RectTransform::ScreenPointToLocal(Vec2 screenPoint, Vec2& localPoint) const {
  Affine2 m = LocalToScreen();
  // A zero determinant, such as from a zero scale, has no inverse; `localPoint` is then left
  // unwritten.
  if (m.Determinant() == 0) return false;
  localPoint = m.Inverse().Apply(screenPoint);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  Vec2 local;
  // Testing in the element's own space keeps hits exact for a rotated element, where ScreenBounds
  // would also take in the corners around it.
  return ScreenPointToLocal(screenPoint, local) && GetRect().Contains(local);
}

Rect RectTransform::ScreenBounds() const { return MappedBounds(LocalToScreen(), GetRect()); }

Rect RectTransform::MappedBounds(const Affine2& m, const Rect& r) {
  // All four corners are mapped because under rotation any of them can become an extreme.
  Vec2 corners[4] = {m.Apply({r.x, r.y}), m.Apply({r.xMax(), r.y}), m.Apply({r.xMax(), r.yMax()}),
                     m.Apply({r.x, r.yMax()})};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace vn::ui
