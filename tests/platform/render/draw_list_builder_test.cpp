/*
 * Fills the fixture's scene with sprites, canvas layers, a camera or a line, has the builder turn
 * it into a draw list, and checks the commands or the transform that come out. Expected values are
 * read back from the list itself: a red tint identifies a sprite, and the list length at the
 * moment of a call shows where a canvas layer or an overlay comes in. The builder belongs to the
 * fixture, so what a test adds to it lasts for that test only.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/canvas_layer.h"
#include "platform/render/draw_list_builder.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "support/engine_fixture.h"

namespace {

using vn::Color;

class DrawListBuilderTest : public vntest::EngineTest {
 protected:
  std::shared_ptr<vn::Sprite> sprite = vn::Sprite::FromTexture(std::make_shared<vn::Texture>(2, 2), 100);

  // Each sprite gets a distinct red value so the draw order can be read back from the list.
  vn::SpriteRenderer* AddSprite(float red, int order, float z = 0, vn::GameObject* parent = nullptr) {
    auto* go = scene.CreateObject("s", parent);
    go->transform.SetLocalPosition({0, 0, z});
    auto* r = go->AddComponent<vn::SpriteRenderer>();
    r->sprite = sprite;
    r->color = Color{red, 0, 0, 1};
    r->sortingOrder = order;
    return r;
  }
  // Builds into a fresh list on each call and keeps only the quads, so other shapes cannot shift
  // the values compared.
  std::vector<float> DrawnReds() {
    vn::DrawList list;
    builder.Build(scene, list, 540, 960);
    std::vector<float> reds;
    for (const auto& cmd : list.commands)
      if (auto* q = std::get_if<vn::DrawQuad>(&cmd.shape)) reds.push_back(q->tint.r);
    return reds;
  }
  vn::DrawListBuilder builder;
};

TEST_F(DrawListBuilderTest, OrderIsSortingOrderThenFartherZThenSceneOrder) {
  // Created first but with order 5, so it has to come out last: sorting order outranks scene
  // order.
  AddSprite(0.1f, 5);
  AddSprite(0.2f, 0, 0);
  AddSprite(0.3f, 0, 2);         // farther than 0.2 at the same order: drawn before it
  auto* parent = scene.CreateObject("p");
  // Order -1 puts this one in front of everything, although it is a child of an object made after
  // three of the sprites.
  AddSprite(0.4f, -1, 0, parent);
  AddSprite(0.5f, 0, 0);         // same order and z as 0.2: scene order keeps it after
  EXPECT_EQ(DrawnReds(), (std::vector<float>{0.4f, 0.3f, 0.2f, 0.5f, 0.1f}));
}

TEST_F(DrawListBuilderTest, InactiveObjectsAndDisabledRenderersAreSkipped) {
  AddSprite(0.1f, 0);
  auto* hidden = AddSprite(0.2f, 0);
  auto* off = AddSprite(0.3f, 0);
  auto* parent = scene.CreateObject("p");
  AddSprite(0.4f, 0, 0, parent);
  // Three ways of being left out: the object itself inactive, the component disabled, and an
  // inactive parent above a child that was not touched.
  hidden->gameObject()->SetActive(false);
  off->SetEnabled(false);
  parent->SetActive(false);
  EXPECT_EQ(DrawnReds(), (std::vector<float>{0.1f}));
  EXPECT_EQ(builder.LastRendererCount(), 1u);
}

class RecordingLayer : public vn::ICanvasLayer {
 public:
  RecordingLayer(std::vector<std::string>& log, std::string name, int order) : log_(log), name_(std::move(name)), order_(order) {}
  void AppendToDrawList(vn::DrawList& list, const vn::CanvasContext& context) override {
    // The length is read before this layer adds its rectangle, so the number logged is the count
    // of commands already in front of it.
    log_.push_back(name_ + "@" + std::to_string(list.Size()) + " " + std::to_string(context.width));
    list.AddRect(vn::DrawSpace::Screen, vn::Rect{0, 0, 10, 10}, Color::White());
  }
  int CanvasSortOrder() const override { return order_; }

 private:
  std::vector<std::string>& log_;
  std::string name_;
  int order_;
};

TEST_F(DrawListBuilderTest, CanvasLayersFollowTheWorldBySortOrderThenOverlays) {
  std::vector<std::string> log;
  RecordingLayer top(log, "top", 10), bottom(log, "bottom", 0);
  // Registered against their sort order, so sorting and not registration has to put bottom first.
  vn::ICanvasLayer::Register(&top, scene);
  vn::ICanvasLayer::Register(&bottom, scene);
  vn::ICanvasLayer::Register(&top, scene);  // twice is harmless
  builder.AddOverlay([&](vn::DrawList& list, const vn::CanvasContext&) { log.push_back("overlay@" + std::to_string(list.Size())); });
  AddSprite(0.1f, 0);
  AddSprite(0.2f, 0);
  // Called for the build alone; the reds are not needed here.
  DrawnReds();
  // The scene belongs to the fixture and outlives these two locals, so both are withdrawn before
  // the test body ends.
  vn::ICanvasLayer::Unregister(&top, scene);
  vn::ICanvasLayer::Unregister(&bottom, scene);
  // Two sprites come first, so bottom sees 2; its rectangle makes that 3 for top, and top's makes
  // it 4 for the overlay. A second registration of top that counted would show as an extra line.
  EXPECT_EQ(log, (std::vector<std::string>{"bottom@2 540", "top@3 540", "overlay@4"}));
}

TEST_F(DrawListBuilderTest, MainCameraMapsWorldToPixels) {
  auto* camGo = scene.CreateObject("Main Camera");
  camGo->tag = "MainCamera";
  camGo->transform.SetLocalPosition({1, 0, -10});
  auto* cam = camGo->AddComponent<vn::Camera>();
  EXPECT_EQ(vn::Camera::main(), cam);
  vn::DrawList list;
  builder.Build(scene, list, 540, 960);
  // Size 6.5: 13 units span 960 px; the camera's x = 1 is the centre column.
  vn::Vec2 centre = list.worldToScreen.Apply({1, 0});
  vn::Vec2 top = list.worldToScreen.Apply({1, 6.5f});
  EXPECT_NEAR(centre.x, 270, 1e-3);
  EXPECT_NEAR(centre.y, 480, 1e-3);
  EXPECT_NEAR(top.y, 0, 1e-3);
  // The conversion back takes no size argument, so the screen is set to the same 540 by 960 that
  // Build was given.
  vn::Camera::SetScreenSize(540, 960);
  // Pixel y runs downwards, with 0 at the top of the view, so (0, 960) is the bottom left corner:
  // x = 1 - 6.5 * 540 / 960 = -2.65625 and y = -6.5.
  vn::Vec3 back = cam->ScreenToWorldPoint({0, 960});
  EXPECT_NEAR(back.x, 1 - 6.5f * 540.0f / 960.0f, 1e-4);
  EXPECT_NEAR(back.y, -6.5f, 1e-4);
  scene.DestroyImmediate(camGo);
  EXPECT_EQ(vn::Camera::main(), nullptr);
}

TEST_F(DrawListBuilderTest, LineWidthAndColourCombineWithTheMaterial) {
  auto* go = scene.CreateObject("line");
  go->transform.SetLocalPosition({10, 0, 0});
  auto* line = go->AddComponent<vn::LineRenderer>();
  line->SetPositions(std::vector<vn::Vec3>{{0, 0, 0}, {1, 0, 0}});
  line->startWidth = 0.2f;
  line->widthMultiplier = 2;
  line->color = Color{1, 0.5f, 1, 1};
  auto mat = std::make_shared<vn::Material>();
  mat->width = 0.5f;
  mat->color = Color{0.5f, 1, 1, 1};
  line->material = mat;
  line->useWorldSpace = false;
  line->loop = true;
  vn::DrawList list;
  builder.Build(scene, list, 100, 100);
  ASSERT_EQ(list.Size(), 1u);
  const auto& poly = std::get<vn::DrawPolyline>(list.commands[0].shape);
  // 0.2 start width * 2 multiplier * 0.5 material width = 0.2.
  EXPECT_FLOAT_EQ(poly.width, 0.2f);
  // The two colours multiply channel by channel: red 1 * 0.5, green 0.5 * 1.
  EXPECT_EQ(poly.color, (Color{0.5f, 0.5f, 1, 1}));
  EXPECT_TRUE(poly.closed);
  // Closing the line is a flag only; the first point is not repeated at the end.
  ASSERT_EQ(poly.pointCount, 2u);
  EXPECT_EQ(list.Points(poly)[1], (vn::Vec2{11, 0})) << "local points follow the object";
}

}  // namespace
