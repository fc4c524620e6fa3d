#pragma once
#include <vector>

namespace vn {

/// One key of an AnimationCurve. Tangents are slopes (value per unit of time); an infinite tangent on
/// either side of a span holds the span at its first key's value (a step).
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  constexpr bool operator==(const Keyframe&) const = default;
};

/// A designer-authored curve: cubic Hermite between keys, held flat before the first key and after the last.
/// Used as a tween ease (time and value both 0..1 by convention). JSON form: animation_curve_json.h.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys may come in any order; they are kept sorted by time.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  /// Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  /// Smooth start and stop from (t0, v0) to (t1, v1): flat tangents at both ends.
  static AnimationCurve EaseInOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);

  /// 0 for a curve without keys.
  float Evaluate(float time) const;

  void AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  bool operator==(const AnimationCurve&) const = default;

 private:
  void Sort();
  std::vector<Keyframe> keys_;
};

}  // namespace vn
