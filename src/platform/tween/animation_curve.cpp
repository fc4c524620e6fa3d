/*
 * Keeps keys in time order and samples the curve between them. The constructor and AddKey both
 * sort, which Evaluate relies on for its binary search.
 */
#include "platform/tween/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace vn {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Sort(); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Giving both ends the line's own slope makes the cubic collapse to a straight line. Equal times
  // would divide by zero, so they get slope 0.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
  keys_.push_back(key);
  Sort();
}

void AnimationCurve::Sort() {
  // Stable: keys at the same time keep their authored order.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Written as a negation so that a NaN time also stops here. Past these two checks the search
  // finds a key that is neither the first nor the end, so both neighbours exist.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key strictly after `time`; the span is [k0, k1).
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  float span = k1.time - k0.time;
  if (!(span > 0)) return k1.value;
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  float s = (time - k0.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  // Hermite weights. Tangents are multiplied by span because s runs 0..1 while slopes are per unit
  // of time. For EaseInOut from 0 to 1 at 0.25, only h01 counts: -2 * 0.015625 + 3 * 0.0625 =
  // 0.15625.
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * span * k0.outTangent + h01 * k1.value + h11 * span * k1.inTangent;
}

}  // namespace vn
