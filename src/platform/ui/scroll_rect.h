#pragma once
#include <cstdint>

#include "platform/render/rect.h"
#include "platform/scene/behaviour.h"
#include "platform/ui/event_handlers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_event.h"

namespace vn::ui {

/// What happens at the edges of a scroll view's content.
enum class ScrollMovement : uint8_t {
  Unrestricted,  ///< the content may leave the viewport
  Elastic,       ///< pulled past an edge it follows the finger less and less, and springs back on release
  Clamped,       ///< it stops at the edges
};

/// A view that moves its `content` inside its `viewport` (this object's rectangle when none is set) by
/// drags and the mouse wheel, with elastic edges and inertia, and keeps optional scrollbars in step.
///
/// The drag handlers are virtual and public so that a derived view can hand drags to an enclosing view
/// instead of using them; call the base version to move this one.
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  VN_COMPONENT(ScrollRect, Behaviour)

 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  ScrollMovement movementType = ScrollMovement::Elastic;
  float elasticity = 0.1f;  ///< seconds the spring-back takes, roughly
  bool inertia = true;
  float decelerationRate = 0.135f;  ///< fraction of the speed kept after one second
  float scrollSensitivity = 60;     ///< canvas units per wheel notch
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  /// Raised in LateUpdate of every frame the content moved, with the normalised position.
  UiEvent<Vec2> onValueChanged{"onValueChanged"};

  /// 0 = left / bottom edge of the content in view, 1 = right / top edge; outside 0..1 while pulled past
  /// an edge.
  Vec2 NormalizedPosition();
  void SetNormalizedPosition(Vec2 position);
  float HorizontalNormalizedPosition();
  float VerticalNormalizedPosition();
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

  /// Canvas units per second.
  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  RectTransform* ViewRect() const;
  /// The content's rectangle in the viewport's space (widened to the viewport when smaller, kept at the
  /// content's pivot side), and the viewport's own rectangle.
  Rect ContentBounds();
  Rect ViewBounds() const;

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  /// Critically damped spring step (the elastic return); `velocity` is updated.
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
  /// How far the content follows a pull of `overStretch` past an edge of a view of `viewSize`.
  static float RubberDelta(float overStretch, float viewSize);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  /// Follows the scrollbars named now (they may be set or changed after the view was enabled).
  void BindScrollbars();
  void UnbindScrollbars();
  void SetNormalizedAxis(float value, int axis);
  void SetContentAnchoredPosition(Vec2 position);
  /// Move that brings the content (shifted by `delta`) back inside the viewport; zero when it is inside.
  Vec2 CalculateOffset(Vec2 delta);
  void UpdateScrollbars(Vec2 offset);
  void UpdatePrevData();
  float NormalizedAxis(int axis);

  Vec2 velocity_;
  bool dragging_ = false;
  Vec2 pointerStartLocal_;
  Vec2 contentStartPosition_;
  Vec2 prevPosition_;
  Rect prevContentBounds_;
  Rect prevViewBounds_;
  bool updatingScrollbars_ = false;
  int horizontalListener_ = 0, verticalListener_ = 0;
  Ref<Scrollbar> listenedHorizontal_, listenedVertical_;
};

}  // namespace vn::ui
