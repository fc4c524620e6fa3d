#include "gameplay/line_rotate.h"

#include <nlohmann/json.hpp>

void to_json(nlohmann::json& j, const LineRotate& r) {
  j = {{"lineNumber", r.lineNumber}, {"rotateTime", r.rotateTime}, {"isRight", r.isRight}};
}

void from_json(const nlohmann::json& j, LineRotate& r) {
  LineRotate d;
  r.lineNumber = j.value("lineNumber", d.lineNumber);
  r.rotateTime = j.value("rotateTime", d.rotateTime);
  r.isRight = j.value("isRight", d.isRight);
}
