/*
 * Checks the geometry and the layer filter beneath the physics world. Shapes are built directly in
 * world coordinates and tested in both argument orders, with their bounds checked as a coarse
 * first test. The layer matrix is loaded from JSON, must keep its earlier contents when a load is
 * refused, and can be written out and read again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/physics/collision_2d.h"
#include "platform/physics/layer_collision_matrix.h"

namespace {

using vn::Collision2D;
using vn::Shape2D;
using vn::Vec2;

TEST(Collision2DTest, OverlapTable) {
  // About 0.707, which makes the diagonal a unit vector.
  const float s = std::sqrt(0.5f);
  const Vec2 diagonal{s, s};  // a box turned 45 degrees
  // Box sizes are half extents, so {1, 1} reaches from -1 to 1. Over the corner at (1, 1), a
  // centre at (1.3, 1.3) is 0.42 away and a radius of 0.5 overlaps; at (1.4, 1.4) it is 0.57 away
  // and clear.
  struct Case {
    Shape2D a, b;
    bool overlap;
    const char* why;
  } cases[] = {
      {Shape2D::Circle({0, 0}, 0.5f), Shape2D::Circle({0.9f, 0}, 0.5f), true, "circles a little inside each other"},
      {Shape2D::Circle({0, 0}, 0.5f), Shape2D::Circle({1.0f, 0}, 0.5f), false, "circles only touching do not overlap"},
      {Shape2D::Circle({0, 0}, 0.5f), Shape2D::Circle({0.8f, 0.8f}, 0.5f), false, "diagonal gap"},
      {Shape2D::Circle({1.4f, 0}, 0.5f), Shape2D::Box({0, 0}, {1, 1}), true, "circle against a box side"},
      {Shape2D::Circle({1.4f, 1.4f}, 0.5f), Shape2D::Box({0, 0}, {1, 1}), false, "near a corner but outside it"},
      {Shape2D::Circle({1.3f, 1.3f}, 0.5f), Shape2D::Box({0, 0}, {1, 1}), true, "over the corner"},
      {Shape2D::Circle({0.2f, 0.1f}, 0.01f), Shape2D::Box({0, 0}, {1, 1}), true, "tiny circle deep inside"},
      {Shape2D::Circle({1.3f, 1.3f}, 0.5f), Shape2D::Box({0, 0}, {1, 1}, diagonal), false,
       "the turned box has no corner there"},
      {Shape2D::Circle({1.6f, 0}, 0.5f), Shape2D::Box({0, 0}, {1, 1}, diagonal), true, "but reaches further along x"},
      {Shape2D::Box({0, 0}, {1, 1}), Shape2D::Box({1.9f, 0}, {1, 1}), true, "boxes overlapping"},
      {Shape2D::Box({0, 0}, {1, 1}), Shape2D::Box({2.1f, 2.1f}, {1, 1}), false, "boxes apart on a diagonal"},
      {Shape2D::Box({0, 0}, {1, 1}), Shape2D::Box({2.5f, 0}, {1, 1}, diagonal), false, "a turned box apart: its corner ends at 1.09"},
      {Shape2D::Box({0, 0}, {1, 1}), Shape2D::Box({2.2f, 0}, {1, 1}, diagonal), true, "its corner pokes in to 0.79"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Collision2D::Overlap(c.a, c.b), c.overlap) << c.why;
    // Mixed pairs such as circle and box must give one answer whichever comes first.
    EXPECT_EQ(Collision2D::Overlap(c.b, c.a), c.overlap) << c.why << " (swapped)";
    Vec2 minA, maxA, minB, maxB;
    c.a.Bounds(minA, maxA);
    c.b.Bounds(minB, maxB);
    // Tested in one direction only: bounds may meet while shapes do not. The circle at (1.4, 1.4)
    // has bounds from 0.9, which reach into the box's.
    bool boundsMeet = minA.x <= maxB.x && minB.x <= maxA.x && minA.y <= maxB.y && minB.y <= maxA.y;
    if (c.overlap) {
      EXPECT_TRUE(boundsMeet) << c.why << ": bounds must contain the shape";
    }
  }
}

TEST(LayerCollisionMatrixTest, LoadsIgnoredPairsAndRefusesBadInput) {
  vn::LayerCollisionMatrix m;
  EXPECT_TRUE(m.Touches(0, 31)) << "all layers touch by default";
  ASSERT_TRUE(m.Load(nlohmann::json::parse(R"({"ignore": [[8, 8], [3, 9]]})")));
  EXPECT_FALSE(m.Touches(8, 8));
  EXPECT_FALSE(m.Touches(9, 3)) << "symmetric";
  EXPECT_TRUE(m.Touches(8, 0));
  // Layers run from 0 to 31.
  EXPECT_FALSE(m.Touches(40, 0)) << "a layer out of range touches nothing";

  // The last entry is 2^32 + 8: cut to 32 bits it would look like a valid layer 8.
  const char* bad[] = {R"({"ignore": [[8, 40]]})", R"({"ignore": [[8]]})", R"({"ignore": 8})", R"([1, 2])",
                       R"({"ignore": [["a", 1]]})", R"({"ignore": [[4294967304, 1]]})" /* would wrap to 8 */};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(m.Load(nlohmann::json::parse(text), &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    // The pair (8, 8) was ignored by the good load, so it would touch again if a refused load had
    // cleared the matrix first.
    EXPECT_FALSE(m.Touches(8, 8)) << text << ": a refused load changes nothing";
  }
  vn::LayerCollisionMatrix copy;
  // m still holds the pairs of its one successful load.
  ASSERT_TRUE(copy.Load(m.ToJson()));
  EXPECT_FALSE(copy.Touches(3, 9)) << "round trip";
}

}  // namespace
