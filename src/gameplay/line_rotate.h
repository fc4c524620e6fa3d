#pragma once
#include <cstdint>

#include <nlohmann/json_fwd.hpp>

/// A line that spins for the whole level.
struct LineRotate {
  int32_t lineNumber = 0;   ///< 1-based
  float rotateTime = 4.0f;  ///< seconds per full turn
  bool isRight = true;      ///< clockwise (-360 degrees about the view axis per period)
};

void to_json(nlohmann::json& j, const LineRotate& r);
void from_json(const nlohmann::json& j, LineRotate& r);
