/*
 * Moves the content by changing its anchored position, from drags, the wheel, scrollbars or
 * leftover velocity. ContentBounds expresses the content in the view's space, and CalculateOffset
 * derives from it the correction that drags, clamping and the spring-back share. OnDrag places the
 * content directly, while LateUpdate measures the drag speed, later coasts or springs with it, and
 * reports changes to scrollbars and listeners. The prev fields hold the last reported state, so
 * they are refreshed only after the comparison and the speed measurement.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/time/frame_loop.h"
#include "platform/ui/slide_direction.h"

namespace vn::ui {

void ScrollRect::Reflect(FieldTable<ScrollRect>& f) {
  f.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("scrollSensitivity", &ScrollRect::scrollSensitivity)
      .Field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
      .Field("verticalScrollbar", &ScrollRect::verticalScrollbar);
}
VN_DEFINE_COMPONENT(ScrollRect)

namespace {
constexpr float EPSILON = 0.001f;
float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Length(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }
}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetComponent<RectTransform>();
}

Rect ScrollRect::ViewBounds() const {
  RectTransform* view = ViewRect();
  return view ? view->GetRect() : Rect{};
}

Rect ScrollRect::ContentBounds() {
  RectTransform* c = content.Get();
  RectTransform* view = ViewRect();
  if (!c || !view) return {};
  c->AnchoredPosition();  // takes in a pending move of the content's localPosition
  Affine2 contentToView =
      Affine2::FromMat4(view->transform().WorldToLocal() * c->transform().LocalToWorld());
  Rect bounds = RectTransform::MappedBounds(contentToView, c->GetRect());
  // Content smaller than the view fills it, keeping to the side its pivot names (a list pinned at the top).
  Rect viewBounds = ViewBounds();
  // With a view 300 high and content 100 high whose pivot.y is 1, the bottom drops by the excess
  // 200 and the top stays put. After this step the bounds are at least as large as the view.
  if (bounds.width < viewBounds.width) {
    float excess = viewBounds.width - bounds.width;
    bounds.x -= excess * c->pivot.x;
    bounds.width = viewBounds.width;
  }
  if (bounds.height < viewBounds.height) {
    float excess = viewBounds.height - bounds.height;
    bounds.y -= excess * c->pivot.y;
    bounds.height = viewBounds.height;
  }
  return bounds;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) {
  Vec2 offset;
  if (movementType == ScrollMovement::Unrestricted) return offset;
  Rect c = ContentBounds(), v = ViewBounds();
  // `delta` lets a caller test a position before applying it. If the view's left edge is at 0 and
  // the shifted content's at 15, offset.x is -15. An axis that does not scroll keeps a zero
  // offset.
  c.x += delta.x;
  c.y += delta.y;
  if (horizontal) {
    if (c.x > v.x) offset.x = v.x - c.x;
    else if (c.xMax() < v.xMax()) offset.x = v.xMax() - c.xMax();
  }
  if (vertical) {
    if (c.yMax() < v.yMax()) offset.y = v.yMax() - c.yMax();
    else if (c.y > v.y) offset.y = v.y - c.y;
  }
  return offset;
}

float ScrollRect::NormalizedAxis(int axis) {
  Rect c = ContentBounds(), v = ViewBounds();
  float hidden = Length(c, axis) - Length(v, axis);
  // With nothing hidden there is no range to divide by, so the answer is just one end or the
  // other.
  if (hidden <= EPSILON) return Min(v, axis) > Min(c, axis) + EPSILON ? 1.0f : 0.0f;
  // For a view from -300 to 0 and content from -500 to 0, 200 units are hidden and the result is
  // 200 / 200 = 1, the top edge.
  return (Min(v, axis) - Min(c, axis)) / hidden;
}

float ScrollRect::HorizontalNormalizedPosition() { return NormalizedAxis(0); }
float ScrollRect::VerticalNormalizedPosition() { return NormalizedAxis(1); }
Vec2 ScrollRect::NormalizedPosition() { return {NormalizedAxis(0), NormalizedAxis(1)}; }

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  SetNormalizedAxis(position.x, 0);
  SetNormalizedAxis(position.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c || !std::isfinite(value)) return;
  Rect cb = ContentBounds(), vb = ViewBounds();
  float hidden = Length(cb, axis) - Length(vb, axis);
  // Inverse of NormalizedAxis: in the same example a value of 1 asks for a content minimum of -300
  // - 200 = -500. With nothing hidden, the value makes no difference.
  float wantedMin = Min(vb, axis) - value * hidden;
  Vec2 position = c->AnchoredPosition();
  float moved = AxisOf(position, axis) + wantedMin - Min(cb, axis);
  // Changes of 0.01 or less are dropped, so rounding neither rewrites the position nor stops the
  // coasting.
  if (std::abs(AxisOf(position, axis) - moved) > 0.01f) {
    AxisOf(position, axis) = moved;
    c->SetAnchoredPosition(position);
    AxisOf(velocity_, axis) = 0;
  }
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 current = c->AnchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) c->SetAnchoredPosition(position);
}

float ScrollRect::RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result approaches viewSize but does not reach it, however long the pull. A pull of 100 in
  // a view of 300 yields about 46.5.
  float pulled = (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
  return overStretch < 0 ? -pulled : pulled;
}

float ScrollRect::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // The floor keeps the division below finite when elasticity is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * deltaTime;
  // A polynomial approximation of exp(-x), which stays between 0 and 1 for a long frame, so the
  // step remains stable.
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot the target.
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

void ScrollRect::BindScrollbars() {
  auto follow = [this](Ref<Scrollbar>& wanted, Ref<Scrollbar>& listened, int& id, int axis) {
    // Called every LateUpdate, so an unchanged scrollbar must leave here without being attached
    // again.
    if (wanted == listened) return;
    if (Scrollbar* old = listened.Get()) old->onValueChanged.RemoveListener(id);
    listened.Reset();
    id = 0;
    if (Scrollbar* s = wanted.Get()) {
      id = s->onValueChanged.AddListener([this, axis](float value) {
        // The flag ignores values this view itself writes in UpdateScrollbars; otherwise they
        // could come back as a scroll request and zero the velocity.
        if (!updatingScrollbars_) SetNormalizedAxis(value, axis);
      });
      listened = s;
    }
  };
  follow(horizontalScrollbar, listenedHorizontal_, horizontalListener_, 0);
  follow(verticalScrollbar, listenedVertical_, verticalListener_, 1);
}

void ScrollRect::UnbindScrollbars() {
  if (Scrollbar* s = listenedHorizontal_.Get()) s->onValueChanged.RemoveListener(horizontalListener_);
  if (Scrollbar* s = listenedVertical_.Get()) s->onValueChanged.RemoveListener(verticalListener_);
  // With these cleared, the next BindScrollbars sees a difference and attaches the listeners
  // again.
  listenedHorizontal_.Reset();
  listenedVertical_.Reset();
}

void ScrollRect::OnEnable() {
  BindScrollbars();
  // Takes the present state as the baseline, so movement from before enabling is not reported as a
  // change.
  UpdatePrevData();
}

void ScrollRect::OnDisable() {
  UnbindScrollbars();
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* view = ViewRect();
  RectTransform* c = content.Get();
  if (data.button != PointerButton::Left || !IsActiveAndEnabled() || !view || !c) return;
  // The start point is kept in the view's space, which does not travel with the content. A
  // collapsed view yields no point, and the drag does not begin.
  if (!view->ScreenPointToLocal(data.position, pointerStartLocal_)) return;
  contentStartPosition_ = c->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* view = ViewRect();
  RectTransform* c = content.Get();
  if (!dragging_ || data.button != PointerButton::Left || !IsActiveAndEnabled() || !view || !c) return;
  Vec2 local;
  if (!view->ScreenPointToLocal(data.position, local)) return;
  // Working from the drag's start rather than the last frame keeps edge resistance from
  // accumulating.
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // Past an edge the content follows the finger less and less.
  Vec2 offset = CalculateOffset(position - c->AnchoredPosition());
  // This puts the content exactly at the edge; the elastic branch then gives part of the pull
  // back. An offset of -100 in a view 300 wide leaves the content about 46.5 past the edge.
  position += offset;
  if (movementType == ScrollMovement::Elastic) {
    Rect v = ViewBounds();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, v.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, v.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button == PointerButton::Left) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  RectTransform* c = content.Get();
  if (!IsActiveAndEnabled() || !c) return;
  // The wheel is x right, y up (away from the user); the content moves the other way to reveal that side.
  Vec2 wheel = data.scrollDelta;
  Vec2 move{-wheel.x, -wheel.y};
  // A view that scrolls one way only takes the larger wheel axis for it.
  if (vertical && !horizontal) move = {0, std::abs(wheel.x) > std::abs(wheel.y) ? wheel.x : -wheel.y};
  // On a tie the view's own wheel axis wins.
  if (horizontal && !vertical) move = {std::abs(wheel.y) > std::abs(wheel.x) ? wheel.y : -wheel.x, 0};
  Vec2 position = c->AnchoredPosition() + move * scrollSensitivity;
  // Only Clamped is limited here; an elastic view may pass the edge and is brought back by
  // LateUpdate.
  if (movementType == ScrollMovement::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
  SetContentAnchoredPosition(position);
}

void ScrollRect::UpdateScrollbars(Vec2 offset) {
  Rect c = ContentBounds(), v = ViewBounds();
  updatingScrollbars_ = true;
  if (Scrollbar* s = horizontalScrollbar.Get()) {
    // The handle shrinks while the content is pulled past an edge: view 300 and content 600 give
    // 0.5, and a stretch of 60 gives 240 / 600 = 0.4. Content without width gets a full handle.
    s->SetHandleSize(c.width > 0 ? Clamp01((v.width - std::abs(offset.x)) / c.width) : 1);
    s->SetValue(NormalizedAxis(0));
  }
  if (Scrollbar* s = verticalScrollbar.Get()) {
    s->SetHandleSize(c.height > 0 ? Clamp01((v.height - std::abs(offset.y)) / c.height) : 1);
    s->SetValue(NormalizedAxis(1));
  }
  updatingScrollbars_ = false;
}

void ScrollRect::UpdatePrevData() {
  RectTransform* c = content.Get();
  prevPosition_ = c ? c->AnchoredPosition() : Vec2{};
  prevContentBounds_ = ContentBounds();
  prevViewBounds_ = ViewBounds();
}

void ScrollRect::LateUpdate() {
  BindScrollbars();
  RectTransform* c = content.Get();
  if (!c) return;
  float dt = Time().unscaledDeltaTime;
  // Measures the current stretch before anything moves; the same value later sizes the scrollbar
  // handles.
  Vec2 offset = CalculateOffset({});
  if (dt > 0 && !dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
    Vec2 position = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = AxisOf(velocity_, axis);
      float& p = AxisOf(position, axis);
      if (movementType == ScrollMovement::Elastic && AxisOf(offset, axis) != 0) {
        // The target is the anchored position at which the content's edge meets the view's, and
        // `v` carries the release speed into the spring.
        p = SmoothDamp(p, p + AxisOf(offset, axis), v, elasticity, dt);
        if (std::abs(v) < 1) v = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a speed
        // of 1000 falls to 135 after one second. Below 1 it is cut to zero so coasting ends.
        v *= std::pow(decelerationRate, dt);
        if (std::abs(v) < 1) v = 0;
        p += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == ScrollMovement::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dragging_ && inertia && dt > 0) {
    Vec2 fresh = (c->AnchoredPosition() - prevPosition_) / dt;
    // Blending evens out jittery frames: at dt 0.02, k is 0.2, so a fresh speed of 500 lifts a
    // velocity of 0 to 100. Holding the pointer still lets the velocity fade before release.
    float k = std::min(1.0f, dt * 10);
    velocity_ = velocity_ + (fresh - velocity_) * k;
  }
  Rect contentBounds = ContentBounds(), viewBounds = ViewBounds();
  // The bounds are compared too, so resizing the content or view updates the scrollbars even when
  // the position stays the same.
  if (c->AnchoredPosition() != prevPosition_ || contentBounds != prevContentBounds_ || viewBounds != prevViewBounds_) {
    UpdateScrollbars(offset);
    onValueChanged.Invoke(this, NormalizedPosition());
    UpdatePrevData();
  }
}

}  // namespace vn::ui
