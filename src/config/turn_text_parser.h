#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The turn text of the data tables: turns separated by '|', numbers inside a turn by ','.
/// Nothing is trimmed and empty pieces are kept, so "1|" is a format error rather than an empty turn.
class TurnTextParser {
 public:
  /// Throws std::invalid_argument naming the piece that is not a decimal 32-bit integer.
  static std::vector<std::vector<int32_t>> ParseInts(std::string_view text);
  /// Throws std::invalid_argument naming the piece that is not a finite decimal number.
  static std::vector<std::vector<float>> ParseFloats(std::string_view text);

  static std::vector<std::string_view> Split(std::string_view text, char separator);
};
