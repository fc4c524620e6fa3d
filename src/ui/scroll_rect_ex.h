#pragma once
#include "platform/ui/scroll_rect.h"

/// A scroll view inside another: while `routeToParent` is set it hands its drags to the drag handlers of
/// `parent` instead of moving itself, and a drag (or a wheel turn) along an axis it does not scroll always
/// goes to `parent`, so a vertical drag over a horizontal strip moves the page around it.
///
/// Drags follow the finger from where it went down: the distance the event system waits before calling a
/// movement a drag is not lost. With `useDragThreshold` cleared the first pixel is a drag.
class ScrollRectEx : public vn::ui::ScrollRect {
  VN_COMPONENT(ScrollRectEx, vn::ui::ScrollRect)

 public:
  bool routeToParent = true;
  vn::Ref<vn::GameObject> parent;
  bool useDragThreshold = true;
  /// The last begin-drag event, kept so that a drag already under way can be taken over.
  bool hasCachedPointerEventData = false;
  vn::ui::PointerEventData cachePointerEventData;

  void OnInitializePotentialDrag(vn::ui::PointerEventData& data) override;
  void OnBeginDrag(vn::ui::PointerEventData& data) override;
  void OnDrag(vn::ui::PointerEventData& data) override;
  void OnEndDrag(vn::ui::PointerEventData& data) override;
  void OnScroll(vn::ui::PointerEventData& data) override;

  /// Starts moving this view with the cached begin-drag event (the finger already down keeps going here).
  void BeginDragWithCachedEvent();

 private:
  bool crossAxisDrag_ = false;  ///< the drag under way runs across this view's axes: all of it is the parent's
  bool parentDragging_ = false;  ///< the parent has had a begin-drag and waits for its end
  bool draggingSelf_ = false;
  void BeginSelf(vn::ui::PointerEventData& data);
  template <class Handler, class Method>
  void ToParent(vn::ui::PointerEventData& data, Method method);
};
