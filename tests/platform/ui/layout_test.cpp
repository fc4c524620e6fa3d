/*
 * Runs the UI layout code on a canvas without a window and compares the resulting rectangles with
 * numbers worked out by hand. A test builds elements under the fixture's canvas, sets anchors,
 * groups or fitters, and calls UpdateLayout before it reads a size or position. Anchored and local
 * positions have y pointing up, while ScreenBounds is in pixels with y pointing down from the top
 * of the screen. The last test needs no canvas and checks how a float is turned into text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/prefab.h"
#include "platform/ui/content_size_fitter.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "canvas_fixture.h"

namespace {

using vn::Rect;
using vn::Vec2;

// The tolerance of 0.01 absorbs float rounding from the canvas scale. The four sides are separate
// EXPECTs, so one failure still reports the others.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
  EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
  EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

class UiLayoutTest : public vntest::CanvasTest {};

TEST_F(UiLayoutTest, CanvasScalesToTheWindowAndAnchorsFollowItsShape) {
  // A 100 x 100 badge with its centre 50 units in from the top-right corner: its edges touch the corner.
  vn::ui::RectTransform* badge = Element("badge", nullptr, {-50, -50}, {100, 100});
  badge->SetAnchors({1, 1});
  struct Case {
    Vec2 screen;
    float match;
    float scale;
    Vec2 canvasSize;
    const char* why;
  };
  // With match 1 the scale is screen height / 1920, with match 0 it is screen width / 1080, and
  // the canvas size is the screen divided by that scale. For 1080 x 2400 at match 1: 2400 / 1920 =
  // 1.25 and 1080 / 1.25 = 864.
  const Case cases[] = {
      {{1080, 1920}, 1, 1, {1080, 1920}, "the reference screen is one pixel per unit"},
      {{540, 960}, 1, 0.5f, {1080, 1920}, "same shape, half the pixels"},
      {{1080, 2400}, 1, 1.25f, {864, 1920}, "taller than 9:16, height matched: the canvas gets narrower"},
      {{1536, 2048}, 1, 1.0666667f, {1440, 1920}, "tablet shape, height matched: the canvas gets wider"},
      {{1080, 2400}, 0, 1, {1080, 2400}, "width matched: the canvas gets taller instead"},
  };
  for (const Case& c : cases) {
    canvas->SetScreenSize(c.screen);
    canvas->matchWidthOrHeight = c.match;
    // The screen size and the match value have to be in place before this call, since the checks
    // below read what it computes.
    canvas->UpdateLayout();
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.why;
    EXPECT_NEAR(canvas->CanvasSize().x, c.canvasSize.x, 0.05f) << c.why;
    EXPECT_NEAR(canvas->CanvasSize().y, c.canvasSize.y, 0.05f) << c.why;
    EXPECT_FLOAT_EQ(canvasObject->transform.LocalScale().x, c.scale) << c.why << " (read back as the UI scale)";
    float side = 100 * c.scale;
    // The badge is 100 units wide, so at scale 1.25 it covers 125 pixels and starts at x = 1080 -
    // 125 = 955. Its y is 0 because the top edge touches the top of the screen.
    ExpectRect(badge->ScreenBounds(), {c.screen.x - side, 0, side, side}, c.why);
  }
}

TEST_F(UiLayoutTest, MovesOfLocalPositionAreKeptAsMovesOfTheAnchoredPosition) {
  // A title slid in by writing its local y (as a tween does) keeps that place when the window changes.
  vn::ui::RectTransform* title = Element("title", nullptr, {0, 0}, {600, 100});
  title->SetAnchors({0.5f, 1});
  title->SetAnchoredPosition({0, -100});
  canvas->UpdateLayout();
  // Local position is measured from the canvas centre, so the top anchor of a 1920-high canvas
  // lies at y = 960.
  EXPECT_FLOAT_EQ(title->transform().LocalPosition().y, 960 - 100);
  title->transform().SetLocalPosition({title->transform().LocalPosition().x, 800, title->transform().LocalPosition().z});  // 60 lower than the anchored place
  canvas->UpdateLayout();
  // The layout turns the written local y back into an offset from the anchor: 800 - 960 = -160.
  // From here on this offset is what stays fixed, and the local y follows from it.
  EXPECT_FLOAT_EQ(title->AnchoredPosition().y, -160);
  canvas->SetScreenSize({1080, 2400});  // canvas 864 x 1920: same height, the title stays
  canvas->UpdateLayout();
  EXPECT_FLOAT_EQ(title->transform().LocalPosition().y, 800);
  canvas->matchWidthOrHeight = 0;  // canvas 1080 x 2400: the top moves up by 240 and the title with it
  canvas->UpdateLayout();
  // The canvas is now 2400 high, so the top anchor is at 1200 and the title at 1200 - 160 = 1040.
  EXPECT_FLOAT_EQ(title->transform().LocalPosition().y, 1040);
  EXPECT_FLOAT_EQ(title->AnchoredPosition().y, -160);
}

TEST_F(UiLayoutTest, AnElementSavedAsAPrefabAfterLayoutLoadsBackInTheSamePlace) {
  // The saved prefab holds both the transform's position and the anchored position; loading must not add
  // one to the other.
  vn::ui::RectTransform* panel = Element("panel", nullptr, {0, 0}, {300, 200});
  panel->SetAnchors({1, 0});
  panel->SetAnchoredPosition({-200, 150});
  panel->gameObject()->AddComponent<vn::ui::Image>();
  canvas->UpdateLayout();
  // Taken while the original is still active and laid out; the loaded copy has to reproduce
  // exactly this rectangle.
  Rect before = panel->ScreenBounds();
  std::string error;
  auto copy = vn::Prefab::FromJson(vn::Prefab::ToJson(*panel->gameObject()), nullptr, "panel", &error);
  ASSERT_TRUE(copy) << error;
  // Original and copy share the same place, so the original is switched off to let the raycast
  // below find the copy.
  panel->gameObject()->SetActive(false);
  // Ownership moves into the canvas object here, so `copy` is spent and the returned pointer is
  // the one to use.
  vn::GameObject* placed = canvasObject->AdoptChild(std::move(copy));
  canvas->UpdateLayout();
  ExpectRect(placed->GetComponent<vn::ui::RectTransform>()->ScreenBounds(), before, "loaded copy");
  EXPECT_EQ(events->RaycastAll(before.Center()), placed) << "and it is hit there";
}

TEST_F(UiLayoutTest, GridPlacesCellsWithSpacingAndPaddingAndTheFitterTakesItsHeight) {
  vn::ui::RectTransform* content = Element("content", nullptr, {0, 0}, {340, 10});
  auto* grid = content->gameObject()->AddComponent<vn::ui::GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 20};
  // The order is the two sides first, then top and bottom, as the expected offsets of 5 across and
  // 7 down show.
  grid->padding = {5, 5, 7, 7};
  content->gameObject()->AddComponent<vn::ui::ContentSizeFitter>()->verticalFit =
      vn::ui::ContentSizeFitter::FitMode::PreferredSize;
  std::vector<vn::ui::RectTransform*> cells;
  // The cells start at 30 x 30, so finding them at 100 x 50 later proves that the grid sets their
  // size.
  for (int i = 0; i < 7; ++i) cells.push_back(Element("cell" + std::to_string(i), content->gameObject(), {0, 0}, {30, 30}));
  cells[3]->gameObject()->SetActive(false);  // an inactive child takes no cell
  canvas->UpdateLayout();

  // 340 wide holds three 100-unit cells with 10 between (5 + 320 + 5 would not fit a fourth).
  EXPECT_FLOAT_EQ(content->Size().y, 7 + 50 + 20 + 50 + 7) << "two rows with padding and row spacing";
  Rect box = content->ScreenBounds();
  struct Expected {
    int child;
    Vec2 topLeft;
  };
  // Columns are 100 + 10 apart and rows 50 + 20 apart, so child 2 starts at 5 + 2 * 110 = 225.
  // Child 4 takes the fourth cell, at 7 + 70 = 77 down, because the inactive child 3 leaves no
  // gap.
  const Expected expected[] = {{0, {5, 7}}, {1, {115, 7}}, {2, {225, 7}}, {4, {5, 77}}, {5, {115, 77}}, {6, {225, 77}}};
  for (const Expected& e : expected) {
    Rect r = cells[e.child]->ScreenBounds();
    // Corners are compared relative to the content's own box, so the height the fitter gives the
    // content does not shift the expected numbers.
    ExpectRect({r.x - box.x, r.y - box.y, r.width, r.height}, {e.topLeft.x, e.topLeft.y, 100, 50},
               "cell of child " + std::to_string(e.child));
  }
  grid->childAlignment = vn::ui::TextAnchor::UpperCenter;  // 340 - 10 - 320 = 10 left over: 5 more on the left
  canvas->UpdateLayout();
  // 5 of padding plus half of the 10 left over.
  EXPECT_NEAR(cells[0]->ScreenBounds().x - content->ScreenBounds().x, 10, 0.01f);
}

TEST_F(UiLayoutTest, VerticalGroupStacksActiveChildrenAndKeepsItsBottomPaddingInTheFittedHeight) {
  vn::ui::RectTransform* card = Element("card", nullptr, {0, 0}, {500, 10});
  auto* column = card->gameObject()->AddComponent<vn::ui::VerticalLayoutGroup>();
  column->spacing = 10;
  column->padding = {0, 0, 20, 400};
  // This is why the children, created 50 wide, are expected to be 500 wide below. Their heights of
  // 100 and 50 stay as created.
  column->childControlWidth = true;
  card->gameObject()->AddComponent<vn::ui::ContentSizeFitter>()->verticalFit = vn::ui::ContentSizeFitter::FitMode::PreferredSize;
  vn::ui::RectTransform* a = Element("a", card->gameObject(), {0, 0}, {50, 100});
  vn::ui::RectTransform* hidden = Element("hidden", card->gameObject(), {0, 0}, {50, 70});
  vn::ui::RectTransform* b = Element("b", card->gameObject(), {0, 0}, {50, 50});
  hidden->gameObject()->SetActive(false);
  canvas->UpdateLayout();

  // The sum is 580. Had the hidden child been counted, its height of 70 and one more spacing of 10
  // would make it 660.
  EXPECT_FLOAT_EQ(card->Size().y, 20 + 100 + 10 + 50 + 400);
  Rect box = card->ScreenBounds();
  ExpectRect(a->ScreenBounds(), {box.x, box.y + 20, 500, 100}, "first child under the top padding, full width");
  ExpectRect(b->ScreenBounds(), {box.x, box.y + 130, 500, 50}, "second child after the spacing, skipping the hidden one");
}

TEST(UiTextTest, NumbersAreShownInTheirShortestForm) {
  struct Case {
    float value;
    const char* text;
    const char* why;
  };
  // Seven significant digits are kept: 6.8999996 rounds to 6.900000 and loses its zeros, while
  // 12345678 has eight digits and is rounded into the exponent form.
  const Case cases[] = {
      {3, "3", "a whole number has no point"},
      {2.5f, "2.5", "no trailing zeros"},
      {-7.25f, "-7.25", "negative"},
      {6.8999996f, "6.9", "float noise from arithmetic is not shown"},
      {1234567, "1234567", "seven digits in full"},
      {12345678, "1.234568E+07", "more than seven digits: an exponent"},
      {0.00001f, "1E-05", "very small: an exponent"},
      {-0.0f, "0", "no negative zero"},
      {NAN, "NaN", "not a number"},
      {-INFINITY, "-Infinity", "infinite"},
  };
  for (const Case& c : cases) EXPECT_EQ(vn::ui::Text::FormatNumber(c.value), c.text) << c.why;
}

}  // namespace
