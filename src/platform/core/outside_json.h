#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

namespace vn {

/// Parses JSON text from a file or a download into `out`. False (and `error`: what is wrong and where,
/// without the text itself) when it nests deeper than kMaxOutsideJsonDepth or is not valid JSON.
bool ParseOutsideJson(std::string_view text, nlohmann::json& out, std::string* error, bool ignoreComments = false);
bool ParseOutsideJson(std::string_view text, nlohmann::ordered_json& out, std::string* error,
                      bool ignoreComments = false);

/// A whole number read from a file or a download. Refuses (std::invalid_argument naming `field` and the
/// allowed range) anything that is not a number, has a fraction, or lies outside [lo, hi]; a converting
/// get<int>() would instead be undefined for 1e35 and silently truncate 2.5. A float without a fraction
/// (3.0) is accepted, as JSON writers produce those.
int64_t WholeNumberFromJson(const nlohmann::json& j, std::string_view field, int64_t lo, int64_t hi);

template <class Int>
Int WholeNumberFromJson(const nlohmann::json& j, std::string_view field,
                        Int lo = std::numeric_limits<Int>::min(), Int hi = std::numeric_limits<Int>::max()) {
  static_assert(std::is_integral_v<Int> && sizeof(Int) <= sizeof(int64_t));
  // Unsigned 64-bit members take what a signed 64-bit range holds; nothing the game stores comes close.
  int64_t high = std::numeric_limits<int64_t>::max();
  if constexpr (std::is_signed_v<Int> || sizeof(Int) < sizeof(int64_t)) high = static_cast<int64_t>(hi);
  else if (hi < static_cast<Int>(high)) high = static_cast<int64_t>(hi);
  return static_cast<Int>(WholeNumberFromJson(j, field, static_cast<int64_t>(lo), high));
}

}  // namespace vn
