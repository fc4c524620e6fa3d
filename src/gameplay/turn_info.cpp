#include "gameplay/turn_info.h"

#include <nlohmann/json.hpp>

void to_json(nlohmann::json& j, const TurnInfo& t) { j = {{"beatsID", t.beatsID}, {"lineNumber", t.lineNumber}}; }

void from_json(const nlohmann::json& j, TurnInfo& t) {
  t.beatsID = j.value("beatsID", std::vector<int32_t>{});
  t.lineNumber = j.value("lineNumber", std::vector<int32_t>{});
}
