// The nested list views of the menus: a page (plain scroll view) holding a list (ScrollRectEx) holding a
// horizontal strip (ScrollRectEx), driven by pointer frames through the event system.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/canvas_fixture.h"
#include "ui/scroll_rect_ex.h"

namespace {

class ScrollViewsTest : public vntest::CanvasTest {
 protected:
  vn::ui::ScrollRect* page = nullptr;
  ScrollRectEx* list = nullptr;
  ScrollRectEx* strip = nullptr;

  // A masked view of `size` whose content of `contentSize` starts at its top left.
  template <class View>
  View* MakeView(const std::string& name, vn::GameObject* parent, vn::Vec2 size, vn::Vec2 contentSize) {
    vn::ui::RectTransform* view = Element(name, parent, {0, 0}, size);
    if (parent) {
      view->SetAnchors({0.5f, 1}, {0.5f, 1});
      view->pivot = {0.5f, 1};
      view->SetAnchoredPosition({0, 0});
    }
    view->gameObject()->AddComponent<vn::ui::Image>();
    view->gameObject()->AddComponent<vn::ui::RectMask>();
    vn::ui::RectTransform* content = Element(name + "Content", view->gameObject(), {0, 0}, contentSize);
    content->SetAnchors({0, 1}, {0, 1});
    content->pivot = {0, 1};
    content->SetAnchoredPosition({0, 0});
    View* scroll = view->gameObject()->AddComponent<View>();
    scroll->content = content;
    scroll->viewport = view;
    return scroll;
  }

  void SetUp() override {
    CanvasTest::SetUp();
    page = MakeView<vn::ui::ScrollRect>("page", nullptr, {600, 800}, {600, 1600});
    page->horizontal = false;
    list = MakeView<ScrollRectEx>("list", page->content->gameObject(), {600, 600}, {600, 1500});
    list->horizontal = false;
    list->routeToParent = false;
    list->parent = page->gameObject();
    strip = MakeView<ScrollRectEx>("strip", list->content->gameObject(), {600, 300}, {1800, 300});
    strip->vertical = false;
    strip->routeToParent = false;
    strip->useDragThreshold = false;
    strip->parent = list->gameObject();
    Frame();
  }

  // A drag in canvas units (y up) from `from`, in `moves` even steps, then held still for a frame or not.
  void Drag(vn::Vec2 from, vn::Vec2 by, int moves, bool release = true) {
    Pointer(from, true);
    for (int i = 1; i <= moves; ++i) Pointer(from + by * (static_cast<float>(i) / static_cast<float>(moves)), true);
    if (release) Pointer(from + by, false);
  }
  float Y(vn::ui::ScrollRect* view) { return view->content->AnchoredPosition().y; }
  float X(vn::ui::ScrollRect* view) { return view->content->AnchoredPosition().x; }

  // The strip's middle sits 150 below the page's top (the page's centre is the canvas centre).
  const vn::Vec2 onStrip{0, 250};
  const vn::Vec2 onList{0, -50};
};

TEST_F(ScrollViewsTest, AListFollowsTheFingerFromThePressKeepsItsMomentumAndStopsAtItsEnd) {
  Drag(onList, {0, 200}, 4, false);
  EXPECT_NEAR(Y(list), 200, 0.5f) << "1:1 from where the finger went down, the drag threshold included";
  EXPECT_EQ(Y(page), 0) << "the page keeps still";
  Pointer(onList + vn::Vec2{0, 200}, false);
  RunFor(0.2);
  EXPECT_GT(Y(list), 230) << "the list glides on after the release";

  // A fast fling towards the end: it may pass the end for a moment but comes to rest exactly on it.
  Drag(onList, {0, 600}, 2);
  RunFor(3);
  EXPECT_NEAR(Y(list), 900, 0.5f) << "content 1500 in a view of 600";
  EXPECT_EQ(list->Velocity().y, 0);
}

TEST_F(ScrollViewsTest, ADragAcrossAViewsAxisMovesTheViewAroundIt) {
  Drag(onStrip, {-1, 0}, 1);
  EXPECT_NEAR(X(strip), -1, 0.01f) << "the first pixel of a horizontal drag moves the strip";
  Drag(onStrip, {-300, 10}, 5);
  EXPECT_LT(X(strip), -250);
  EXPECT_EQ(Y(list), 0) << "the list keeps still under a horizontal drag";
  RunFor(3);
  const float stripAt = X(strip);
  EXPECT_NEAR(stripAt, -1200, 0.5f) << "the strip glides to its end and rests there";

  Drag(onStrip, {10, 120}, 4);
  EXPECT_EQ(X(strip), stripAt);
  EXPECT_NEAR(Y(list), 120, 0.5f) << "a vertical drag over the horizontal strip moves the list, from the press";
}

TEST_F(ScrollViewsTest, ARoutedDragMovesTheParentUntilTheListTakesItOver) {
  list->routeToParent = true;
  Drag(onList, {0, 150}, 3, false);
  EXPECT_NEAR(Y(page), 150, 0.5f);
  EXPECT_EQ(Y(list), 0);
  EXPECT_TRUE(page->IsDragging());

  // The page reached its end: the list takes the finger where it is now.
  list->routeToParent = false;
  list->BeginDragWithCachedEvent();
  EXPECT_FALSE(page->IsDragging()) << "the page's part of the drag ended";
  page->StopMovement();  // as the menu does: the page stays where the take-over found it
  Pointer(onList + vn::Vec2{0, 250}, true);
  EXPECT_NEAR(Y(list), 100, 0.5f) << "only the movement after the take-over";
  EXPECT_NEAR(Y(page), 150, 0.5f);
  Pointer(onList + vn::Vec2{0, 250}, false);
  EXPECT_FALSE(list->IsDragging());
}

TEST_F(ScrollViewsTest, TheWheelOverTheStripScrollsTheListAndARoutedListHandsItOn) {
  vn::ui::PointerEventData wheel;
  wheel.scrollDelta = {0, -2};  // two notches towards the user: the content moves up
  canvas->UpdateLayout();
  events->ProcessScroll(Screen(onStrip), wheel.scrollDelta);
  EXPECT_EQ(X(strip), 0);
  EXPECT_NEAR(Y(list), 2 * list->scrollSensitivity, 0.5f);
  list->routeToParent = true;
  events->ProcessScroll(Screen(onList), wheel.scrollDelta);
  EXPECT_NEAR(Y(page), 2 * page->scrollSensitivity, 0.5f);
}

}  // namespace
