/*
 * Drives scroll views with a simulated pointer and checks where their content ends up. MakeView
 * pins the content at the view's top-left corner, so its anchored position reads directly as the
 * scroll offset: y grows as the list scrolls down, x falls as a strip scrolls right. Drag and
 * Pointer feed presses and moves through the event system, and Frame or RunFor lets springs and
 * inertia run on afterwards. Normalized positions run from 1 at the top to 0 at the bottom, and
 * from 0 at the left to 1 at the right.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/scene/field_table.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "canvas_fixture.h"

namespace {

using vn::Vec2;

/// A view that hands its drags to the scroll views of `parent` while `routeToParent` is set.
class RoutingScroll : public vn::ui::ScrollRect {
  VN_COMPONENT(RoutingScroll, vn::ui::ScrollRect)
 public:
  bool routeToParent = true;
  vn::Ref<vn::GameObject> parent;

  // The three drag handlers ask Routing() separately, so the flag has to stay the same from begin
  // to end of a drag. Otherwise one view would get the begin and the other the end.
  void OnBeginDrag(vn::ui::PointerEventData& d) override {
    if (Routing())
      vn::ui::UiEventSystem::Execute<vn::ui::IBeginDragHandler>(parent.Get(), d, &vn::ui::IBeginDragHandler::OnBeginDrag, "routed");
    else
      ScrollRect::OnBeginDrag(d);
  }
  void OnDrag(vn::ui::PointerEventData& d) override {
    if (Routing())
      vn::ui::UiEventSystem::Execute<vn::ui::IDragHandler>(parent.Get(), d, &vn::ui::IDragHandler::OnDrag, "routed");
    else
      ScrollRect::OnDrag(d);
  }
  void OnEndDrag(vn::ui::PointerEventData& d) override {
    if (Routing())
      vn::ui::UiEventSystem::Execute<vn::ui::IEndDragHandler>(parent.Get(), d, &vn::ui::IEndDragHandler::OnEndDrag, "routed");
    else
      ScrollRect::OnEndDrag(d);
  }

 private:
  // Without a parent the view handles its own drags, even while the flag is set.
  bool Routing() const { return routeToParent && parent; }
};
// Registers no fields: the test sets the flag and the parent directly on the component.
void RoutingScroll::Reflect(vn::FieldTable<RoutingScroll>&) {}
VN_DEFINE_COMPONENT(RoutingScroll)

class UiScrollTest : public vntest::CanvasTest {
 protected:
  /// A 400 x 400 view at `position` whose content (`contentSize`, pinned at the top-left) it scrolls.
  template <class View = vn::ui::ScrollRect>
  View* MakeView(const std::string& name, vn::GameObject* parent, Vec2 position, Vec2 contentSize) {
    vn::GameObject* go = Panel(name, parent, position, {400, 400})->gameObject();
    go->AddComponent<vn::ui::RectMask>();
    vn::ui::RectTransform* content = Element(name + "Content", go, {0, 0}, contentSize);
    content->SetAnchors({0, 1});
    content->pivot = {0, 1};
    // Set after anchors and pivot, so that zero means the content's top-left corner on the view's
    // top-left corner.
    content->SetAnchoredPosition({0, 0});
    auto* view = go->AddComponent<View>();
    view->content = content;
    return view;
  }
  /// A drag that begins at `from` (the press is one drag threshold before it, so the drag starts there),
  /// moves to `to` in `steps` frames of 1/60 s and releases there.
  void Drag(Vec2 from, Vec2 to, int steps = 6) {
    // `from` and `to` must differ, since the press point is found by stepping back along the
    // direction between them.
    Vec2 direction = (to - from).Normalized();
    Pointer(from - direction * events->dragThreshold, true);
    Pointer(from, true);
    // The cast keeps the fraction from being cut to 0 by integer division. With 3 steps from y =
    // -150 to 150 the pointer passes -50, 50 and 150, so the last step already reaches `to` and
    // the release adds no movement.
    for (int i = 1; i <= steps; ++i) Pointer(from + (to - from) * (static_cast<float>(i) / steps), true);
    Pointer(to, false);
  }
};

TEST_F(UiScrollTest, APullPastTheTopStretchesElasticallyAndSpringsBack) {
  auto* view = MakeView("list", nullptr, {0, 0}, {400, 1000});
  view->horizontal = false;
  std::vector<float> reported;
  view->onValueChanged.AddListener([&](Vec2 p) { reported.push_back(p.y); });
  canvas->UpdateLayout();
  ASSERT_FLOAT_EQ(view->VerticalNormalizedPosition(), 1) << "a list pinned at the top starts at its top";

  // Pull down by 200 at the top: past the edge, so the content follows less than the finger.
  Pointer({0, 110}, true);
  Pointer({0, 100}, true);  // the drag begins here
  Pointer({0, -100}, true);
  // Pulling down makes the content's y negative, hence the sign change.
  float followed = -view->content->AnchoredPosition().y;
  EXPECT_NEAR(followed, vn::ui::ScrollRect::RubberDelta(200, 400), 0.01f);
  // These two bounds do not depend on RubberDelta, so they also catch a formula that follows the
  // finger fully or hardly at all.
  EXPECT_GT(followed, 50);
  EXPECT_LT(followed, 150);
  EXPECT_GT(view->VerticalNormalizedPosition(), 1);
  Pointer({0, -100}, false);

  float lowest = 0;
  // 60 frames make the one second allowed for the return. While stretched, y is below 0, so a
  // value above 0 in `lowest` would mean the spring had swung past the edge.
  for (int i = 0; i < 60; ++i) {
    Frame();
    lowest = std::max(lowest, view->content->AnchoredPosition().y);
  }
  EXPECT_NEAR(view->content->AnchoredPosition().y, 0, 0.05f) << "back at the top within a second";
  EXPECT_LE(lowest, 0.0f) << "the spring does not overshoot the edge";
  EXPECT_EQ(view->Velocity(), Vec2{});
  ASSERT_FALSE(reported.empty());
  EXPECT_GT(*std::max_element(reported.begin(), reported.end()), 1) << "the stretch was reported";
  EXPECT_NEAR(reported.back(), 1, 1e-3f) << "and the return";
}

TEST_F(UiScrollTest, AFlickKeepsMovingAfterReleaseAndSlowsDown) {
  // A 400-high view on 4000 units leaves 3600 to scroll, so the 300-unit drag ends far from the
  // bottom edge.
  auto* view = MakeView("list", nullptr, {0, 0}, {400, 4000});
  view->horizontal = false;
  Drag({0, -150}, {0, 150}, 3);  // 300 up in 3 frames: fast
  float atRelease = view->content->AnchoredPosition().y;
  float speedAtRelease = view->Velocity().y;
  // 100 units a frame at 60 frames a second is 6000 units per second, so the limit of 1000 leaves
  // a wide margin.
  EXPECT_GT(speedAtRelease, 1000);
  RunFor(0.5);
  EXPECT_GT(view->content->AnchoredPosition().y, atRelease + 100) << "inertia carries it on";
  EXPECT_LT(view->Velocity().y, speedAtRelease * 0.5f) << "and it slows down";
  view->StopMovement();
  float stopped = view->content->AnchoredPosition().y;
  Frame();
  EXPECT_FLOAT_EQ(view->content->AnchoredPosition().y, stopped);
}

TEST_F(UiScrollTest, AScrollbarAndTheViewStayInStep) {
  auto* view = MakeView("strip", nullptr, {0, 200}, {2000, 400});
  view->vertical = false;
  // Without inertia the content rests where the drag leaves it, so exact positions can be checked.
  view->inertia = false;
  vn::GameObject* bar = Panel("bar", nullptr, {0, -200}, {400, 40})->gameObject();
  vn::ui::RectTransform* area = Element("area", bar, {0, 0}, {0, 0});
  // With anchors at opposite corners, the zero size means no difference from the bar, so the area
  // fills it.
  area->SetAnchors({0, 0}, {1, 1});
  vn::ui::RectTransform* handle = Element("handle", area->gameObject(), {0, 0}, {0, 0});
  handle->gameObject()->AddComponent<vn::ui::Image>();
  auto* scrollbar = bar->AddComponent<vn::ui::Scrollbar>();
  scrollbar->handleRect = handle;
  view->horizontalScrollbar = scrollbar;
  Frame();  // the view takes up the scrollbar set after it was enabled

  scrollbar->SetValue(0.5f);
  EXPECT_NEAR(view->HorizontalNormalizedPosition(), 0.5f, 1e-4f);
  EXPECT_NEAR(view->content->AnchoredPosition().x, -800, 0.01f) << "half of the 1600 hidden units";
  Frame();
  // 400 visible of 2000 units is 0.2.
  EXPECT_NEAR(scrollbar->HandleSize(), 0.2f, 1e-4f) << "the handle shows the visible share";

  Drag({100, 200}, {-100, 200});  // content 200 further left
  Frame();
  // The content goes from -800 to -1000, and 1000 of the 1600 hidden units is 0.625.
  EXPECT_NEAR(view->HorizontalNormalizedPosition(), 0.625f, 1e-3f);
  EXPECT_NEAR(scrollbar->Value(), view->HorizontalNormalizedPosition(), 1e-4f);
}

TEST_F(UiScrollTest, ADerivedViewHandsItsDragsToTheEnclosingView) {
  auto* outer = MakeView("outer", nullptr, {0, 0}, {400, 1200});
  outer->horizontal = false;
  outer->inertia = false;
  auto* inner = MakeView<RoutingScroll>("inner", outer->content->gameObject(), {0, 0}, {400, 1200});
  auto* innerRect = inner->GetComponent<vn::ui::RectTransform>();
  innerRect->SetAnchors({0, 1});
  innerRect->pivot = {0, 1};  // over the outer view's viewport
  inner->horizontal = false;
  inner->inertia = false;
  inner->parent = outer->gameObject();
  canvas->UpdateLayout();

  Drag({0, 0}, {0, 100});
  EXPECT_NEAR(outer->content->AnchoredPosition().y, 100, 0.01f) << "routed: the outer view moved";
  EXPECT_FLOAT_EQ(inner->content->AnchoredPosition().y, 0);

  // Flipped between two complete drags, never during one.
  inner->routeToParent = false;
  // The first drag carried the inner view up by 100 along with the outer content. It now spans y
  // from -100 to 300, so the same pointer path still lands on it.
  Drag({0, 0}, {0, 100});
  EXPECT_NEAR(inner->content->AnchoredPosition().y, 100, 0.01f) << "not routed: the inner view moved";
  // Still the 100 from the first drag: the second one did not reach the outer view.
  EXPECT_NEAR(outer->content->AnchoredPosition().y, 100, 0.01f);
}

}  // namespace
