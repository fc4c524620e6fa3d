/*
 * Converts a turn to and from JSON, checking the type and range of its numbers on reading.
 */
#include "gameplay/turn_info.h"

#include <nlohmann/json.hpp>

#include "config/config_variables.h"
#include "platform/core/outside_json.h"

namespace {

// A missing key gives an empty list, whereas a value that is not an array throws.
std::vector<int32_t> ReadNumbers(const nlohmann::json& turn, const char* key, int32_t lo, int32_t hi) {
  std::vector<int32_t> out;
  auto it = turn.find(key);
  if (it == turn.end()) return out;
  if (!it->is_array()) throw std::invalid_argument(std::string(key) + " must be a list of numbers");
  out.reserve(it->size());
  for (const auto& value : *it) out.push_back(vn::WholeNumberFromJson<int32_t>(value, key, lo, hi));
  return out;
}

}  // namespace

void to_json(nlohmann::json& j, const TurnInfo& t) { j = {{"beatsID", t.beatsID}, {"lineNumber", t.lineNumber}}; }

void from_json(const nlohmann::json& j, TurnInfo& t) {
  if (!j.is_object()) throw std::invalid_argument("a turn is an object with beatsID and lineNumber");
  TurnInfo next;
  next.beatsID = ReadNumbers(j, "beatsID", 0, ConfigVariables::MAX_TRACKS);
  // Line numbers start at 1, while beat ids may be 0.
  next.lineNumber = ReadNumbers(j, "lineNumber", 1, ConfigVariables::MAX_LINES);
  // Assigned only after both lists have been read, so a throw leaves t as it was.
  t = std::move(next);
}
