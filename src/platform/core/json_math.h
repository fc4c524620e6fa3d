/*
 * Overloads that nlohmann::json finds by argument-dependent lookup, since they share a namespace
 * with the math types. Arrays that are too short or hold non-numbers throw; extra elements are
 * ignored.
 */
#pragma once
// JSON forms of the math types: vectors and colours as arrays, rotations as Euler degrees.
#include <nlohmann/json.hpp>

#include "platform/core/math.h"
#include "platform/core/outside_text.h"

namespace vn {

inline void to_json(nlohmann::json& j, const Vec2& v) { j = nlohmann::json::array({v.x, v.y}); }
inline void from_json(const nlohmann::json& j, Vec2& v) {
  v.x = j.at(0).get<float>();
  v.y = j.at(1).get<float>();
}
inline void to_json(nlohmann::json& j, const Vec3& v) { j = nlohmann::json::array({v.x, v.y, v.z}); }
inline void from_json(const nlohmann::json& j, Vec3& v) {
  v.x = j.at(0).get<float>();
  v.y = j.at(1).get<float>();
  // Two numbers are enough: [3, 4] reads as (3, 4, 0).
  v.z = j.size() > 2 ? j.at(2).get<float>() : 0.0f;
}
inline void to_json(nlohmann::json& j, const Quat& q) { j = q.EulerAngles(); }
// Reads through the Vec3 overload, so a missing third angle is 0.
inline void from_json(const nlohmann::json& j, Quat& q) { q = Quat::Euler(j.get<Vec3>()); }
inline void to_json(nlohmann::json& j, const Color& c) { j = nlohmann::json::array({c.r, c.g, c.b, c.a}); }
inline void from_json(const nlohmann::json& j, Color& c) {
  // Colours may also be hex strings, though to_json writes arrays.
  if (j.is_string()) {
    if (!Color::FromHex(j.get<std::string>().c_str(), c))
      throw std::invalid_argument("bad colour '" + QuoteForLog(j.get<std::string>(), 32) + "'");
    return;
  }
  c.r = j.at(0).get<float>();
  c.g = j.at(1).get<float>();
  c.b = j.at(2).get<float>();
  // Without a fourth number the colour is opaque.
  c.a = j.size() > 3 ? j.at(3).get<float>() : 1.0f;
}

}  // namespace vn
