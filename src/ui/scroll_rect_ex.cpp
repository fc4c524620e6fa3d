#include "ui/scroll_rect_ex.h"

#include <cmath>

#include "platform/scene/field_table.h"

void ScrollRectEx::Reflect(vn::FieldTable<ScrollRectEx>& f) {
  f.Field("routeToParent", &ScrollRectEx::routeToParent)
      .Field("parent", &ScrollRectEx::parent)
      .Field("useDragThreshold", &ScrollRectEx::useDragThreshold);
}
VN_DEFINE_COMPONENT(ScrollRectEx)

template <class Handler, class Method>
void ScrollRectEx::ToParent(vn::ui::PointerEventData& data, Method method) {
  vn::GameObject* target = parent.Get();
  if (!target) return;
  for (const auto& component : target->components())
    if (auto* handler = dynamic_cast<Handler*>(component.get()))
      if (component.get() != this) (handler->*method)(data);
}

void ScrollRectEx::OnInitializePotentialDrag(vn::ui::PointerEventData& data) {
  ToParent<vn::ui::IInitializePotentialDragHandler>(data,
                                                    &vn::ui::IInitializePotentialDragHandler::OnInitializePotentialDrag);
  ScrollRect::OnInitializePotentialDrag(data);
  if (!useDragThreshold) data.useDragThreshold = false;
}

void ScrollRectEx::BeginSelf(vn::ui::PointerEventData& data) {
  // Start where the finger went down, then catch up with it: the view moves 1:1 with the finger.
  vn::ui::PointerEventData fromPress = data;
  fromPress.position = data.pressPosition;
  ScrollRect::OnBeginDrag(fromPress);
  draggingSelf_ = true;
  ScrollRect::OnDrag(data);
}

void ScrollRectEx::OnBeginDrag(vn::ui::PointerEventData& data) {
  cachePointerEventData = data;
  hasCachedPointerEventData = true;
  const vn::Vec2 moved = data.position - data.pressPosition;
  crossAxisDrag_ = (!horizontal && std::abs(moved.x) > std::abs(moved.y)) ||
                   (!vertical && std::abs(moved.y) > std::abs(moved.x));
  draggingSelf_ = false;
  parentDragging_ = false;
  if (routeToParent || crossAxisDrag_) {
    parentDragging_ = true;
    // The parent, too, follows the finger from where it went down.
    vn::ui::PointerEventData fromPress = data;
    fromPress.position = data.pressPosition;
    ToParent<vn::ui::IBeginDragHandler>(fromPress, &vn::ui::IBeginDragHandler::OnBeginDrag);
    ToParent<vn::ui::IDragHandler>(data, &vn::ui::IDragHandler::OnDrag);
  } else {
    BeginSelf(data);
  }
}

void ScrollRectEx::OnDrag(vn::ui::PointerEventData& data) {
  cachePointerEventData.position = data.position;
  cachePointerEventData.delta = data.delta;
  // Routing may be switched off in the middle of a drag (the page above reached its end): the parent's
  // handler then calls BeginDragWithCachedEvent and the rest of the drag is this view's.
  if (parentDragging_) ToParent<vn::ui::IDragHandler>(data, &vn::ui::IDragHandler::OnDrag);
  else if (draggingSelf_) ScrollRect::OnDrag(data);
}

void ScrollRectEx::OnEndDrag(vn::ui::PointerEventData& data) {
  if (parentDragging_) ToParent<vn::ui::IEndDragHandler>(data, &vn::ui::IEndDragHandler::OnEndDrag);
  if (draggingSelf_) ScrollRect::OnEndDrag(data);
  draggingSelf_ = false;
  parentDragging_ = false;
  crossAxisDrag_ = false;
}

void ScrollRectEx::OnScroll(vn::ui::PointerEventData& data) {
  const vn::Vec2 wheel = data.scrollDelta;
  const bool crossAxis = (horizontal && !vertical && std::abs(wheel.y) >= std::abs(wheel.x)) ||
                         (vertical && !horizontal && std::abs(wheel.x) > std::abs(wheel.y));
  if (routeToParent || crossAxis) ToParent<vn::ui::IScrollHandler>(data, &vn::ui::IScrollHandler::OnScroll);
  else ScrollRect::OnScroll(data);
}

void ScrollRectEx::BeginDragWithCachedEvent() {
  if (!hasCachedPointerEventData || !parentDragging_ || crossAxisDrag_) return;
  // The parent's part of the drag ends here; the finger moves this view from where it is now.
  vn::ui::PointerEventData data = cachePointerEventData;
  if (parentDragging_) {
    parentDragging_ = false;
    ToParent<vn::ui::IEndDragHandler>(data, &vn::ui::IEndDragHandler::OnEndDrag);
  }
  ScrollRect::OnBeginDrag(data);
  draggingSelf_ = true;
}
