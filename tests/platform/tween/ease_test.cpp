/*
 * Checks the easing functions in two ways. A table holds expected values inside the range, where
 * the shape of each ease shows, and a loop over the whole enum checks the two ends, times outside
 * 0..1 and NaN, where every ease must behave alike.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/tween/ease.h"

namespace {

// One sample of one ease. For example, InOutQuad at 0.25 is 2 * 0.0625 = 0.125 in its first half,
// and at 0.7 it is 1 - 2 * 0.09 = 0.82 in its second.
struct EaseCase {
  vn::Ease ease;
  float t;
  // May lie outside 0..1: InBack is -0.064 at 0.25 and OutBack 1.08 at 0.7, so only the time can
  // be clamped, not the result. OutBounce has four rows because it is made of four arcs, which
  // change at about 0.364, 0.727 and 0.909.
  float expected;  // from the published Penner formulas, worked out independently
};

// Two points per ease: 0.25 and 0.7 fall in the two halves of every in-out ease.
const EaseCase EASE_CASES[] = {
    {vn::Ease::Linear, 0.25f, 0.2500000f},        {vn::Ease::Linear, 0.7f, 0.7000000f},
    {vn::Ease::InSine, 0.25f, 0.0761205f},        {vn::Ease::InSine, 0.7f, 0.5460095f},
    {vn::Ease::OutSine, 0.25f, 0.3826834f},       {vn::Ease::OutSine, 0.7f, 0.8910065f},
    {vn::Ease::InOutSine, 0.25f, 0.1464466f},     {vn::Ease::InOutSine, 0.7f, 0.7938926f},
    {vn::Ease::InQuad, 0.25f, 0.0625000f},        {vn::Ease::InQuad, 0.7f, 0.4900000f},
    {vn::Ease::OutQuad, 0.25f, 0.4375000f},       {vn::Ease::OutQuad, 0.7f, 0.9100000f},
    {vn::Ease::InOutQuad, 0.25f, 0.1250000f},     {vn::Ease::InOutQuad, 0.7f, 0.8200000f},
    {vn::Ease::InCubic, 0.25f, 0.0156250f},       {vn::Ease::InCubic, 0.7f, 0.3430000f},
    {vn::Ease::OutCubic, 0.25f, 0.5781250f},      {vn::Ease::OutCubic, 0.7f, 0.9730000f},
    {vn::Ease::InOutCubic, 0.25f, 0.0625000f},    {vn::Ease::InOutCubic, 0.7f, 0.8920000f},
    {vn::Ease::InQuart, 0.25f, 0.0039062f},       {vn::Ease::InQuart, 0.7f, 0.2401000f},
    {vn::Ease::OutQuart, 0.25f, 0.6835938f},      {vn::Ease::OutQuart, 0.7f, 0.9919000f},
    {vn::Ease::InOutQuart, 0.25f, 0.0312500f},    {vn::Ease::InOutQuart, 0.7f, 0.9352000f},
    {vn::Ease::InQuint, 0.25f, 0.0009766f},       {vn::Ease::InQuint, 0.7f, 0.1680700f},
    {vn::Ease::OutQuint, 0.25f, 0.7626953f},      {vn::Ease::OutQuint, 0.7f, 0.9975700f},
    {vn::Ease::InOutQuint, 0.25f, 0.0156250f},    {vn::Ease::InOutQuint, 0.7f, 0.9611200f},
    {vn::Ease::InExpo, 0.25f, 0.0055243f},        {vn::Ease::InExpo, 0.7f, 0.1250000f},
    {vn::Ease::OutExpo, 0.25f, 0.8232233f},       {vn::Ease::OutExpo, 0.7f, 0.9921875f},
    {vn::Ease::InOutExpo, 0.25f, 0.0156250f},     {vn::Ease::InOutExpo, 0.7f, 0.9687500f},
    {vn::Ease::InCirc, 0.25f, 0.0317542f},        {vn::Ease::InCirc, 0.7f, 0.2858572f},
    {vn::Ease::OutCirc, 0.25f, 0.6614378f},       {vn::Ease::OutCirc, 0.7f, 0.9539392f},
    {vn::Ease::InOutCirc, 0.25f, 0.0669873f},     {vn::Ease::InOutCirc, 0.7f, 0.9000000f},
    {vn::Ease::InElastic, 0.25f, -0.0055243f},    {vn::Ease::InElastic, 0.7f, 0.1250000f},
    {vn::Ease::OutElastic, 0.25f, 0.9116117f},    {vn::Ease::OutElastic, 0.7f, 1.0039062f},
    {vn::Ease::InOutElastic, 0.25f, 0.0119694f},  {vn::Ease::InOutElastic, 0.7f, 0.9760611f},
    {vn::Ease::InBack, 0.25f, -0.0641366f},       {vn::Ease::InBack, 0.7f, 0.0928677f},
    {vn::Ease::OutBack, 0.25f, 0.8174097f},       {vn::Ease::OutBack, 0.7f, 1.0801995f},
    {vn::Ease::InOutBack, 0.25f, -0.0996818f},    {vn::Ease::InOutBack, 0.7f, 1.0788335f},
    {vn::Ease::InBounce, 0.25f, 0.0273438f},      {vn::Ease::InBounce, 0.7f, 0.3193750f},
    {vn::Ease::OutBounce, 0.25f, 0.4726562f},     {vn::Ease::OutBounce, 0.7f, 0.9306250f},
    {vn::Ease::OutBounce, 0.8f, 0.9400000f},      {vn::Ease::OutBounce, 0.95f, 0.9845313f},  // third and last bounce
    {vn::Ease::InOutBounce, 0.25f, 0.1171875f},   {vn::Ease::InOutBounce, 0.7f, 0.9550000f},
};

// Covers only the eases listed in the table, so a new one needs its rows added by hand. The
// tolerance leaves room for float rounding and for the seven decimals of the table.
TEST(EaseTest, MatchesTheFormulasAtSamplePoints) {
  for (const EaseCase& c : EASE_CASES)
    EXPECT_NEAR(vn::Evaluate(c.ease, c.t), c.expected, 2e-6f) << "ease " << static_cast<int>(c.ease) << " t " << c.t;
}

TEST(EaseTest, EveryEaseStartsAtZeroEndsAtOneAndClampsOutside) {
  // Relies on the enum counting up from 0 without gaps and on InOutBounce being its last value; an
  // ease added after that one would be skipped.
  for (int i = 0; i <= static_cast<int>(vn::Ease::InOutBounce); ++i) {
    auto ease = static_cast<vn::Ease>(i);
    // The bare formula does not always give this: 2^(10t - 10) for InExpo is about 0.00098 at 0,
    // and OutExpo misses 1 by as much at the other end.
    EXPECT_EQ(vn::Evaluate(ease, 0.0f), 0.0f) << i;  // exact: a finished tween lands on its end value
    EXPECT_EQ(vn::Evaluate(ease, 1.0f), 1.0f) << i;
    EXPECT_EQ(vn::Evaluate(ease, -3.0f), 0.0f) << i;
    EXPECT_EQ(vn::Evaluate(ease, 7.0f), 1.0f) << i;
    // Every comparison with NaN is false, so a clamp built from < and > alone can let it through;
    // it has to count as the start.
    EXPECT_EQ(vn::Evaluate(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f) << i;
  }
}

}  // namespace
