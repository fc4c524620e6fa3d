/*
 * Pins down the conventions of the math types: rotation direction and Euler order, affine
 * inversion, and hex colour parsing.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace {

// Compares by component, since float rotations do not land exactly on the expected values.
void ExpectNear(vn::Vec3 a, vn::Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerRoundTripsAndRotatesLikeTheGameExpects) {
  struct Case {
    vn::Vec3 euler;
    vn::Vec3 input;
    vn::Vec3 rotated;
    const char* why;
  };
  const Case cases[] = {
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}, "z turns x toward y (anticlockwise seen from the camera)"},
      {{0, 0, -90}, {1, 0, 0}, {0, -1, 0}, "negative z is clockwise"},
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}, "y turns z toward x"},
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}, "x turns y toward z"},
      {{30, 45, 60}, {1, 2, 3}, {1.62567f, 0.11603f, 3.36805f}, "z, then x, then y about fixed axes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);  // before the checks: a trace only labels failures that come after it
    vn::Quat q = vn::Quat::Euler(c.euler);
    ExpectNear(q * c.input, c.rotated);
    // Different Euler triples can describe one rotation, so the round trip compares the rotated
    // vector, not the angles.
    vn::Quat back = vn::Quat::Euler(q.EulerAngles());
    ExpectNear(back * c.input, c.rotated);
  }
}

TEST(Math, AffineInverseUndoesNonUniformScale) {
  // With unequal scales, transposing the rotation part would not invert the matrix.
  vn::Mat4 m = vn::Mat4::TRS({3, -2, 1}, vn::Quat::Euler(0, 0, 30), {2, 0.5f, 1});
  vn::Vec3 p{1.5f, -4, 2};
  ExpectNear(m.InverseAffine().MultiplyPoint(m.MultiplyPoint(p)), p);
}

TEST(Math, HexColours) {
  vn::Color c;
  EXPECT_TRUE(vn::Color::FromHex("#FF800040", c));
  // Hex 80 is 128 and hex 40 is 64, each divided by 255.
  EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
  EXPECT_NEAR(c.a, 64 / 255.0f, 1e-6);
  // The leading # is required.
  EXPECT_FALSE(vn::Color::FromHex("FF8000", c));
  EXPECT_FALSE(vn::Color::FromHex("#GG8000", c));
}

}  // namespace
