/*
 * Tests curves made of keys, each holding a time, a value, an incoming and an outgoing tangent.
 * The first test evaluates them between, on and outside their keys, the second takes them through
 * JSON and back, and the third reads and writes one as a component field of a prefab. EaseInOut,
 * two keys with flat tangents, serves as the known curve in the JSON and prefab tests.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/log_capture.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/field_table.h"
#include "platform/scene/prefab.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/animation_curve_json.h"

namespace {

// A component with an authored ease, as a beat's step curve is.
class CurveHolder : public vn::Behaviour {
  VN_COMPONENT(CurveHolder, vn::Behaviour)
  vn::AnimationCurve curve;
};
// Binds the name "curve" used in the prefab text to the member, for reading and for writing.
void CurveHolder::Reflect(vn::FieldTable<CurveHolder>& f) { f.Field("curve", &CurveHolder::curve); }
VN_DEFINE_COMPONENT(CurveHolder)

TEST(AnimationCurveTest, HermiteBetweenKeysAndFlatOutside) {
  struct Case {
    vn::AnimationCurve curve;
    float t;
    float expected;
    const char* why;
  };
  // Up from 0 to 1 and back to 0 with flat tangents, so there is a middle key and a second span to
  // test.
  const vn::AnimationCurve rise({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
  const Case cases[] = {
      {vn::AnimationCurve::Linear(), 0.3f, 0.3f, "linear preset is the identity on 0..1"},
      {vn::AnimationCurve::Linear(0, 2, 4, 10), 1.0f, 4.0f, "linear preset over other ranges"},
      {vn::AnimationCurve::EaseInOut(), 0.25f, 0.15625f, "flat tangents give smoothstep"},
      {rise, 1.0f, 1.0f, "passes through a middle key"},
      {rise, 1.5f, 0.5f, "second span, symmetric"},
      {rise, -1.0f, 0.0f, "held at the first key before it"},
      {rise, 9.0f, 0.0f, "held at the last key after it"},
      {vn::AnimationCurve({{0, 0, 0, 2}, {1, 0, -2, 0}}), 0.5f, 0.5f, "tangents bulge a span between equal values"},
      {vn::AnimationCurve({{0, 1, 0, std::numeric_limits<float>::infinity()}, {1, 5, 0, 0}}), 0.9f, 1.0f,
       "an infinite tangent is a step"},
      {vn::AnimationCurve({{1, 1, 0, 0}, {0, 0, 0, 0}}), 0.25f, 0.15625f, "keys given out of order are sorted"},
      {vn::AnimationCurve(), 0.5f, 0.0f, "no keys"},
  };
  // Flat tangents give 3t² - 2t³, which at 0.25 is 0.1875 - 0.03125 = 0.15625. Tangents 2 and -2
  // between two zeros give 0.125 * 2 + 0.125 * 2 = 0.5 at the middle. The step still holds its
  // left value, 1, at 0.9.
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.t), c.expected, 1e-6f) << c.why;
}

TEST(AnimationCurveTest, JsonRoundTripKeepsStepsAndBadInputSaysWhy) {
  vn::AnimationCurve curve({{0, 0, 0, std::numeric_limits<float>::infinity()}, {0.5f, 1, 2, -3}, {1, 0.25f, 0, 0}});
  nlohmann::json j = curve;
  // JSON has no number for infinity, so a step is written as the text "inf" and must read back as
  // infinity for the curves to compare equal.
  EXPECT_EQ(j["keys"][0]["outTangent"], "inf");
  EXPECT_EQ(j.get<vn::AnimationCurve>(), curve);

  // The short form: a bare list, tangents left out.
  auto shortForm = nlohmann::json::parse(R"([{"time": 1, "value": 1}, {"time": 0, "value": 0}])").get<vn::AnimationCurve>();
  // Holds only if tangents left out become 0 and the keys, listed here with time 1 first, are
  // sorted.
  EXPECT_EQ(shortForm, vn::AnimationCurve::EaseInOut());

  // In turn: no list of keys, a key without a value, keys that are no list, and a tangent given as
  // an unknown word.
  for (const char* bad : {R"({"points": []})", R"({"keys": [{"time": 0}]})", R"({"keys": 3})",
                          R"([{"time": 0, "value": 1, "inTangent": "steep"}])"}) {
    try {
      (void)nlohmann::json::parse(bad).get<vn::AnimationCurve>();
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test as well.
      ADD_FAILURE() << "accepted " << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("curve"), std::string::npos) << e.what();
    }
  }
}

TEST(AnimationCurveTest, IsAPrefabField) {
  // The prefab names its component by text, so the type must be registered before the text is
  // read.
  vn::ComponentRegistry::Register<CurveHolder>();
  const char* text = R"({"name": "beat", "components": [{"type": "CurveHolder", "fields": {"curve":
      {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]}}}]})";
  auto beat = vn::Prefab::FromText(text, nullptr, "beat");
  ASSERT_TRUE(beat);
  EXPECT_EQ(beat->GetComponent<CurveHolder>()->curve, vn::AnimationCurve::EaseInOut());
  // Writes the object out and reads it again, which covers the saving side of the field too.
  auto again = vn::Prefab::FromJson(vn::Prefab::ToJson(*beat), nullptr, "again");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetComponent<CurveHolder>()->curve, vn::AnimationCurve::EaseInOut());
}

}  // namespace
