/*
 * Checks the geometry of a path made of cubic pieces and addressed by distance travelled rather
 * than by curve parameter. Points come from a shape function, or from a list whose automatic
 * handles ResolveHandles fills in before the path is built with the same closed flag. The path
 * measures its pieces into a table, and position and tangent lookups search that table for a
 * distance. Results are compared with closed formulas, exact corners and a slow walk along the
 * same pieces. Closed paths wrap distances, open ones clamp them, and degenerate input must still
 * give finite answers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/spline/spline_path.h"
#include "platform/spline/spline_shapes.h"

namespace {

using vn::SplinePath;
using vn::SplinePoint;
using vn::SplineShapes;
using vn::Vec3;

constexpr float PI = 3.14159265358979f;

// Compares each axis on its own, so the tolerance bounds each coordinate rather than the distance
// between the points. A tolerance of 0 demands equal values.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& why) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << why;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << why;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << why;
}

// Ramanujan's second approximation; exact to ~1e-10 relative at the eccentricities used here.
double EllipsePerimeter(double a, double b) {
  // h is 0 for a circle and grows as the axes differ. For a = 3 and b = 1.5, h = 2.25 / 20.25 =
  // 0.111 and the perimeter comes to about 14.533.
  double h = (a - b) * (a - b) / ((a + b) * (a + b));
  return 3.14159265358979 * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
}

TEST(SplinePathTest, LengthsOfTheShapes) {
  const float side3 = std::sqrt(3.0f);
  struct Case {
    std::vector<SplinePoint> points;
    bool closed;
    double expected;
    // Tolerances are relative. Straight sides get 1e-6, while the curved shapes get more room
    // because cubic pieces only approximate a circle or an ellipse.
    double relTolerance;
    const char* why;
  } cases[] = {
      {SplineShapes::Circle(1), true, 2 * PI, 1e-5, "unit circle: well inside the 0.05 % the game needs"},
      {SplineShapes::Circle(3.5f), true, 7 * PI, 1e-5, "the table scales with the radius"},
      {SplineShapes::Ellipse(3, 1.5f), true, EllipsePerimeter(3, 1.5), 2e-5, "ellipse against Ramanujan"},
      {SplineShapes::Square(1.5f), true, 12, 1e-6, "square: four straight sides of 2 * halfSize"},
      {SplineShapes::Triangle(2), true, 3 * side3 * 2, 1e-6, "equilateral triangle of circumradius 2"},
      {SplineShapes::Rhombus(3, 2), true, 4 * std::sqrt(1.5 * 1.5 + 1.0), 1e-6, "rhombus sides to the half diagonals"},
      {SplineShapes::Line({-2, 0, 0}, {2, 3, 0}), false, 5, 1e-6, "open line from a to b"},
  };
  for (auto& c : cases) {
    SplinePath path(c.points, c.closed);
    EXPECT_EQ(path.Closed(), c.closed) << c.why;
    EXPECT_NEAR(path.Length(), c.expected, c.expected * c.relTolerance) << c.why;
  }
}

TEST(SplinePathTest, CirclePointsLieOnTheCircleAtTheirArcAngle) {
  const float r = 2;
  SplinePath path(SplineShapes::Circle(r), true);
  float length = path.Length();
  // Keeps the largest error of the 1000 samples, so one check after the loop covers them all and a
  // failure shows how far off the curve is.
  float worstRadius = 0, worstAngle = 0;
  for (int i = 0; i < 1000; ++i) {
    float d = length * i / 1000.0f;
    Vec3 p = path.PositionAt(d);
    worstRadius = std::max(worstRadius, std::fabs(std::sqrt(p.x * p.x + p.y * p.y) - r));
    // Arc-length parameterisation: distance d sits at angle d / r, anticlockwise from +x.
    float expectedAngle = d / r;
    float angle = std::atan2(p.y, p.x);
    // atan2 answers between -pi and pi, while the expected angle runs from 0 to 2 pi. The lower
    // half of the circle is shifted up to match: -pi/2 becomes 3 pi/2.
    if (angle < 0) angle += 2 * PI;
    float diff = std::fabs(angle - expectedAngle);
    // Takes the shorter way round. At d = 0 a tiny negative y would read as an angle near 2 pi,
    // and the plain difference would be a full turn instead of almost nothing.
    worstAngle = std::max(worstAngle, std::min(diff, 2 * PI - diff));
    Vec3 t = path.TangentAt(d);
    // The expected tangent is the derivative of (cos, sin) by angle, which has unit length, so
    // this checks the tangent's length as well as its direction.
    ExpectNear(t, {-std::sin(expectedAngle), std::cos(expectedAngle), 0}, 1e-3f, "tangent along the travel");
  }
  // With r = 2 the allowed radial error is 4e-5.
  EXPECT_LT(worstRadius, 1e-5f * r * 2);
  EXPECT_LT(worstAngle, 5e-5f);
}

TEST(SplinePathTest, PositionsAtDistances) {
  SplinePath square(SplineShapes::Square(1), true);       // length 8
  SplinePath triangle(SplineShapes::Triangle(1), true);   // length 3 sqrt(3)
  SplinePath line(SplineShapes::Line({-2, 0, 0}, {2, 0, 0}), false);  // length 4
  const float tri = std::sqrt(3.0f);
  struct Case {
    const SplinePath* path;
    // On the square of length 8, -1 becomes 7, the middle of the last side, and 26 becomes 2 after
    // three laps. The line of length 4 clamps instead: 9 reads as 4 and -3 as 0.
    float distance;
    Vec3 expected;
    const char* why;
  } cases[] = {
      {&square, 0, {1, 1, 0}, "square starts at its top-right corner"},
      {&square, 2, {-1, 1, 0}, "second corner, exact"},
      {&square, 4, {-1, -1, 0}, "third corner"},
      {&square, 6, {1, -1, 0}, "fourth corner"},
      {&square, 7, {1, 0, 0}, "middle of the last side"},
      {&square, 8, {1, 1, 0}, "a whole lap wraps to the start"},
      {&square, -1, {1, 0, 0}, "negative distances wrap backwards"},
      {&square, 8 * 3 + 2, {-1, 1, 0}, "several laps wrap"},
      {&triangle, 0, {0, 1, 0}, "triangle starts at its top vertex"},
      {&triangle, tri, {-tri / 2, -0.5f, 0}, "second vertex after one side"},
      {&triangle, 2 * tri, {tri / 2, -0.5f, 0}, "third vertex"},
      {&line, 0, {-2, 0, 0}, "open line start"},
      {&line, 4, {2, 0, 0}, "open line end: the full length is the last point, not the first"},
      {&line, 9, {2, 0, 0}, "beyond the end clamps"},
      {&line, -3, {-2, 0, 0}, "before the start clamps"},
      {&line, 1, {-1, 0, 0}, "straight pieces are evenly parameterised"},
  };
  for (const Case& c : cases) ExpectNear(c.path->PositionAt(c.distance), c.expected, 2e-5f, c.why);
}

TEST(SplinePathTest, RatioOneIsTheWholeLength) {
  SplinePath circle(SplineShapes::Circle(1.3f), true);
  SplinePath line(SplineShapes::Line({0, 0, 0}, {3, 0, 0}), false);
  // Compared without tolerance on purpose. A result such as 0.9999999 would fail a caller's test
  // for a finished lap.
  EXPECT_EQ(circle.DistanceToRatio(circle.Length()), 1.0f) << "exactly 1, so a ratio of 1.0 can be recognised";
  // On the closed circle the full length wraps to distance 0, so both lookups give the same point.
  // The open line must not wrap, or the same ratio would give its first point.
  ExpectNear(circle.PositionAt(circle.RatioToDistance(1.0f)), circle.PositionAt(0), 1e-5f,
             "on a closed curve ratio 1 is the start again");
  ExpectNear(line.PositionAt(line.RatioToDistance(1.0f)), {3, 0, 0}, 1e-5f, "on an open curve it is the end");
}

TEST(SplinePathTest, SharpCornersKeepTheTangentOfEachSide) {
  SplinePath square(SplineShapes::Square(1), true);
  struct Case {
    // A corner at distance 2 belongs to the side that begins there: 1.999 still travels left and 2
    // already travels down. An open end has no following side, so the line's last direction is
    // checked separately below.
    float distance;
    Vec3 tangent;
    const char* why;
  } cases[] = {
      {0, {-1, 0, 0}, "at a corner: the side leaving it"},
      {1.999f, {-1, 0, 0}, "just before the next corner: the side arriving"},
      {2, {0, -1, 0}, "at the next corner: the side leaving it"},
      {7.5f, {0, 1, 0}, "last side runs up"},
  };
  for (const Case& c : cases) ExpectNear(square.TangentAt(c.distance), c.tangent, 1e-4f, c.why);
  SplinePath line(SplineShapes::Line({0, 0, 0}, {0, 2, 0}), false);
  ExpectNear(line.TangentAt(2), {0, 1, 0}, 1e-5f, "open end keeps the last direction");
}

TEST(SplinePathTest, APointGivenTwiceIsACornerWithNothingBetween) {
  // The doubled point makes a segment of length 0: a run of equal table entries the search must pass.
  std::vector<SplinePoint> points = {SplinePoint::Auto({0, 0, 0}), SplinePoint::Auto({2, 0, 0}),
                                     SplinePoint::Auto({2, 0, 0}), SplinePoint::Auto({2, 3, 0})};
  // Automatic points carry no usable handles until this call. The two flags are closed, then
  // smooth; sharp handles keep each side straight, so the expected positions can be written down
  // by hand.
  SplineShapes::ResolveHandles(points, false, false);
  SplinePath path(points, false);
  // The pieces measure 2, 0 and 3.
  EXPECT_FLOAT_EQ(path.Length(), 5);
  // The second value is the next float above 2. It lands just past the run of equal entries, where
  // a search could still pick the empty piece, which has no direction of its own.
  for (float d : {2.0f, 2.0000002f}) {
    ExpectNear(path.TangentAt(d), {0, 1, 0}, 1e-5f, "from the corner on: the side leaving it, d " + std::to_string(d));
    ExpectNear(path.PositionAt(d), {2, d - 2, 0}, 1e-5f, "d " + std::to_string(d));
  }
  ExpectNear(path.TangentAt(1.9999f), {1, 0, 0}, 1e-5f, "before it: the side arriving");
}

// A plain reference: walk the curve in tiny parameter steps and stop when the walked length reaches d.
Vec3 ReferencePosition(const SplinePath& path, float distance) {
  // The sum is kept in double because thousands of tiny steps are added per piece, and a float
  // total would collect rounding error that could hide a real difference.
  double walked = 0;
  for (const auto& seg : path.Segments()) {
    Vec3 prev = seg.p0;
    const int steps = 4000;
    for (int i = 1; i <= steps; ++i) {
      Vec3 p = seg.Position(static_cast<float>(i) / steps);
      double step = (p - prev).Length();
      if (walked + step >= distance) {
        // Interpolates inside the step that crosses the distance: with 1.0 walked, a step of 0.002
        // and a target of 1.0005, f is 0.25. A step of length 0 would divide by zero, so it takes
        // its start point.
        float f = step > 0 ? static_cast<float>((distance - walked) / step) : 0.0f;
        return prev + (p - prev) * f;
      }
      walked += step;
      prev = p;
    }
  }
  // The chords add up to slightly less than the true curve length, so a distance at the very end
  // may not be reached by the walk. The last point is then the answer.
  return path.Segments().back().p3;
}

TEST(SplinePathTest, TableSearchMatchesAPlainWalkOnAnUnevenCurve) {
  // Uneven spacing and a handle left on its point make the speed along t vary a lot.
  std::vector<SplinePoint> points = {
      SplinePoint::Auto({0, 0, 0}), SplinePoint::Auto({0.2f, 3, 0}),
      SplinePoint::WithHandles({4, 3, 0}, {0, 0, 0}, {2, -3, 0}), SplinePoint::Auto({4.5f, -1, 0}),
      SplinePoint::Auto({-1, -2, 0})};
  SplineShapes::ResolveHandles(points, false, true);
  SplinePath path(points, false);
  // Takes 41 distances, with both ends included, so the first and last table entries are searched
  // too.
  for (int i = 0; i <= 40; ++i) {
    float d = path.Length() * i / 40.0f;
    ExpectNear(path.PositionAt(d), ReferencePosition(path, d), 2e-4f, "d = " + std::to_string(d));
  }
}

TEST(SplinePathTest, CustomPointsSmoothSharpAndGivenHandles) {
  std::vector<SplinePoint> square = {SplinePoint::Auto({1, 1, 0}), SplinePoint::Auto({-1, 1, 0}),
                                     SplinePoint::Auto({-1, -1, 0}), SplinePoint::Auto({1, -1, 0})};
  auto sharp = square;
  SplineShapes::ResolveHandles(sharp, true, false);
  EXPECT_NEAR(SplinePath(sharp, true).Length(), 8, 1e-5f) << "sharp custom points make a polygon";

  auto smooth = square;
  SplineShapes::ResolveHandles(smooth, true, true);
  SplinePath rounded(smooth, true);
  EXPECT_GT(rounded.Length(), 8) << "a smooth loop through the corners goes round the square";
  // The circle through the corners has radius sqrt(2) and circumference about 8.886. With the 2 %
  // margin the limit is about 9.063, so handles that are too long and make the loop bulge are
  // caught as well.
  EXPECT_LT(rounded.Length(), 2 * PI * std::sqrt(2.0f) * 1.02f) << "about the circle through the corners";
  // With tolerance 0, each piece must start on the given point itself; smoothing may move the
  // handles but not the points.
  for (size_t i = 0; i < square.size(); ++i)
    ExpectNear(rounded.Segments()[i].p0, square[i].position, 0, "a smooth curve passes every point");

  std::vector<SplinePoint> given = {SplinePoint::WithHandles({0, 0, 0}, {}, {0, 1, 0}),
                                    SplinePoint::WithHandles({2, 0, 0}, {0, 1, 0}, {})};
  SplineShapes::ResolveHandles(given, false, true);
  SplinePath arch(given, false);
  // Smoothing is switched on here, yet a point with its own handles must not be recomputed. The
  // offset (0, 1) from the first point becomes the control point of the first piece.
  ExpectNear(arch.Segments()[0].p1, {0, 1, 0}, 0, "given handles are kept");
  ExpectNear(arch.TangentAt(0), {0, 1, 0}, 1e-5f, "and steer the curve");
}

TEST(SplinePathTest, DegenerateCurvesStayFinite) {
  SplinePath empty;
  EXPECT_EQ(empty.Length(), 0);
  ExpectNear(empty.PositionAt(3), {0, 0, 0}, 0, "empty curve");
  // A closed path of one point has no length, so wrapping a distance of 5 must not divide by that
  // length.
  SplinePath one({SplinePoint::Auto({1, 2, 3})}, true);
  ExpectNear(one.PositionAt(5), {1, 2, 3}, 0, "one point is all there is");
  std::vector<SplinePoint> repeated = {SplinePoint::Auto({0, 0, 0}), SplinePoint::Auto({0, 0, 0}),
                                       SplinePoint::Auto({2, 0, 0})};
  SplineShapes::ResolveHandles(repeated, false, false);
  SplinePath dup(repeated, false);
  EXPECT_NEAR(dup.Length(), 2, 1e-6f);
  // Distance 0 falls on the repeated point, where the first piece has no length. The lookup has to
  // pass on to the piece from 0 to 2, on which x equals the distance.
  for (float d : {0.0f, 0.5f, 2.0f}) {
    Vec3 p = dup.PositionAt(d), t = dup.TangentAt(d);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(t.x)) << "a zero-length piece is skipped, d = " << d;
    EXPECT_NEAR(p.x, d, 1e-5f);
  }
  EXPECT_EQ(dup.PositionAt(std::nanf("")).x, 0) << "a NaN distance reads as the start";
}

TEST(SplinePathTest, SamplingKeepsCornersAndLoops) {
  std::vector<Vec3> out;
  // The second argument is the number of samples per curved piece. The square ignores its 16,
  // because a straight side needs no points between its ends.
  SplinePath(SplineShapes::Square(1), true).Sample(out, 16);
  ASSERT_EQ(out.size(), 4u) << "straight sides need only their corners; a loop does not repeat the start";
  ExpectNear(out[2], {-1, -1, 0}, 1e-6f, "corners are exact");
  out.clear();
  SplinePath(SplineShapes::Circle(1), true).Sample(out, 4);
  // Eight pieces with 4 samples each.
  EXPECT_EQ(out.size(), 32u);
  out.clear();
  SplinePath(SplineShapes::Line({0, 0, 0}, {1, 0, 0}), false).Sample(out, 4);
  EXPECT_EQ(out.size(), 2u) << "an open curve ends with its last point";
}

}  // namespace
