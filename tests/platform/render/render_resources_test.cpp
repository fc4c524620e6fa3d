/*
 * Loads sprites, materials and a prefab from real files, covering defaults, sidecar settings,
 * refused input and saving back. SetUp writes a small resource tree into a temporary directory,
 * the tests open a store on it, and TearDown deletes it. Good and bad files lie side by side, so a
 * failed load has to be reported without disturbing the others.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/log_capture.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/prefab.h"

namespace {

namespace fs = std::filesystem;

class RenderResourcesTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's directory.
  fs::path root = fs::temp_directory_path() / ("vn_render_res_" + std::to_string(::getpid()));
  void SetUp() override {
    // Clears anything left behind by an earlier run that ended before TearDown and had the same
    // id.
    fs::remove_all(root);
    fs::create_directories(root / "Sprites");
    fs::create_directories(root / "Materials");
    vn::Texture tex(40, 20);
    tex.Fill(vn::Color{1, 0, 0, 1});
    // A single blue pixel in the last column and bottom row reveals a picture that is decoded
    // mirrored or upside down.
    tex.SetPixel(39, 19, vn::Color{0, 0, 1, 1});
    ASSERT_TRUE(tex.SavePng((root / "Sprites/ball.png").string()));
    ASSERT_TRUE(tex.SavePng((root / "Sprites/cut.png").string()));
    // Cuts out the lower right quarter of the 40 x 20 picture.
    Write("Sprites/cut.sprite.json", R"({"pivot":[0,1],"pixelsPerUnit":20,"rect":[20,10,20,10]})");
    ASSERT_TRUE(tex.SavePng((root / "Sprites/badcut.png").string()));
    // 30 + 20 = 50 runs past the picture's width of 40.
    Write("Sprites/badcut.sprite.json", R"({"rect":[30,10,20,10]})");
    Write("Sprites/broken.png", "not a png");
    Write("Materials/line_show.json", R"({"color":"#FFFFFF80","width":0.12,"texture":"glow"})");
    ASSERT_TRUE(tex.SavePng((root / "Materials/glow.png").string()));
    Write("Materials/line_hide.json", R"({"color":[0.5,0.5,0.5]})");
    Write("Materials/bad.json", R"({"width":-1})");
  }
  void TearDown() override { fs::remove_all(root); }
  // The stream is a temporary, so the file is flushed and closed by the end of the statement. The
  // directory must already exist.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

TEST_F(RenderResourcesTest, SpritesAreWholePicturesUnlessASidecarCutsThem) {
  vn::ResourceStore store(root.string());
  auto ball = store.LoadAs<vn::Sprite>("sprite", "Sprites/ball");
  ASSERT_TRUE(ball);
  EXPECT_EQ(ball->rect, (vn::Rect{0, 0, 40, 20}));
  EXPECT_EQ(ball->pivot, (vn::Vec2{0.5f, 0.5f}));
  EXPECT_EQ(ball->WorldSize(), (vn::Vec2{0.4f, 0.2f})) << "100 pixels per unit";
  EXPECT_EQ(ball->name, "ball");
  EXPECT_EQ(ball->path, "Sprites/ball");
  EXPECT_EQ(ball->texture->GetPixel(39, 19), (vn::Color{0, 0, 1, 1})) << "pixels decoded, row 0 on top";

  auto cut = store.LoadAs<vn::Sprite>("sprite", "Sprites/cut");
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->rect, (vn::Rect{20, 10, 20, 10}));
  // 20 x 10 pixels at 20 per unit is 1 x 0.5 units. With the pivot at the top left, the origin
  // lies there and the box reaches down to y = -0.5.
  EXPECT_EQ(cut->LocalBounds(), (vn::Rect{0, -0.5f, 1, 0.5f})) << "pivot top-left, 20 px per unit";

  // Capture starts after the good loads, so the messages checked below come from the failing ones.
  vn::LogCapture log;
  EXPECT_FALSE(store.Load("sprite", "Sprites/badcut")) << "a rect outside the picture is refused";
  EXPECT_FALSE(store.Load("sprite", "Sprites/broken"));
  EXPECT_FALSE(store.Load("sprite", "Sprites/missing"));
  EXPECT_TRUE(log.Contains("badcut"));
  EXPECT_TRUE(log.Contains("broken"));
}

TEST_F(RenderResourcesTest, MaterialsLoadByNameWithTheirTexture) {
  vn::ResourceStore store(root.string());
  auto show = store.LoadAs<vn::Material>("material", "Materials/line_show");
  ASSERT_TRUE(show);
  EXPECT_EQ(show->name, "line_show");
  EXPECT_FLOAT_EQ(show->width, 0.12f);
  // The last two hex digits, 80, are the alpha: 128 / 255, about 0.502.
  EXPECT_NEAR(show->color.a, 128 / 255.0f, 1e-6);
  ASSERT_TRUE(show->texture) << "texture 'glow' found next to the material";
  EXPECT_EQ(show->texture->width(), 40);
  auto hide = store.LoadAs<vn::Material>("material", "Materials/line_hide");
  ASSERT_TRUE(hide);
  // A colour array of three numbers gets an alpha of 1.
  EXPECT_EQ(hide->color, (vn::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FLOAT_EQ(hide->width, 1) << "absent keys keep their defaults";
  vn::LogCapture log;
  EXPECT_FALSE(store.Load("material", "Materials/bad"));
  EXPECT_TRUE(log.Contains("width"));
  auto all = store.LoadAll("material", "Materials");
  // Of the three material files two are valid; glow.png in the same folder is not counted as a
  // material.
  EXPECT_EQ(all.size(), 2u) << "the bad one is left out";
}

TEST_F(RenderResourcesTest, PrefabSpriteFieldsLoadAndSaveByResourcePath) {
  vn::ResourceStore store(root.string());
  const char* text = R"({"name":"beat","components":[{"type":"SpriteRenderer",
      "fields":{"sprite":"Sprites/ball","color":"#808080","sortingOrder":3}}]})";
  auto obj = vn::Prefab::FromText(text, &store, "test");
  ASSERT_TRUE(obj);
  auto* r = obj->GetComponent<vn::SpriteRenderer>();
  ASSERT_TRUE(r && r->sprite);
  // This compares pointers, so an equal but separately loaded sprite would fail.
  EXPECT_EQ(r->sprite, store.LoadAs<vn::Sprite>("sprite", "Sprites/ball")) << "shared through the store's cache";
  EXPECT_EQ(r->sortingOrder, 3);
  // Saving writes the sprite's resource path, so the field comes out in the form it was read from.
  EXPECT_EQ(vn::Prefab::ToJson(*obj)["components"][0]["fields"]["sprite"], "Sprites/ball");
}

}  // namespace
