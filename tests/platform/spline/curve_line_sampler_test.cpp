/*
 * Runs a line object through engine frames and checks what the sampler copies from the curve into
 * the renderer's positions and loop flag. The fixture builds a closed square on a line at x = 5
 * and runs one frame, since the copy is made during a frame. Each test then changes the curve,
 * transform or renderer, calls Frame() again and reads the result.
 */
#include <gtest/gtest.h>

#include "platform/render/line_renderer.h"
#include "platform/spline/curve_line_sampler.h"
#include "platform/spline/spline_curve.h"
#include "support/engine_fixture.h"

namespace {

using vn::Vec3;

class CurveLineSamplerTest : public vntest::EngineTest {
 protected:
  vn::GameObject* line = nullptr;
  vn::SplineCurve* curve = nullptr;
  vn::LineRenderer* renderer = nullptr;

  void SetUp() override {
    line = scene.CreateObject("line");
    line->transform.SetLocalPosition({5, 0, 0});
    curve = line->AddComponent<vn::SplineCurve>();
    curve->SetSquare(1);
    renderer = line->AddComponent<vn::LineRenderer>();
    line->AddComponent<vn::CurveLineSampler>();
    Frame();
  }
};

TEST_F(CurveLineSamplerTest, DrawsTheCurveAndFollowsItsChanges) {
  ASSERT_EQ(renderer->positions.size(), 4u) << "a square is its four corners";
  EXPECT_TRUE(renderer->loop);
  EXPECT_EQ(renderer->positions[0], (Vec3{6, 1, 0})) << "world space: moved with the line";

  line->transform.SetLocalPosition({0, 0, 0});
  Frame();
  EXPECT_EQ(renderer->positions[0], (Vec3{1, 1, 0})) << "a moved line is redrawn";

  curve->SetLine({0, 0, 0}, {0, 3, 0});
  Frame();
  ASSERT_EQ(renderer->positions.size(), 2u);
  EXPECT_FALSE(renderer->loop) << "an open curve is not drawn as a loop";

  renderer->useWorldSpace = false;
  line->transform.SetLocalPosition({2, 0, 0});
  curve->SetCircle(1);
  Frame();
  // Eight circle pieces with 16 samples each give 128 positions; a closed curve adds no repeated
  // end point.
  EXPECT_EQ(renderer->positions.size(), 8u * 16u);
  EXPECT_NEAR(renderer->positions[0].x, 1, 1e-6f) << "local space ignores where the line is";
}

TEST_F(CurveLineSamplerTest, ADisabledRendererWaitsUntilEnabled) {
  renderer->SetEnabled(false);
  curve->SetLine({0, 0, 0}, {1, 0, 0});
  Frame();
  // Four is the square's count left from SetUp. The line set meanwhile must not be lost: the first
  // frame after enabling brings its two points.
  EXPECT_EQ(renderer->positions.size(), 4u) << "invisible copies cost nothing";
  renderer->SetEnabled(true);
  Frame();
  EXPECT_EQ(renderer->positions.size(), 2u);
}

}  // namespace
