/*
 * Turns JSON text into a parsed value or a short error, and turns parsed numbers into int64_t
 * without undefined conversions. Both ParseOutsideJson overloads go through one template, which
 * measures nesting before the parser sees the text and converts parser exceptions into a false
 * result. WholeNumberFromJson works on a value already parsed and reports by throwing instead.
 */
#include "platform/core/outside_json.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/core/outside_text.h"

namespace vn {
namespace {

template <class Json>
bool Parse(std::string_view text, Json& out, std::string* error, bool ignoreComments) {
  // On failure `out` is overwritten with a discarded value, so a caller never keeps its earlier
  // contents by mistake. `error` may be null.
  auto fail = [&](std::string why) {
    out = Json(nlohmann::json::value_t::discarded);
    if (error) *error = std::move(why);
    return false;
  };
  if (JsonNestsDeeperThan(text)) return fail("nested deeper than " + std::to_string(kMaxOutsideJsonDepth) + " levels");
  try {
    out = Json::parse(text, nullptr, /*allow_exceptions=*/true, ignoreComments);
    // parse_error derives from the library's general exception type, so its handler has to come
    // first or the byte offset would be lost.
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    // The library's own text quotes the input; the byte offset is enough to find the fault.
    return fail("not valid JSON (syntax error at byte " + std::to_string(e.byte) + ")");
  } catch (const nlohmann::json::exception&) {
    return fail("not valid JSON (a number too large for a double)");  // out_of_range from the parser: 1e400
  }
}

}  // namespace

bool ParseOutsideJson(std::string_view text, nlohmann::json& out, std::string* error, bool ignoreComments) {
  return Parse(text, out, error, ignoreComments);
}

bool ParseOutsideJson(std::string_view text, nlohmann::ordered_json& out, std::string* error, bool ignoreComments) {
  return Parse(text, out, error, ignoreComments);
}

int64_t WholeNumberFromJson(const nlohmann::json& j, std::string_view field, int64_t lo, int64_t hi) {
  auto refuse = [&](const char* what) {
    return std::invalid_argument(std::string(field) + " " + what + "; use a whole number from " +
                                 std::to_string(lo) + " to " + std::to_string(hi));
  };
  // Tested before is_number_integer, which is also true for unsigned values; reading one above the
  // int64_t maximum as signed would change its value.
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (hi < 0 || v > static_cast<uint64_t>(hi)) throw refuse("is out of range");
    return static_cast<int64_t>(v);
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (v < lo || v > hi) throw refuse("is out of range");
    return v;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Infinity equals its own floor, so the finite test is needed as well: 3.0 passes, 2.5 does
    // not.
    if (!std::isfinite(d) || d != std::floor(d)) throw refuse("is not a whole number");
    // Compared as doubles before converting: an out-of-range double to integer conversion is undefined.
    if (d < static_cast<double>(lo) || d > static_cast<double>(hi) || std::fabs(d) >= 0x1p63)
      throw refuse("is out of range");
    // The int64_t maximum rounds up to 2^63 as a double, so with that `hi` a value of exactly 2^63
    // passes the comparison; the fabs test is what keeps it from this cast.
    return static_cast<int64_t>(d);
  }
  throw refuse("is not a number");
}

}  // namespace vn
