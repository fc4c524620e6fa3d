#pragma once
#include <cstdint>
#include <string_view>

/// The "a,b" texts of the data and the profile (WIN_WORLD "3,2", WorldAds "2,0"), read one way everywhere:
/// the first two comma-separated values, each a decimal integer as the tables write them (blanks around
/// and a '+' allowed). Anything after a second comma is not read, so "2,3,4" gives 2 and 3.
class CommaPair {
 public:
  /// False, leaving the outputs alone, when there is no comma or either of the two values is not an integer.
  static bool TryParse(std::string_view text, int32_t& first, int32_t& second);
};
