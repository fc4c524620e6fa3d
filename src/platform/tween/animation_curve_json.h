#pragma once
// JSON form of AnimationCurve, for prefab fields:
//   {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, ...]}
// A bare array of keys is read too; tangents default to 0, and an infinite tangent is written "inf" / "-inf".
#include <nlohmann/json_fwd.hpp>

#include "platform/tween/animation_curve.h"

namespace vn {

void to_json(nlohmann::json& j, const Keyframe& key);
void from_json(const nlohmann::json& j, Keyframe& key);
void to_json(nlohmann::json& j, const AnimationCurve& curve);
/// Throws on a malformed curve; the error text names the problem.
void from_json(const nlohmann::json& j, AnimationCurve& curve);

}  // namespace vn
