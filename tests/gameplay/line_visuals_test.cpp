/*
 * Checks the look of a level's lines and of the pictures around them: line materials, shape masks,
 * spinning lines, camera shake, the board's beat icons and the skin icon. The tests share the
 * registry that SetUp fills with blank materials and sprites, which are told apart by name or by
 * pointer, so no real artwork is needed. Small cases build one line with MakeLine, toggle it and
 * read the result back, while others start a fixture level and inspect its lines and their
 * highlight copies. Time passes through frames of the virtual clock, so angles and positions can
 * be predicted from speeds and durations.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "config/config_variables.h"
#include "gameplay/auto_rotate.h"
#include "gameplay/ball_controller.h"
#include "gameplay/ball_item_view.h"
#include "gameplay/level_fixture.h"
#include "gameplay/line_controller.h"
#include "gameplay/line_hight_light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/spline/translate_cursor.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace {

using vntest::LevelFixture;

class LineVisualsTest : public LevelFixture {
 protected:
  // The base SetUp must come first, because it creates the scene, the controllers and the beat
  // templates that the tests build on. The materials and masks carry nothing but a name, since a
  // name is what the checks compare. The map key and the name are the same string, so a picture
  // fetched by key can be recognised later.
  void SetUp() override {
    LevelFixture::SetUp();
    auto& resources = registry;
    for (const char* name : {"line_show", "line_hide"}) {
      auto m = std::make_shared<vn::Material>();
      m->name = name;
      resources.materials[name] = m;
    }
    for (const char* name : {"shape_circle_mask", "shape_ellipse_mask", "shape_square_mask", "triangle_mask",
                             "shape_rhombus_mask"}) {
      auto s = std::make_shared<vn::Sprite>();
      s->name = name;
      resources.imgMasks[name] = s;
    }
  }
  // Builds a line outside a level and starts its highlight by hand. The type has to be set before
  // OnCustomStart, because the mask's picture and scale depend on it. The inner line is likewise
  // created beforehand, so it is already there when the highlight starts. The 30 degree turn gives
  // the line a rotation of its own, which a check of the mask's local rotation can be held
  // against.
  LineHightLight* MakeLine(ELineType type, bool withChildLine) {
    vn::GameObject* line = scene.CreateObject("Line");
    line->transform.SetLocalEulerAngles({0, 0, 30});
    line->AddComponent<vn::LineRenderer>();
    if (withChildLine) line->CreateChild("Inner")->AddComponent<vn::LineRenderer>();
    auto* light = line->AddComponent<LineHightLight>();
    light->lineType = type;
    light->OnCustomStart();
    return light;
  }
  // A missing renderer and a missing material both give an empty name, so a comparison with an
  // expected name fails as an ordinary check instead of crashing the test. The object itself must
  // not be null.
  static std::string MaterialOf(vn::GameObject* go) {
    auto* r = go->GetComponent<vn::LineRenderer>();
    return r && r->material ? r->material->name : "";
  }
};

// Each row is built as a fresh line, so no state passes from one shape to the next. The mask is
// looked at in its starting state, then toggled once in each direction. The triangle is the one
// row with an offset: its mask sits 0.45 above the line's origin.
TEST_F(LineVisualsTest, MaskTableGivesEachShapeItsPictureScaleAndPlacement) {
  struct Case {
    ELineType type;
    const char* sprite;
    vn::Vec3 scale;
    vn::Vec3 position;
    bool rotationReset;
  };
  const Case cases[] = {
      {ELineType::CIRCLE, "shape_circle_mask", {1.15f, 1.15f, 1}, {}, false},
      {ELineType::ELLIPSE, "shape_ellipse_mask", {1.75f, 1.15f, 1}, {}, false},
      {ELineType::SQUARE, "shape_square_mask", {1.15f, 1.15f, 1}, {}, true},
      {ELineType::TRIANGLE, "triangle_mask", {2, 2, 1}, {0, 0.45f, 0}, true},
      {ELineType::RHOMBUS, "shape_rhombus_mask", {0.85f, 0.6f, 1}, {}, true},
  };
  for (const Case& c : cases) {
    LineHightLight* light = MakeLine(c.type, false);
    vn::GameObject* mask = light->mask.Get();
    // A fatal check, because the lines below dereference the mask and its renderer.
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->name, "Mask");
    EXPECT_FALSE(mask->activeSelf()) << "created hidden";
    auto* picture = mask->GetComponent<vn::SpriteRenderer>();
    ASSERT_TRUE(picture && picture->sprite);
    EXPECT_EQ(picture->sprite->name, c.sprite);
    EXPECT_EQ(mask->transform.LocalScale(), c.scale) << c.sprite;
    EXPECT_EQ(mask->transform.LocalPosition(), c.position) << c.sprite;
    EXPECT_EQ(mask->transform.LocalRotation() == vn::Quat::Identity(), true) << c.sprite;
    light->OnHighlight();
    EXPECT_TRUE(mask->activeSelf());
    light->OffHighlight();
    EXPECT_FALSE(mask->activeSelf());
  }
}

// Both types own a mask object, so callers can use it without a null check, but they differ in
// what happens to it. For LINE it stays inactive even when ShowMask is called directly. For CUSTOM
// it does become active, yet its renderer has no sprite and therefore nothing to draw.
TEST_F(LineVisualsTest, LineTypeNeverShowsAMaskAndCustomKeepsAnEmptyOne) {
  LineHightLight* line = MakeLine(ELineType::LINE, false);
  line->OnHighlight();
  EXPECT_FALSE(line->mask->activeSelf());
  line->ShowMask();
  EXPECT_FALSE(line->mask->activeSelf());
  LineHightLight* custom = MakeLine(ELineType::CUSTOM, false);
  custom->OnHighlight();
  EXPECT_TRUE(custom->mask->activeSelf());
  EXPECT_FALSE(custom->mask->GetComponent<vn::SpriteRenderer>()->sprite);
}

// Child 0 of the second line is the inner line, which MakeLine creates before the highlight
// starts. Both directions are checked there, since a child left with the old material would stay
// bright after its parent had dimmed.
TEST_F(LineVisualsTest, MaterialsReachChildLinesOnlyWhenTheLineHasAChildOfItsOwn) {
  LineHightLight* alone = MakeLine(ELineType::CIRCLE, false);
  alone->OnHighlight();
  EXPECT_EQ(MaterialOf(alone->gameObject()), "line_show");
  LineHightLight* withChild = MakeLine(ELineType::CIRCLE, true);
  withChild->OnHighlight();
  EXPECT_EQ(MaterialOf(withChild->gameObject()->GetChild(0)), "line_show");
  withChild->OffHighlight();
  EXPECT_EQ(MaterialOf(withChild->gameObject()), "line_hide");
  EXPECT_EQ(MaterialOf(withChild->gameObject()->GetChild(0)), "line_hide");
}

// lines and lineHightLights run in parallel: entry i of one is the copy of entry i of the other.
// The copy's z is 2 lower, which is nearer to the fixture's camera at z = -10, so it is the one
// seen in front. Before the first tap just the first of the two copies is active.
TEST_F(LineVisualsTest, TemplateLinesAreDimAndTheirCopiesBrightTwoUnitsInFront) {
  ASSERT_TRUE(StartLevel("custom_shape"));
  ASSERT_EQ(level->lines.size(), 2u);
  EXPECT_EQ(level->lines[0]->GetComponent<LineHightLight>()->lineType, ELineType::ELLIPSE)
      << "a custom level keeps each line's own type";
  EXPECT_EQ(level->lines[1]->GetComponent<LineHightLight>()->lineType, ELineType::RHOMBUS);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(MaterialOf(level->lines[i].Get()), "line_hide");
    vn::GameObject* copy = level->lineHightLights[i]->gameObject();
    EXPECT_EQ(MaterialOf(copy), "line_show");
    EXPECT_NEAR(copy->transform.Position().z - level->lines[i]->transform.Position().z, -2.0f, 1e-5f);
  }
  EXPECT_TRUE(level->lineHightLights[0]->gameObject()->activeSelf());
  EXPECT_FALSE(level->lineHightLights[1]->gameObject()->activeSelf());
}

// Works on bare controllers without a scene, since the answer depends on the flags alone. With no
// flag set the type is CUSTOM. In the second half AddLineHightLight turns isCustom on, yet the
// result is still LINE, so isAllLines outranks both isAllCircle and isCustom; changing the order
// of those tests would change the type such a level reports.
TEST_F(LineVisualsTest, ShapeFlagsPickTheLineTypeInOrder) {
  LevelController probe;
  EXPECT_EQ(probe.LineTypeOfLevel(), ELineType::CUSTOM);
  probe.isAllEllipse = probe.isAllSquareNormal = true;
  EXPECT_EQ(probe.LineTypeOfLevel(), ELineType::CIRCLE);
  LevelController lines;
  lines.isAllLines = lines.isAllCircle = true;
  lines.AddLineHightLight();
  EXPECT_TRUE(lines.isCustom);
  EXPECT_EQ(lines.LineTypeOfLevel(), ELineType::LINE) << "the editor operation leaves a line level a line level";
}

TEST_F(LineVisualsTest, AnticlockwiseSpinTurnsOncePerRotateTimeAndCopiesTurnInStep) {
  ASSERT_TRUE(StartLevel("spinning"));
  vn::GameObject* line = level->lines[0].Get();
  ASSERT_TRUE(line->GetComponent<LineController>());
  EXPECT_EQ(level->points[0]->parent(), line) << "the marker spins with its line";
  Frame();
  const double t0 = Now();
  auto angle = [](vn::GameObject* go) { return go->transform.LocalEulerAngles().z; };
  const float a0 = angle(line);
  RunFor(1.0);
  // Adding 360 before the remainder keeps the difference positive when the angle wraps: from 350
  // to 80 is -270, then 90.
  float turned = std::fmod(angle(line) - a0 + 360.0f, 360.0f);
  // The expected angle uses the time that really passed. One frame of 1/60 s turns the line by 1.5
  // degrees, more than the tolerance of 1, so a fixed 90 would fail if the run ended a frame late.
  EXPECT_NEAR(turned, 90.0f * static_cast<float>((Now() - t0) / 1.0), 1.0f) << "anticlockwise: +360 per 4 s";
  Tap();
  Frame();
  vn::GameObject* copy = level->ballsActive[0]->bGTranslate->gameObject();
  RunFor(1.3);
  EXPECT_NEAR(angle(copy), angle(line), 1e-3f);
  // With the 1.3 s before it this makes 4.3 s since the release, longer than one 4 s turn, so the
  // comparison below also covers the moment a turn ends and the next begins.
  RunFor(3.0);
  // The marker is a child of the line, and the copy has its children in the same order, so the
  // marker's sibling index finds its duplicate in the copy.
  EXPECT_NEAR(angle(copy), angle(line), 1e-3f) << "no pause between turns, copies in step";
  EXPECT_FALSE(copy->GetChild(level->points[0]->GetSiblingIndex())->activeSelf())
      << "a beat's copy does not show a second marker";
}

// Two seconds a turn is 180 degrees a second, so half a second gives -90, which the wrap turns
// into 270. A spin the wrong way would give 90. The data is filled in before the first Frame so
// that it is there when the component starts.
TEST_F(LineVisualsTest, ClockwiseSpinTurnsTheOtherWay) {
  vn::GameObject* line = scene.CreateObject("Spin");
  auto* spin = line->AddComponent<LineController>();
  spin->lineRotateData = {1, 2.0f, true};
  spin->hasRotateData = true;
  Frame();
  const float a0 = line->transform.LocalEulerAngles().z;
  RunFor(0.5);
  EXPECT_NEAR(std::fmod(line->transform.LocalEulerAngles().z - a0 + 360.0f, 360.0f), 270.0f, 0.5f);
}

// posDefault is the place the camera remembered in the frame run by the fixture's SetUp. The
// second shake is sampled at 0.2 s, while it is still moving, and again at 0.5 s, when it must be
// over and the camera back in its place.
TEST_F(LineVisualsTest, CameraShakeObeysTheVibrationSettingAndReturnsHome) {
  vn::Preferences::Instance().SetInt("SETTING_VIBRATION", 0);
  camera->Shake();
  RunFor(0.1);
  EXPECT_EQ(camera->transform().LocalPosition(), camera->posDefault);
  vn::Preferences::Instance().SetInt("SETTING_VIBRATION", 1);
  camera->Shake();
  RunFor(0.2);
  EXPECT_NE(camera->transform().LocalPosition(), camera->posDefault);
  RunFor(0.3);
  EXPECT_EQ(camera->transform().LocalPosition(), camera->posDefault);
}

TEST_F(LineVisualsTest, BoardItemStates) {
  vn::GameObject* item = scene.CreateObject("Item");
  auto* view = item->AddComponent<BallItemView>();
  vn::GameObject* off = item->CreateChild("off");
  vn::GameObject* on = item->CreateChild("on");
  vn::GameObject* outline = item->CreateChild("outline");
  vn::GameObject* select = item->CreateChild("select");
  view->imgBeatOff = off;
  view->imgBeatOn = on;
  view->imgBeatOutLine = outline;
  view->imgBeatSelectNextBall = select;
  // Four digits in the order off, on, outline, select, with 1 for an active object.
  auto state = [&] {
    return std::string() + (off->activeSelf() ? "1" : "0") + (on->activeSelf() ? "1" : "0") +
           (outline->activeSelf() ? "1" : "0") + (select->activeSelf() ? "1" : "0");
  };
  view->Hide();
  EXPECT_EQ(state(), "1000");
  // The selection is switched on again before each of the next calls, so a 0 in the last place
  // proves that the call itself cleared it. ShowCurrent is the exception: it turns 1011 into 0101,
  // swapping dim for lit and dropping the outline but leaving the selection alone.
  select->SetActive(true);
  view->ShowNext();
  EXPECT_EQ(state(), "1010") << "dim with an outline while next";
  select->SetActive(true);
  view->HideNext();
  EXPECT_EQ(state(), "1010");
  select->SetActive(true);
  view->ShowCurrent(true);
  EXPECT_EQ(state(), "0101") << "ShowCurrent leaves the selection as it was";
  view->ShowNormal();
  EXPECT_EQ(state(), "0100");
}

TEST_F(LineVisualsTest, SkinIconTakesTheSkinPictureAndKeepsItsOwnWhenTheSkinHasNone) {
  // The icon is a sprite renderer in the world and a UI image on a menu canvas; both take the skin.
  enum class Kind { WORLD_SPRITE, UI_IMAGE };
  for (Kind kind : {Kind::WORLD_SPRITE, Kind::UI_IMAGE}) {
    SCOPED_TRACE(kind == Kind::UI_IMAGE ? "UI image" : "sprite renderer");
    // The first pass ends on skin 2, so the second has to go back to skin 1 before its ring is
    // enabled.
    game->SetCurrentIdBall(1);
    vn::GameObject* ring = scene.CreateObject("Ring");
    // The ring stays inactive while it is put together. Enabling it later is what triggers the
    // refresh, and by then the icon and its old picture are in place.
    ring->SetActive(false);
    vn::GameObject* icon = ring->CreateChild("Icon");
    auto old = std::make_shared<vn::Sprite>();
    vn::ui::Image* image = nullptr;
    vn::SpriteRenderer* renderer = nullptr;
    if (kind == Kind::UI_IMAGE) {
      ring->AddComponent<vn::ui::RectTransform>();
      auto* rect = icon->AddComponent<vn::ui::RectTransform>();
      // Anchors stretched over the parent tie the size to the ring's rectangle, which makes the
      // native size check below a real one: the icon must come out at 40 by 30 all the same.
      rect->SetAnchors({0, 0}, {1, 1});
      image = icon->AddComponent<vn::ui::Image>();
      image->sprite = old;
    } else {
      renderer = icon->AddComponent<vn::SpriteRenderer>();
      renderer->sprite = old;
    }
    auto shown = [&] { return image ? image->sprite : renderer->sprite; };
    auto skinSprite = vn::Sprite::FromTexture(std::make_shared<vn::Texture>(40, 30));
    registry.playerBalls.at(1)->gameObject()->GetChild(0)->GetComponent<vn::SpriteRenderer>()->sprite = skinSprite;
    auto* rotate = ring->AddComponent<AutoRotate>();
    ring->SetActive(true);
    EXPECT_EQ(shown(), skinSprite) << "refreshed when enabled";
    EXPECT_EQ(icon->transform.LocalScale(), (vn::Vec3{0.8f, 0.8f, 1}));
    if (image) {
      EXPECT_EQ(icon->GetComponent<vn::ui::RectTransform>()->Size(), (vn::Vec2{40, 30})) << "native size";
    }

    // Another skin whose template has no picture: the icon keeps what it shows.
    game->SetCurrentIdBall(2);
    vn::GameObject* skin2 = registry.playerBalls.at(2)->gameObject()->GetChild(0);
    skin2->SetActive(true);
    auto kept = skin2->GetComponent<vn::SpriteRenderer>()->sprite;
    skin2->GetComponent<vn::SpriteRenderer>()->sprite = nullptr;
    rotate->UpdateThis();
    EXPECT_EQ(shown(), skinSprite);
    // The template belongs to the registry, which the next pass uses too, so its picture is put
    // back.
    skin2->GetComponent<vn::SpriteRenderer>()->sprite = kept;

    const float before = rotate->x;
    // At 50 degrees a second one 1/60 s frame is about 0.83 degrees, so the tolerance of 1 allows
    // the run to be one frame longer or shorter.
    RunFor(1.0);
    EXPECT_NEAR(rotate->x - before, -50.0f, 1.0f) << "clockwise at 50 degrees a second";
    // x is a running angle that goes below zero, while the transform reports 0 to 360. Adding two
    // turns first keeps the remainder positive: -50 becomes 670, then 310.
    EXPECT_NEAR(ring->transform.EulerAngles().z, std::fmod(rotate->x + 720.0f, 360.0f), 1e-2f);
    EXPECT_NEAR(icon->transform.EulerAngles().z, 0.0f, 1e-3f) << "the picture stays upright";
    vn::Destroy(ring);
    Frame();
  }
}

}  // namespace
