// A level's picture shows its lines and markers where the template's curves put them, and saves as PNG.
#include <gtest/gtest.h>

#include <filesystem>

#include "gameplay/level_controller.h"
#include "levels/level_picture.h"
#include "platform/render/texture.h"
#include "tools/levels/fixture_levels.h"

namespace {

TEST(LevelPictureTest, DrawsLinesAndMarkersWhereTheCurvesAre) {
  levels::LevelSimulator sim;
  ASSERT_TRUE(vntest::LoadFixture(sim, "mode_normal"));
  levels::LevelDrawing drawing;
  drawing.id = 911;
  drawing.geometry = levels::LevelGeometry::Of(*sim.Template());
  for (const TurnInfo& t : sim.Template()->turns) drawing.turns.push_back(t.lineNumber);
  const int w = 340, h = 450;  // 50 pixels a unit: the view is 6.8 x 9 units
  levels::LevelPicture picture(w, h);
  const vn::Color background = picture.Pixel(5, h / 2);
  picture.Draw(drawing, 0, 0, w, h, false);
  auto at = [&](vn::Vec2 p) { return picture.Pixel(static_cast<int>(w / 2 + p.x * 50), static_cast<int>(h / 2 - p.y * 50)); };
  // Points on every line differ from the background; the middle between nested lines does not.
  for (const auto& line : drawing.geometry.lines) {
    const vn::Vec2 p = line.points[line.points.size() / 3];
    EXPECT_NE(at(p), background);
  }
  EXPECT_EQ(at({0, 4.2f}), background);

  const std::string file = (std::filesystem::temp_directory_path() / "vornelle_level_picture_test.png").string();
  std::string error;
  ASSERT_TRUE(picture.Save(file, &error)) << error;
  auto image = vn::Texture::LoadPng(file);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), w);
  EXPECT_EQ(image->height(), h);
  std::filesystem::remove(file);
}

}  // namespace
