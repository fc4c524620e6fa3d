/*
 * Checks the curve component from its prefab fields to its measured length. JSON is loaded into an
 * object, the component builds its path from the named shape or the custom points, and the tests
 * read back length, closedness and points. Lengths stand in for the geometry, as each shape has a
 * known perimeter. Later tests cover saving and loading again, bad fields, and setters that
 * rebuild the curve and change its version.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log_capture.h"
#include "platform/scene/prefab.h"
#include "platform/spline/spline_curve.h"

namespace {

using vn::SplineCurve;

// Splices the given text in as the raw JSON value of "fields", so it must be a complete object
// with its braces. A prefab that cannot be loaded gives a null pointer, with the reason in error
// when the caller passes one.
std::unique_ptr<vn::GameObject> LoadLine(const std::string& fields, std::string* error = nullptr) {
  std::string text = R"({"name": "line", "components": [{"type": "SplineCurve", "fields": )" + fields + "}]}";
  return vn::Prefab::FromText(text, nullptr, "test", error);
}

TEST(SplineCurveTest, PrefabFormsOfEveryShape) {
  const float PI = 3.14159265f;
  struct Case {
    const char* fields;
    // A negative length means no exact value is given, and the loop checks a lower bound instead.
    float length;
    bool closed;
    const char* why;
  } cases[] = {
      {R"({"shape": "circle", "radius": 2})", 4 * PI, true, "circle by radius"},
      {R"({"shape": "ellipse", "radiusX": 2, "radiusY": 2})", 4 * PI, true, "an ellipse with equal radii is a circle"},
      {R"({"shape": "square", "halfSize": 1.5})", 12, true, "square by half size"},
      {R"({"shape": "triangle", "radius": 1})", 3 * std::sqrt(3.0f), true, "triangle by circumradius"},
      {R"({"shape": "rhombus", "width": 6, "height": 8})", 20, true, "rhombus 6 x 8 has sides of 5"},
      {R"({"shape": "line", "from": [0, 0], "to": [3, 4]})", 5, false, "open line, 2D points"},
      {R"({"points": [[0, 0], [2, 0], [2, 2]], "closed": false, "smooth": false})", 4, false,
       "custom is the default shape; sharp points make straight pieces"},
      {R"({"shape": "custom", "points": [[0, 0], [2, 0], [2, 2]], "smooth": false})", 4 + std::sqrt(8.0f), true,
       "custom points close by default"},
      {R"({"points": [{"position": [0, 0], "out": [0, 1]}, {"position": [2, 0], "in": [0, 1]}], "closed": false})",
       -1, false, "points with their own handles"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto obj = LoadLine(c.fields, &error);
    ASSERT_TRUE(obj) << c.why << ": " << error;
    const SplineCurve* curve = obj->GetComponent<SplineCurve>();
    EXPECT_EQ(curve->Closed(), c.closed) << c.why;
    if (c.length > 0) {
      // The tolerance is relative: for the rhombus of perimeter 20 it is 0.0002.
      EXPECT_NEAR(curve->Length(), c.length, c.length * 1e-5f) << c.why;
    } else {
      // The end points are 2 apart, so a curve that ignored its handles would measure 2. Handles
      // are offsets from their point: they put the inner control points at (0, 1) and (2, 1), and
      // the length rises above 2.5.
      EXPECT_GT(curve->Length(), 2.5f) << c.why << ": the handles bend it into an arch";
    }
  }
}

TEST(SplineCurveTest, RoundTripKeepsTheCurve) {
  auto original = LoadLine(
      R"({"shape": "custom", "closed": true, "points": [[0, 1], [1, 0], {"position": [0, -1], "in": [0.5, 0], "out": [-0.5, 0]}]})");
  ASSERT_TRUE(original);
  nlohmann::json saved = vn::Prefab::ToJson(*original);
  auto copy = vn::Prefab::FromJson(saved, nullptr, "copy");
  ASSERT_TRUE(copy);
  const SplineCurve* a = original->GetComponent<SplineCurve>();
  const SplineCurve* b = copy->GetComponent<SplineCurve>();
  // Equal lengths would not show whether a handle was computed or given, so the flags are compared
  // too. If automatic points were saved as fixed handles, they would no longer adapt when a
  // neighbour moves.
  EXPECT_FLOAT_EQ(a->Length(), b->Length());
  EXPECT_EQ(b->Points().size(), 3u);
  EXPECT_TRUE(b->Points()[0].autoHandles) << "bare points stay automatic";
  EXPECT_FALSE(b->Points()[2].autoHandles) << "given handles stay given";
}

TEST(SplineCurveTest, BadInputIsReportedAndLosesNothingElse) {
  std::string error;
  // A null error pointer is allowed elsewhere, but here the text must name the rejected shape.
  EXPECT_FALSE(LoadLine(R"({"shape": "hexagon"})", &error));
  EXPECT_NE(error.find("unknown shape 'hexagon'"), std::string::npos) << error;
  EXPECT_FALSE(LoadLine(R"({"points": [{"in": [1, 0]}]})", &error)) << "a point object needs a position";

  vn::LogCapture log;
  auto obj = LoadLine(R"({"shape": "circle", "radius": -2})");
  ASSERT_TRUE(obj) << "a bad size is not a broken prefab";
  // The component stays in the object with an empty curve of length 0, so the rest of the prefab
  // still loads.
  EXPECT_EQ(obj->GetComponent<SplineCurve>()->Length(), 0);
  EXPECT_TRUE(log.Contains("radius must be a positive number")) << "and says what is wrong";
}

TEST(SplineCurveTest, SettersRebuildTheCurve) {
  SplineCurve curve;
  curve.SetSquare(1);
  EXPECT_FLOAT_EQ(curve.Length(), 8);
  // The test compares the version for inequality alone; the size of the step is not part of the
  // contract.
  uint32_t version = curve.Version();
  curve.SetLine({0, 0, 0}, {0, 2, 0});
  EXPECT_FLOAT_EQ(curve.Length(), 2);
  EXPECT_FALSE(curve.Closed());
  EXPECT_NE(curve.Version(), version) << "drawers see the change";
}

}  // namespace
