/*
 * Converts curve points to and from JSON, where a bare position stands for automatic handles and
 * an object carries explicit ones.
 */
#include "platform/spline/spline_point.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_math.h"

namespace vn {

void to_json(nlohmann::json& j, const SplinePoint& p) {
  if (p.autoHandles) {
    j = p.position;
    return;
  }
  j = nlohmann::json{{"position", p.position}, {"in", p.handleIn}, {"out", p.handleOut}};
}

void from_json(const nlohmann::json& j, SplinePoint& p) {
  if (j.is_array()) {
    p = SplinePoint::Auto(j.get<Vec3>());
    return;
  }
  if (!j.is_object() || !j.contains("position"))
    throw std::invalid_argument("a curve point is [x, y] or {\"position\": [x, y], \"in\": [..], \"out\": [..]}");
  p.position = j.at("position").get<Vec3>();
  bool hasIn = j.contains("in"), hasOut = j.contains("out");
  // One given handle is enough to switch automatic handles off; the absent one becomes zero, so
  // with only "out" present handleIn is (0, 0, 0).
  p.autoHandles = !hasIn && !hasOut;
  p.handleIn = hasIn ? j.at("in").get<Vec3>() : Vec3{};
  p.handleOut = hasOut ? j.at("out").get<Vec3>() : Vec3{};
}

}  // namespace vn
