#pragma once
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

/// One turn of a level: the 1-based line numbers its tap releases, one beat per entry.
struct TurnInfo {
  std::vector<int32_t> beatsID;     ///< authoring only; the audible tracks come from the music-levels data
  std::vector<int32_t> lineNumber;  ///< released in this order
};

void to_json(nlohmann::json& j, const TurnInfo& t);
void from_json(const nlohmann::json& j, TurnInfo& t);
