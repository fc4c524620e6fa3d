/*
 * Converts spin data to and from JSON, with the line number range-checked on reading.
 */
#include "gameplay/line_rotate.h"

#include <nlohmann/json.hpp>

#include "config/config_variables.h"
#include "platform/core/outside_json.h"

void to_json(nlohmann::json& j, const LineRotate& r) {
  j = {{"lineNumber", r.lineNumber}, {"rotateTime", r.rotateTime}, {"isRight", r.isRight}};
}

// Reads into a fresh value and assigns it last, so an exception leaves r unchanged and missing
// keys get the defaults, not r's old values.
void from_json(const nlohmann::json& j, LineRotate& r) {
  LineRotate next;
  if (auto it = j.find("lineNumber"); it != j.end())
    next.lineNumber = vn::WholeNumberFromJson<int32_t>(*it, "lineNumber", 0, ConfigVariables::MAX_LINES);
  next.rotateTime = j.value("rotateTime", next.rotateTime);
  next.isRight = j.value("isRight", next.isRight);
  r = next;
}
