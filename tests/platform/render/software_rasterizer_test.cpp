/*
 * Draws small lists into a texture and checks single pixels, covering lines, sprites, clips,
 * shapes, text, threading and the decoding of pictures on demand. Most tests start from SmallList,
 * add commands, run Render and compare pixels with Near. Tests that need real glyphs, a set thread
 * count or state kept between frames build their own rasterizer. Probe points are chosen well
 * inside or outside a shape unless the edge itself is being tested, so anti-aliasing does not
 * disturb them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/log_capture.h"
#include "platform/render/draw_list.h"
#include "platform/render/glyph_provider.h"
#include "platform/render/software_rasterizer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

namespace {

using vn::Color;
using vn::DrawList;
using vn::DrawSpace;
using vn::Rect;
using vn::Vec2;

// A 100 x 100 target, clear black, world = pixels with y up (1 unit = 10 px, origin at the centre).
DrawList SmallList() {
  DrawList list;
  list.width = 100;
  list.height = 100;
  list.clearColor = Color::Black();
  // x becomes 10x + 50 and y becomes -10y + 50, so world (2, 0) lands on pixel (70, 50) and world
  // (4, 4) on (90, 10).
  list.worldToScreen = {10, 0, 0, -10, 50, 50};
  return list;
}

vn::Texture Render(const DrawList& list) {
  // The target starts without a size; the rasterizer gives it the list's width and height.
  vn::Texture target;
  vn::SoftwareRasterizer(nullptr).Render(list, target);
  return target;
}

::testing::AssertionResult Near(Color got, Color want, float tolerance = 0.02f) {
  // The worst channel decides, so an error in one cannot be averaged away by the others. The
  // default tolerance of 0.02 is about 5 steps of 255.
  float d = std::max({std::fabs(got.r - want.r), std::fabs(got.g - want.g), std::fabs(got.b - want.b),
                      std::fabs(got.a - want.a)});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << "," << got.g << "," << got.b << "," << got.a
                                       << ") want (" << want.r << "," << want.g << "," << want.b << "," << want.a
                                       << ")";
}

const Color RED{1, 0, 0, 1};
const Color GREEN{0, 1, 0, 1};
const Color BLUE{0, 0, 1, 1};

TEST(SoftwareRasterizer, ThickPolylinesCoverTheirPathAndLeaveTheRestClear) {
  DrawList list = SmallList();
  // An X across the image, 1 unit (10 px) wide, in world units.
  std::vector<Vec2> a = {{-4, -4}, {4, 4}}, b = {{-4, 4}, {4, -4}};
  list.AddPolyline(DrawSpace::World, a, 1.0f, RED);
  list.AddPolyline(DrawSpace::World, b, 1.0f, RED);
  vn::Texture img = Render(list);
  EXPECT_TRUE(Near(img.GetPixel(50, 50), RED)) << "the crossing";
  EXPECT_TRUE(Near(img.GetPixel(20, 20), RED)) << "on the line going up-left (pixel y down)";
  EXPECT_TRUE(Near(img.GetPixel(50, 20), Color::Black())) << "between the arms";
  EXPECT_TRUE(Near(img.GetPixel(2, 50), Color::Black())) << "outside the lines";
  // The round cap reaches half the width beyond the end point, no further.
  EXPECT_TRUE(Near(img.GetPixel(91, 9), RED)) << "inside the end cap";
  // The line ends at pixel (90, 10) and its cap has a radius of 5 px. The centre of this pixel,
  // (97.5, 2.5), is about 10.6 px away, while that of (91, 9) is only about 2.1 px away.
  EXPECT_TRUE(Near(img.GetPixel(97, 3), Color::Black())) << "past the end cap";
  // Anti-aliasing: the pixel straddling the edge is partly covered.
  DrawList edge = SmallList();
  edge.AddPolyline(DrawSpace::Screen, std::vector<Vec2>{{10, 50}, {90, 50}}, 5.0f, RED);
  vn::Texture e = Render(edge);
  EXPECT_TRUE(Near(e.GetPixel(50, 49), RED));
  float r = e.GetPixel(50, 52).r;  // distance 2.5 from the centre line = exactly on the edge
  // The wide bounds ask for partial cover around one half without tying the test to one exact way
  // of computing it.
  EXPECT_GT(r, 0.2f);
  EXPECT_LT(r, 0.8f);
}

TEST(SoftwareRasterizer, ClosedPolylineJoinsLastPointToFirst) {
  DrawList list = SmallList();
  std::vector<Vec2> square = {{20, 20}, {80, 20}, {80, 80}, {20, 80}};
  list.AddPolyline(DrawSpace::Screen, square, 4, GREEN, true);
  // The open red line is drawn second and hides the green one on three sides. The left side, from
  // the last point back to the first, stays green because only the closed line has it.
  list.AddPolyline(DrawSpace::Screen, std::vector<Vec2>{{20, 20}, {80, 20}, {80, 80}, {20, 80}}, 4, RED, false);
  vn::Texture img = Render(list);
  EXPECT_TRUE(Near(img.GetPixel(20, 50), GREEN)) << "closing side only from the closed line";
  EXPECT_TRUE(Near(img.GetPixel(80, 50), RED));
}

// The two halves differ, so a sprite drawn with this picture shows whether it has been mirrored.
std::shared_ptr<vn::Texture> TwoColourTexture() {
  // Left half red, right half blue, 8 x 4.
  auto tex = std::make_shared<vn::Texture>(8, 4, "halves");
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) tex->SetPixel(x, y, x < 4 ? RED : BLUE);
  return tex;
}

TEST(SoftwareRasterizer, SpriteIsTintedPlacedAndFlipped) {
  auto white = std::make_shared<vn::Texture>(4, 4, "white");
  white->Fill(Color::White());
  // At 1 pixel per unit the size in units equals the size in texels; on the SmallList target that
  // is 40 x 40 px.
  auto sprite = vn::Sprite::FromTexture(white, 1);  // 4 x 4 units
  DrawList list = SmallList();
  // Moved by 2 units, the sprite covers pixel columns 50 to 90, which leaves column 45 black.
  list.AddSprite(DrawSpace::World, *sprite, vn::Affine2::Translation({2, 0}), Color{0.5f, 1, 0.5f, 1});
  vn::Texture img = Render(list);
  EXPECT_TRUE(Near(img.GetPixel(70, 50), Color{0.5f, 1, 0.5f, 1})) << "tint at the sprite's centre (2, 0)";
  EXPECT_TRUE(Near(img.GetPixel(45, 50), Color::Black())) << "left of the sprite (it spans x 0..4)";

  auto halves = vn::Sprite::FromTexture(TwoColourTexture(), 1);  // 8 x 4 units
  // The sprite is 80 px wide, from x = 10 to 90, with the colour seam at 50. The probes at 30 and
  // 70 lie in the middle of each half, away from any mixing at the seam.
  for (bool flip : {false, true}) {
    DrawList l = SmallList();
    l.AddSprite(DrawSpace::World, *halves, vn::Affine2::Identity(), Color::White(), flip);
    vn::Texture out = Render(l);
    EXPECT_TRUE(Near(out.GetPixel(30, 50), flip ? BLUE : RED)) << "left part, flip " << flip;
    EXPECT_TRUE(Near(out.GetPixel(70, 50), flip ? RED : BLUE)) << "right part, flip " << flip;
  }
}

TEST(SoftwareRasterizer, RotatedScaledQuadCoversItsDiamondOnly) {
  auto white = std::make_shared<vn::Texture>(2, 2);
  white->Fill(Color::White());
  auto sprite = vn::Sprite::FromTexture(white, 1);
  DrawList list = SmallList();
  // 2 x 2 units scaled by 3 = 6 x 6 units (60 px), turned 45 degrees: a diamond with corners 42 px from centre.
  list.AddSprite(DrawSpace::World, *sprite, vn::Affine2::TRS({0, 0}, 45, {3, 3}));
  vn::Texture img = Render(list);
  // The half diagonal is 30 * 1.414, about 42.4 px, so the tip is near y = 7.6 and this pixel lies
  // just inside it.
  EXPECT_TRUE(Near(img.GetPixel(50, 12), Color::White())) << "top corner of the diamond";
  // The unrotated square would span 20 to 80 and cover this pixel. In the diamond |dx| + |dy| must
  // stay below 42.4, and here it is 25.5 + 25.5 = 51.
  EXPECT_TRUE(Near(img.GetPixel(24, 24), Color::Black())) << "a corner of the unrotated square";
  EXPECT_TRUE(Near(img.GetPixel(50, 50), Color::White()));
}

TEST(SoftwareRasterizer, AxisAlignedPathMatchesTheTwoTrianglePath) {
  // A corner nudged by a fraction of the path's tolerance sends the same quad through the triangles; the
  // picture may differ only by that nudge. Off-grid edges, a uv sub-rect and see-through texels and tint
  // exercise borders, sampling and blending on both paths.
  auto tex = std::make_shared<vn::Texture>(6, 5, "cells");
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x) tex->SetPixel(x, y, Color{x / 5.0f, y / 4.0f, (x + y) % 2 ? 1.0f : 0.2f, (x + y) % 3 ? 1.0f : 0.4f});
  struct Case {
    bool textured, flipX, flipY;
    Color tint;
    const char* why;
  } cases[] = {
      {true, false, false, Color::White(), "texture as it is"},
      {true, true, false, Color::White(), "mirrored left to right"},
      {true, false, true, Color{1, 0.5f, 0.5f, 0.6f}, "upside down, tinted and see-through"},
      {false, true, true, Color{0.2f, 0.9f, 0.4f, 0.8f}, "plain colour"},
  };
  for (const Case& c : cases) {
    // Draws the same quad both ways; with a nudge of 0 the edges are exactly axis-aligned.
    auto draw = [&](float nudge) {
      vn::DrawQuad q;
      if (c.textured) q.texture = tex;
      // Selects the inner 4 x 3 cells of the 6 x 5 texture. The ring of cells around them has
      // other colours, so sampling beyond the sub-rect on one path alone would show.
      q.uv = Rect{1 / 6.0f, 1 / 5.0f, 4 / 6.0f, 3 / 5.0f};
      q.tint = c.tint;
      q.flipX = c.flipX;
      q.flipY = c.flipY;
      q.corners[0] = {20.3f, 30.7f};
      // Corners run clockwise on screen from the top left. Moving only this one in y tilts the top
      // edge slightly, which is enough to leave the axis-aligned path.
      q.corners[1] = {80.6f, 30.7f + nudge};
      q.corners[2] = {80.6f, 71.2f};
      q.corners[3] = {20.3f, 71.2f};
      DrawList list = SmallList();
      // An opaque background that is not black makes a blending difference visible in the
      // see-through cases.
      list.clearColor = Color{0.1f, 0.2f, 0.3f, 1};
      list.AddQuad(DrawSpace::Screen, q);
      return Render(list);
    };
    const vn::Texture direct = draw(0), triangles = draw(0.004f);
    int worst = 0;
    // Looks for the largest difference in any channel of any pixel, so one wrong border pixel is
    // enough to fail.
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(direct.Row(y)[x * 4 + k] - triangles.Row(y)[x * 4 + k]));
    EXPECT_LE(worst, 2) << c.why;
  }
}

TEST(SoftwareRasterizer, ClipRectsCutAndNestAndPop) {
  DrawList list = SmallList();
  list.PushClip(DrawSpace::Screen, Rect{0, 0, 50, 100});
  list.PushClip(DrawSpace::Screen, Rect{0, 25, 100, 50});  // nested: intersection is x < 50, 25 <= y < 75
  list.AddRect(DrawSpace::Screen, Rect{0, 0, 100, 100}, RED);
  // Removes only the nested clip; the outer one, x < 50, still cuts the green bar.
  list.PopClip(DrawSpace::Screen);
  list.AddRect(DrawSpace::Screen, Rect{0, 0, 100, 10}, GREEN);  // only the outer clip
  list.PopClip(DrawSpace::Screen);
  // An extra pop must leave the clip state usable, which the unclipped blue bar after it proves.
  list.PopClip(DrawSpace::Screen);  // unmatched: ignored
  list.AddRect(DrawSpace::Screen, Rect{0, 90, 100, 10}, BLUE);  // no clip
  vn::Texture img = Render(list);
  EXPECT_TRUE(Near(img.GetPixel(49, 50), RED));
  // The clip's right edge is exclusive: column 49 is drawn and column 50 is not.
  EXPECT_TRUE(Near(img.GetPixel(50, 50), Color::Black())) << "right of the clip";
  EXPECT_TRUE(Near(img.GetPixel(10, 24), Color::Black())) << "above the nested clip";
  EXPECT_TRUE(Near(img.GetPixel(10, 5), GREEN));
  EXPECT_TRUE(Near(img.GetPixel(60, 5), Color::Black()));
  EXPECT_TRUE(Near(img.GetPixel(95, 95), BLUE)) << "after the last pop nothing is clipped";
}

TEST(SoftwareRasterizer, RoundedRectsCirclesAndBlending) {
  DrawList list = SmallList();
  list.AddRect(DrawSpace::Screen, Rect{10, 10, 80, 80}, RED, 20);
  list.AddCircle(DrawSpace::Screen, {50, 50}, 10, Color{0, 0, 1, 0.5f});
  list.AddCircle(DrawSpace::World, {0, 0}, 4.5f, GREEN, 0.5f);  // ring 40..45 px from the centre
  vn::Texture img = Render(list);
  // The corner circle is centred at (30, 30) with radius 20; this pixel's centre is about 26 px
  // from it.
  EXPECT_TRUE(Near(img.GetPixel(11, 11), Color::Black())) << "outside the rounded corner";
  EXPECT_TRUE(Near(img.GetPixel(11, 50), RED)) << "straight edge";
  // Half of blue plus half of the red below gives (0.5, 0, 0.5), and the alpha stays 1 because the
  // background is opaque.
  EXPECT_TRUE(Near(img.GetPixel(50, 50), Color{0.5f, 0, 0.5f, 1})) << "half-transparent blue over red";
  // The pixel centre is at y = 7.5, 42.5 px from the middle and so within the ring. The ring's top
  // lies above the red rectangle, which starts at y = 10.
  EXPECT_TRUE(Near(img.GetPixel(50, 7), GREEN)) << "on the ring";
  EXPECT_TRUE(Near(img.GetPixel(50, 15), RED)) << "inside the ring";
}

// Every glyph is a solid 6 x 10 box, advance 8, ascent 10, line height 12.
class BoxGlyphs : public vn::IGlyphProvider {
 public:
  BoxGlyphs() {
    box_.width = 6;
    box_.height = 10;
    box_.top = 10;
    box_.advance = 8;
    // One full-coverage byte for each of the 6 * 10 pixels.
    box_.coverage.assign(60, 255);
  }
  // Returns pointers to its own members, so the provider has to outlive the rendering that uses
  // them.
  const vn::GlyphBitmap* Glyph(char32_t cp, int) override { return cp == U' ' ? &space_ : &box_; }
  float Ascent(int) override { return 10; }
  float LineHeight(int) override { return 12; }

 private:
  vn::GlyphBitmap box_;
  // A space has no pixels but still advances by 8, so it moves the text on without drawing.
  vn::GlyphBitmap space_{0, 0, 0, 0, 8, {}};
};

TEST(SoftwareRasterizer, TextIsPlacedByAlignmentInItsBox) {
  BoxGlyphs glyphs;
  DrawList list = SmallList();
  // "ab" is 16 px wide; centred in a 100 px box it starts at x = 42.
  list.AddText(DrawSpace::Screen, "ab", 10, Color::White(), Rect{0, 0, 100, 40}, vn::TextAlign::Center,
               vn::TextVAlign::Top);
  list.AddText(DrawSpace::Screen, "a", 10, GREEN, Rect{0, 60, 100, 40}, vn::TextAlign::Right, vn::TextVAlign::Bottom);
  vn::Texture target;
  vn::SoftwareRasterizer(&glyphs).Render(list, target);
  EXPECT_TRUE(Near(target.GetPixel(41, 5), Color::Black()));
  EXPECT_TRUE(Near(target.GetPixel(42, 5), Color::White()));
  // The first box covers columns 42 to 47. With an advance of 8 the next starts at 50, leaving 48
  // and 49 empty.
  EXPECT_TRUE(Near(target.GetPixel(48, 5), Color::Black())) << "gap between the two glyph boxes";
  EXPECT_TRUE(Near(target.GetPixel(50, 5), Color::White()));
  // Right/bottom: the glyph box of the last line ends 2 px above the box bottom (line height 12, ascent 10).
  EXPECT_TRUE(Near(target.GetPixel(93, 97), GREEN));
  EXPECT_TRUE(Near(target.GetPixel(93, 99), Color::Black()));
}

TEST(SoftwareRasterizer, DegenerateInputDrawsNothingAndDoesNotCrash) {
  DrawList list = SmallList();
  list.AddPolyline(DrawSpace::Screen, std::vector<Vec2>{}, 4, RED);
  // A line of no length and no width lies exactly on the pixel probed at the end, so even a stray
  // dot would be noticed.
  list.AddPolyline(DrawSpace::Screen, std::vector<Vec2>{{50, 50}, {50, 50}}, 0, RED);
  // Coordinates this large do not fit an integer pixel index, so they have to be limited before
  // any conversion.
  list.AddRect(DrawSpace::Screen, Rect{1e30f, -1e30f, 1e30f, 1e30f}, RED);
  // Comparisons with NaN are false, so a bounds check written the wrong way round would let this
  // circle through.
  list.AddCircle(DrawSpace::Screen, {std::nanf(""), 0}, 10, RED);
  vn::DrawQuad flat;  // all corners at the origin
  list.AddQuad(DrawSpace::Screen, flat);
  // The bytes 0xFF and 0xFE never occur in valid UTF-8.
  list.AddText(DrawSpace::Screen, "\xff\xfe", 12, RED, Rect{0, 0, 10, 10});
  vn::Texture img = Render(list);
  EXPECT_TRUE(Near(img.GetPixel(50, 50), Color::Black()));
}

}  // namespace

namespace {

// Rendering may split the picture into bands that threads fill separately. This scene puts rotated
// sprites, lines, a clip, a rounded rectangle, text and a ring across much of the height, so that
// band borders cut through them.
TEST(SoftwareRasterizer, BandsOnThreadsGiveTheSamePictureAsOneThread) {
  BoxGlyphs glyphs;
  DrawList list;
  list.width = 540;
  list.height = 960;
  // 73.8 px per unit shows about 6.5 units above and below the centre of the 960 px height.
  list.worldToScreen = {73.8f, 0, 0, -73.8f, 270, 480};
  auto tex = TwoColourTexture();
  auto sprite = vn::Sprite::FromTexture(tex, 4);
  // The sine and cosine spread the shapes over the picture the same way on every run. Since they
  // are see-through, a row blended twice or in another order would change the result.
  for (int i = 0; i < 40; ++i) {
    float f = static_cast<float>(i);
    list.AddSprite(DrawSpace::World, *sprite, vn::Affine2::TRS({std::sin(f) * 3, std::cos(f * 0.7f) * 5}, f * 17, {1, 1}),
                   Color{1, 1, 1, 0.7f});
    std::vector<Vec2> pts = {{-3 + f * 0.1f, -6}, {f * 0.05f, 6.3f}, {3, f * 0.2f - 4}};
    list.AddPolyline(DrawSpace::World, pts, 0.05f + 0.01f * f, Color{f / 40, 0.5f, 1 - f / 40, 0.8f}, i % 2 == 0);
  }
  list.PushClip(DrawSpace::Screen, Rect{30, 200, 480, 500});
  list.AddRect(DrawSpace::Screen, Rect{0, 300, 540, 300}, Color{0, 0, 0, 0.4f}, 30);
  list.AddText(DrawSpace::Screen, "band edges cross this text", 20, Color::White(), Rect{0, 470, 540, 40},
               vn::TextAlign::Center, vn::TextVAlign::Middle);
  list.PopClip(DrawSpace::Screen);
  list.AddCircle(DrawSpace::World, {0, 0}, 2, RED, 0.1f);

  vn::Texture one, many;
  vn::SoftwareRasterizer(&glyphs, 1).Render(list, one);
  // 960 rows do not divide evenly by 7, so equal bands are impossible.
  vn::SoftwareRasterizer(&glyphs, 7).Render(list, many);
  ASSERT_EQ(one.pixels().size(), many.pixels().size());
  // Compared exactly, without a tolerance: the thread count must not change a single byte.
  EXPECT_TRUE(one.pixels() == many.pixels());
}

// Follows one PNG picture through its life: undecoded, decoded by the first draw, kept while
// shown, dropped after enough frames without use, then decoded again.
TEST(SoftwareRasterizer, PNGPicturesDecodeWhenDrawnStayWhileShownAndComeBackTheSameAfterEviction) {
  // Two sprites over one picture held as PNG bytes, as the resource store loads it.
  auto png = vn::Texture::FromPng(TwoColourTexture()->EncodePng(), "halves");
  ASSERT_TRUE(png);
  ASSERT_FALSE(png->IsDecoded()) << "loading reads the header only";
  auto sprite = vn::Sprite::FromTexture(png, 2);
  DrawList shown = SmallList();
  shown.AddSprite(DrawSpace::World, *sprite, vn::Affine2::Translation({-2, 0}));
  shown.AddSprite(DrawSpace::World, *sprite, vn::Affine2::TRS({2, 2}, 30, {1, 1}));
  const DrawList empty = SmallList();

  // One rasterizer serves the whole test, because the count of frames since a picture was last
  // used lives in its residency and a new one would start afresh.
  vn::SoftwareRasterizer rasterizer(nullptr, 4);
  vn::Texture first, again;
  rasterizer.Render(shown, first);
  // At 2 pixels per unit the first sprite is 40 x 20 px around (30, 50), so x = 20 is the middle
  // of its red half.
  EXPECT_TRUE(Near(first.GetPixel(20, 50), RED));
  EXPECT_EQ(rasterizer.Residency().DecodedCount(), 1u) << "both sprites share one decoded picture";
  // Shown every frame, it is never dropped; gone from the screen, it is after the grace frames and no sooner.
  for (uint64_t i = 0; i < vn::TextureResidency::EVICT_AFTER_FRAMES + 5; ++i) rasterizer.Render(shown, again);
  EXPECT_TRUE(png->IsDecoded());
  // Starting at 1 renders one empty frame fewer than the limit, so the picture must still be
  // there. The single render after the next check reaches the limit and drops it.
  for (uint64_t i = 1; i < vn::TextureResidency::EVICT_AFTER_FRAMES; ++i) rasterizer.Render(empty, again);
  EXPECT_TRUE(png->IsDecoded());
  rasterizer.Render(empty, again);
  EXPECT_FALSE(png->IsDecoded());
  EXPECT_EQ(rasterizer.Residency().DecodedCount(), 0u);

  // The PNG bytes outlive the eviction, so drawing can decode the picture again without going back
  // to the store.
  rasterizer.Render(shown, again);
  EXPECT_TRUE(first.pixels() == again.pixels()) << "decoded again, the picture draws the same";
}

// Covers two edges of decoding on demand: data that turns out to be bad only when drawn, and
// pixels edited after loading.
TEST(Texture, APNGThatDoesNotDecodeDrawsNothingAndWritingOwnsThePixels) {
  std::vector<uint8_t> bytes = TwoColourTexture()->EncodePng();
  bytes.resize(bytes.size() / 2);  // header intact, image data cut
  auto cut = vn::Texture::FromPng(bytes, "cut");
  // Creation succeeds because only the header is read, so the damage can come to light no earlier
  // than the draw.
  ASSERT_TRUE(cut);
  DrawList list = SmallList();
  // The quad covers pixels 10 to 90 with a white tint, so the probe at (50, 50) would turn white
  // if the missing picture were replaced by plain colour.
  list.AddQuad(DrawSpace::World, vn::DrawQuad::FromRect(Rect{-4, -4, 8, 8}, cut, Rect{0, 0, 1, 1}, Color::White(), false));
  vn::LogCapture log;
  vn::Texture img = Render(list);
  EXPECT_TRUE(Near(img.GetPixel(50, 50), Color::Black())) << "neither the picture nor a box of its tint";
  EXPECT_TRUE(log.Contains("cut"));

  auto png = vn::Texture::FromPng(TwoColourTexture()->EncodePng(), "halves");
  // Writing needs the whole picture, so it is decoded first. From then on the pixels differ from
  // the PNG bytes, and Evict must keep them or the edit would be lost.
  png->SetPixel(0, 0, GREEN);
  png->Evict();
  EXPECT_TRUE(Near(png->GetPixel(0, 0), GREEN)) << "an edited picture is not thrown back to its file";
  // The untouched right half is still blue, so the edit changed a decoded picture and not a blank
  // one.
  EXPECT_TRUE(Near(png->GetPixel(png->width() - 1, 0), BLUE));
}

}  // namespace
