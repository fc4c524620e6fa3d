/*
 * Tests the cursors that put attached objects at a distance along a curve (TranslateCursor) and
 * turn them along its direction (RotateCursor). The fixture builds a circle on a line object and
 * keeps the beat outside that object, so placement has to go through world space. Most tests set a
 * distance, a ratio or a transform, sometimes run a frame so that LateUpdate can react, and
 * compare the result with a point worked out by hand. RotateCursor takes the travel direction from
 * CurveMath, which supplies it only when computeTangents is on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "platform/core/log_capture.h"
#include "platform/scene/prefab.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/rotate_cursor.h"
#include "platform/spline/spline_curve.h"
#include "platform/spline/translate_cursor.h"
#include "support/engine_fixture.h"

namespace {

using vn::Vec3;

constexpr float PI = 3.14159265f;

// The tolerance holds for each component by itself, not for the length of the difference.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& why) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << why;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << why;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << why;
}

/// A line as the levels have it: curve, math and cursor on one object, with a beat and its picture.
class CursorTest : public vntest::EngineTest {
 protected:
  vn::GameObject* line = nullptr;
  vn::SplineCurve* curve = nullptr;
  vn::CurveMath* math = nullptr;
  vn::TranslateCursor* cursor = nullptr;
  vn::GameObject* beat = nullptr;
  vn::GameObject* picture = nullptr;

  // The level at (1, -2, 0) and the line at (3, 0, 0) inside it put the circle's centre at (4, -2,
  // 0) in the world. Neither offset is zero, so mixing up local and world positions shows.
  void SetUp() override {
    vn::GameObject* level = scene.CreateObject("level");
    level->transform.SetLocalPosition({1, -2, 0});
    line = scene.CreateObject("line", level);
    line->transform.SetLocalPosition({3, 0, 0});
    curve = line->AddComponent<vn::SplineCurve>();
    // Radius 2, so a lap is 4 * PI long and a distance d stands at the angle d / 2 in radians,
    // counted from the +x side.
    curve->SetCircle(2);
    math = line->AddComponent<vn::CurveMath>();
    cursor = line->AddComponent<vn::TranslateCursor>();
    beat = scene.CreateObject("beat", level);
    // Far away from the circle, so a beat that was never placed cannot pass for a placed one.
    beat->transform.SetLocalPosition({100, 0, 0});
    picture = scene.CreateObject("picture", beat);
  }
  Vec3 LineCenter() const { return line->transform.Position(); }
};

TEST_F(CursorTest, SettingTheDistancePlacesAttachedObjectsInWorldSpace) {
  cursor->Attach(beat);
  ExpectNear(beat->transform.Position(), LineCenter() + Vec3{2, 0, 0}, 1e-4f, "attaching places at once");
  struct Case {
    float distance;
    Vec3 offset;
    const char* why;
  } cases[] = {
      {PI, {0, 2, 0}, "a quarter of the way round, anticlockwise"},
      {2 * PI, {-2, 0, 0}, "half way"},
      {4 * PI, {2, 0, 0}, "a whole lap is the start"},
      {5 * PI, {0, 2, 0}, "distances beyond a lap wrap"},
  };
  for (const Case& c : cases) {
    // For example, PI is a quarter of the 4 * PI lap, so the point is (0, 2, 0) from the centre; 5
    // * PI is one lap more and gives the same point.
    cursor->SetDistance(c.distance);
    ExpectNear(beat->transform.Position(), LineCenter() + c.offset, 1e-3f, c.why);
  }
  // Only the placement wraps; the stored distance keeps its whole laps.
  EXPECT_FLOAT_EQ(cursor->Distance(), 5 * PI) << "the distance reads back as written";

  // Half a lap is (-2, 0, 0) on the curve and (-4, 0, 0) after the x scale of 2, while the
  // distance stays 2 * PI because scale does not enter the length.
  line->transform.SetLocalScale({2, 1, 1});
  cursor->SetDistanceRatio(0.5f);
  ExpectNear(beat->transform.Position(), LineCenter() + Vec3{-4, 0, 0}, 1e-3f,
             "the ratio picks the same point on a scaled line; the position is scaled");
  EXPECT_NEAR(cursor->Distance(), 2 * PI, 1e-4f) << "distances are in the curve's own units";
}

TEST_F(CursorTest, AttachedObjectsFollowASpinningLine) {
  cursor->Attach(beat);
  cursor->SetDistance(0);
  // The start point (2, 0, 0) turns to (0, 2, 0). No distance is set after this, so only the frame
  // can move the beat.
  line->transform.SetLocalEulerAngles({0, 0, 90});
  Frame();
  ExpectNear(beat->transform.Position(), LineCenter() + Vec3{0, 2, 0}, 1e-3f, "placed again in LateUpdate");

  cursor->Detach(beat);
  // On the spun line PI is the point (-2, 0, 0), so a beat that was still attached would visibly
  // leave (0, 2, 0).
  cursor->SetDistance(PI);
  ExpectNear(beat->transform.Position(), LineCenter() + Vec3{0, 2, 0}, 1e-3f, "a detached object stays put");
  Frame();
  ExpectNear(beat->transform.Position(), LineCenter() + Vec3{0, 2, 0}, 1e-3f, "also after a frame");
}

TEST_F(CursorTest, AuthoredRatioReadsBackExactlyAndBecomesADistance) {
  auto tmpl = vn::Prefab::FromText(R"({"name": "l", "components": [
      {"type": "SplineCurve", "fields": {"shape": "square", "halfSize": 1}},
      {"type": "CurveMath"},
      {"type": "TranslateCursor", "fields": {"distanceRatio": 1.0}}]})",
                                   nullptr, "test");
  ASSERT_TRUE(tmpl);
  vn::GameObject* copy = scene.Instantiate(*tmpl);
  auto* c = copy->GetComponent<vn::TranslateCursor>();
  EXPECT_EQ(c->DistanceRatio(), 1.0f) << "the level folds an exact 1.0 to 0, so it must read back exact";
  // A square of half size 1 has sides of 2 and a perimeter of 8, so ratio 1 is distance 8 and
  // ratio 0.25 below is distance 2.
  EXPECT_FLOAT_EQ(c->Distance(), 8);
  c->SetDistanceRatio(0);
  c->Attach(beat);
  ExpectNear(beat->transform.Position(), {1, 1, 0}, 1e-5f, "ratio 0 is the start corner");
  c->SetDistanceRatio(0.25f);
  EXPECT_FLOAT_EQ(c->Distance(), 2);
}

TEST_F(CursorTest, ACopyOfALineMovesItsOwnObjectsOnItsOwnCurve) {
  // Set before the copy is made, so that the copy has a distance other than the default to take
  // over.
  cursor->SetDistance(PI);
  vn::GameObject* copy = scene.Instantiate(*line, line->parent());
  copy->transform.SetLocalPosition({-5, 0, 0});
  auto* copyCursor = copy->GetComponent<vn::TranslateCursor>();
  EXPECT_FLOAT_EQ(copyCursor->Distance(), PI) << "the copy starts where the template's cursor stands";
  copyCursor->Attach(beat);
  // The copy's centre is (-4, -2, 0) in the world, so the beat belongs at (-2, -2, 0); a cursor
  // still bound to the template's curve would put it at (6, -2, 0).
  copyCursor->SetDistance(0);
  ExpectNear(beat->transform.Position(), copy->transform.Position() + Vec3{2, 0, 0}, 1e-4f, "on the copy's curve");
  EXPECT_TRUE(cursor->Attached().empty()) << "the template cursor is not involved";
}

TEST_F(CursorTest, DestroyedAttachedObjectsDropOut) {
  cursor->Attach(beat);
  scene.DestroyImmediate(beat);
  // Places after the beat is destroyed, so the cursor must not reach through its old pointer. The
  // list is checked only afterwards; the test does not fix when the entry leaves it.
  cursor->SetDistance(1);
  EXPECT_TRUE(cursor->Attached().empty());
}

TEST_F(CursorTest, BadDistancesAreRefused) {
  vn::LogCapture log;
  cursor->SetDistance(2);
  // A refused value leaves the last good distance, 2, in place and logs one warning, hence two
  // warnings for the two bad calls.
  cursor->SetDistance(std::nanf(""));
  cursor->SetDistanceRatio(-0.5f);
  EXPECT_FLOAT_EQ(cursor->Distance(), 2);
  EXPECT_EQ(log.Count(vn::LogLevel::Warning), 2);
}

TEST_F(CursorTest, RotateCursorTurnsThePictureAlongTheTravelDirection) {
  auto* rotate = line->AddComponent<vn::RotateCursor>();
  // The offset turns the frame a quarter about y so that the picture's x axis, not its z axis,
  // lies along the travel.
  rotate->SetOffsetAngle({0, -90, 0});
  // Must be on before the first placement, or the picture is not turned at all; see
  // RotateCursorWaitsForTangents.
  math->computeTangents = true;
  cursor->Attach(beat);
  rotate->Attach(picture);
  for (float spin : {0.0f, 30.0f}) {
    line->transform.SetLocalEulerAngles({0, 0, spin});
    for (int i = 0; i < 8; ++i) {
      // Steps of an eighth of a lap, 45 degrees on the circle, so the travel points into every
      // quadrant as well as along the axes.
      float d = 4 * PI * i / 8.0f;
      cursor->SetDistance(d);
      std::string why = "spin " + std::to_string(spin) + ", d " + std::to_string(d);
      // Compared directly with the picture's world rotation on a line spun by 30 degrees, so the
      // tangent has to be in world space too.
      Vec3 travel = math->TangentAt(d);
      vn::Quat r = picture->transform.Rotation();
      ExpectNear(r * Vec3{1, 0, 0}, travel, 1e-3f, why + ": x along the travel");
      ExpectNear(r * Vec3{0, 0, 1}, {0, 0, 1}, 1e-3f, why + ": the picture stays in the curve's plane, unmirrored");
      // With radius 2 the angle is d / 2, plus the spin in radians. For d = PI and spin 30 that is
      // 120 degrees, and the inward direction is (0.5, -0.866, 0).
      float a = d / 2 + spin * PI / 180;
      ExpectNear(r * Vec3{0, 1, 0}, {-std::cos(a), -std::sin(a), 0}, 1e-3f, why + ": y toward the centre");
    }
  }
}

// Lines in the screen's plane take a shortcut to the frame; it must be the same rotation as the general
// one all round the circle (the half-angle switches branch at 90 degrees, and 180 degrees is its edge).
TEST(RotateCursorFrame, FlatShortcutMatchesTheGeneralFrame) {
  // The offset the lines use, no offset at all, and one that turns about all three axes, where a
  // wrong order of rotations would show.
  const Vec3 offsets[] = {{0, -90, 0}, {0, 0, 0}, {10, -90, 35}};
  for (Vec3 offset : offsets)
    for (int i = 0; i <= 72; ++i) {
      // Steps of 5 degrees from 0 to 360, both ends included; step 18 is 90 degrees and step 36 is
      // 180.
      float a = 2 * PI * i / 72.0f;
      Vec3 tangent{std::cos(a), std::sin(a), 0};
      // The sine of a float PI is not quite zero, so the exact half turn has to be written out to
      // be tested.
      if (i == 36) tangent = {-1, 0, 0};
      // The shortcut takes the direction at any length (a scaled line's travel vector).
      const float scale = i % 3 == 0 ? 1.0f : i % 3 == 1 ? 0.02f : 37.0f;
      vn::Quat flat = vn::RotateCursor::FlatFrameRotation(tangent * scale, offset);
      vn::Quat general = vn::RotateCursor::FrameRotation(tangent, {0, 0, 1}, offset);
      std::string why = "angle step " + std::to_string(i) + ", offset y " + std::to_string(offset.y);
      // The direction comes in at lengths 0.02, 1 and 37, and none of that may leak into the
      // quaternion, which must keep length 1.
      EXPECT_NEAR(flat.x * flat.x + flat.y * flat.y + flat.z * flat.z + flat.w * flat.w, 1.0f, 1e-6f) << why;
      // Compares turned axes and not the four components, because q and -q are the same rotation.
      for (Vec3 axis : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) ExpectNear(flat * axis, general * axis, 2e-6f, why);
    }
}

TEST_F(CursorTest, RotateCursorWaitsForTangents) {
  vn::LogCapture log;
  auto* rotate = line->AddComponent<vn::RotateCursor>();
  rotate->SetOffsetAngle({0, -90, 0});
  cursor->Attach(beat);
  rotate->Attach(picture);
  cursor->SetDistance(PI);
  // The distance was set and the picture attached, yet it keeps the identity rotation; the warning
  // must name the switch that is off.
  EXPECT_EQ(picture->transform.Rotation(), vn::Quat{}) << "no tangents asked for: nothing turns";
  EXPECT_TRUE(log.Contains("computeTangents"));
}

// A cursor places again only when told that something it reads from changed; whatever changed, the objects
// must end up exactly (bit for bit) where a forced placement puts them, and a quiet frame writes nothing.
TEST_F(CursorTest, LateUpdatePlacesAgainWhateverChangedSince) {
  auto* rotate = line->AddComponent<vn::RotateCursor>();
  rotate->SetOffsetAngle({0, -90, 0});
  math->computeTangents = true;
  cursor->Attach(beat);
  rotate->Attach(picture);
  cursor->SetDistance(1);
  // Filled in by cases further down and used by the ones after them, so the order of the table
  // matters: the parent must be made before it is moved or spun.
  vn::GameObject* holder = nullptr;
  vn::GameObject* beatHolder = nullptr;
  // Changes add up, since nothing is undone between cases or between the two passes. The rebuilt
  // curve, for example, goes from radius 4 * PI / (2 * PI) = 2 to 3 in the first pass and to 4 in
  // the second.
  struct Case {
    const char* why;
    std::function<void()> change;
    bool putsBack = false;  // the objects were moved themselves: they go back where they were
    // Turning the beat is such a case: its place stays, but the picture is its child and needs
    // another local rotation to keep facing along the travel.
    bool turns = false;     // only what the rotate cursor does changes
  } cases[] = {
      {"the beat moved by someone else", [&] { beat->transform.SetLocalPosition({50, 0, 0}); }, true},
      {"the picture turned by someone else", [&] { picture->transform.Rotate({0, 0, 45}); }, true, true},
      {"the beat turned by someone else", [&] { beat->transform.Rotate({0, 0, 60}); }, false, true},
      {"a new parent of the beat alone",
       [&] {
         beatHolder = scene.CreateObject("beat holder", beat->parent());
         // The offset makes the beat's local position under the new parent differ from the old one
         // for the same point in the world, so the case has something to show.
         beatHolder->transform.SetLocalPosition({0, -1, 0});
         beat->SetParent(beatHolder, true);
       }},
      {"that parent moved", [&] { beatHolder->transform.Translate({1, 0, 0}); }},
      {"that parent spun", [&] { beatHolder->transform.Rotate({0, 0, 10}); }},
      {"the line moved", [&] { line->transform.Translate({1, 0, 0}); }},
      {"the line spun", [&] { line->transform.Rotate({0, 0, 20}); }},
      {"the line tilted out of the world plane", [&] { line->transform.Rotate({30, 0, 0}); }},
      {"a new parent of the line alone",
       [&] {
         holder = scene.CreateObject("holder", line->parent());
         holder->transform.SetLocalPosition({0, 1, 0});
         line->SetParent(holder, false);
       }},
      {"the line's parent moved", [&] { holder->transform.Translate({0, 1, 0}); }},
      {"the line's parent spun", [&] { holder->transform.Rotate({0, 0, -30}); }},
      {"the beat under another parent",
       [&] {
         beat->SetParent(holder, false);
         beat->transform.SetLocalPosition({});
       }},
      {"the curve rebuilt", [&] { curve->SetCircle(curve->Length() / (2 * PI) + 1); }},
      {"the distance written as a ratio", [&] { cursor->SetDistanceRatio(std::fmod(cursor->DistanceRatio() + 0.3f, 1.0f)); }},
      {"the offset angle", [&] { rotate->SetOffsetAngle(rotate->OffsetAngle() + vn::Vec3{0, 0, 10}); }, false, true},
      {"the up space", [&] { rotate->SetUpSpace(vn::ECursorUpSpace::World); }, false, true},
  };
  // Takes the two values the cursors write, the beat's local position and the picture's local
  // rotation, as raw bytes. Comparing bytes allows no tolerance, and even 0 and -0 count as
  // different.
  auto bitsOf = [&] {
    std::string bits(sizeof(Vec3) + sizeof(vn::Quat), '\0');
    std::memcpy(bits.data(), &beat->transform.LocalPosition(), sizeof(Vec3));
    std::memcpy(bits.data() + sizeof(Vec3), &picture->transform.LocalRotation(), sizeof(vn::Quat));
    return bits;
  };
  // With the rotate cursor, and without it (its checks must not be what catches a change of the beat's).
  for (bool turning : {true, false}) {
    if (!turning) rotate->DetachAll();
    // Settles the placement first, so that the first case starts from a state the cursors made.
    Frame();
    for (const Case& c : cases) {
      // With nothing attached to the rotate cursor these changes have no effect to look for.
      if (c.turns && !turning) continue;
      std::string why = std::string(c.why) + (turning ? "" : ", no rotate cursor");
      std::string before = bitsOf();
      c.change();
      if (c.putsBack) {
        // Shows that the change did disturb the objects; without it, finding them back in place
        // would prove nothing.
        EXPECT_NE(bitsOf(), before) << why;
      }
      Frame();
      std::string afterFrame = bitsOf();
      if (c.putsBack) {
        EXPECT_EQ(afterFrame, before) << why;
      } else {
        EXPECT_NE(afterFrame, before) << why << ": the case moves something";
      }
      // The forced placement is the reference: it must not change a bit of what the frame produced
      // by itself.
      cursor->Place();
      EXPECT_EQ(bitsOf(), afterFrame) << why;
      // The bits cannot tell an untouched transform from one rewritten with the same value; the
      // version counters can. They are read after Place, so only the next frame's writes count.
      const uint32_t written = beat->transform.LocalVersion() + picture->transform.LocalVersion();
      Frame();
      EXPECT_EQ(bitsOf(), afterFrame) << why << ": and stays";
      EXPECT_EQ(beat->transform.LocalVersion() + picture->transform.LocalVersion(), written) << why << ": quietly";
    }
  }
}

}  // namespace
