/*
 * Converts keys and curves to and from JSON through the to_json and from_json functions that
 * nlohmann finds by argument type, so the curve versions reuse the key versions for each element.
 * Reading checks the shape as it goes and throws std::invalid_argument on the first problem.
 */
#include "platform/tween/animation_curve_json.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace vn {

namespace {

// JSON has no infinity; stepped keys need it.
nlohmann::json TangentToJson(float v) {
  // nlohmann would dump an infinite number as null, and the step would be lost on reading back.
  if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
  return v;
}

float TangentFromJson(const nlohmann::json& j, const char* name) {
  if (j.is_number()) return j.get<float>();
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "inf") return std::numeric_limits<float>::infinity();
    if (s == "-inf") return -std::numeric_limits<float>::infinity();
  }
  throw std::invalid_argument(std::string("curve key: ") + name + " must be a number, \"inf\" or \"-inf\"");
}

// Time and value have no default: a missing field and one of the wrong type throw alike.
float NumberField(const nlohmann::json& j, const char* name) {
  auto it = j.find(name);
  if (it == j.end() || !it->is_number())
    throw std::invalid_argument(std::string("curve key: needs a number \"") + name + "\"");
  return it->get<float>();
}

}  // namespace

void to_json(nlohmann::json& j, const Keyframe& key) {
  j = nlohmann::json{{"time", key.time},
                     {"value", key.value},
                     {"inTangent", TangentToJson(key.inTangent)},
                     {"outTangent", TangentToJson(key.outTangent)}};
}

void from_json(const nlohmann::json& j, Keyframe& key) {
  if (!j.is_object()) throw std::invalid_argument("curve key: expected an object with time and value");
  // Filled aside and assigned last, so a throw leaves the caller's key untouched. Absent tangents
  // keep the 0 set by Keyframe.
  Keyframe k;
  k.time = NumberField(j, "time");
  k.value = NumberField(j, "value");
  if (auto it = j.find("inTangent"); it != j.end()) k.inTangent = TangentFromJson(*it, "inTangent");
  if (auto it = j.find("outTangent"); it != j.end()) k.outTangent = TangentFromJson(*it, "outTangent");
  key = k;
}

void to_json(nlohmann::json& j, const AnimationCurve& curve) {
  nlohmann::json keys = nlohmann::json::array();
  for (const Keyframe& k : curve.keys()) keys.push_back(k);
  j = nlohmann::json{{"keys", std::move(keys)}};
}

void from_json(const nlohmann::json& j, AnimationCurve& curve) {
  // Points at either the bare array or the "keys" member, without copying it.
  const nlohmann::json* keys = &j;
  if (j.is_object()) {
    auto it = j.find("keys");
    if (it == j.end()) throw std::invalid_argument("curve: expected {\"keys\": [...]}");
    keys = &*it;
  }
  if (!keys->is_array()) throw std::invalid_argument("curve: keys must be an array");
  std::vector<Keyframe> list;
  list.reserve(keys->size());
  // One bad key throws before the assignment below, so the old curve survives. Keys may be listed
  // in any order, since the constructor sorts them.
  for (const auto& k : *keys) list.push_back(k.get<Keyframe>());
  curve = AnimationCurve(std::move(list));
}

}  // namespace vn
