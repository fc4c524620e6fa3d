/*
 * Turns text such as "1,2|3" into nested number lists, here {{1,2},{3}}, and throws when a piece
 * is not a complete number. ParseInts and ParseFloats hand a per-number lambda to ParseAll, which
 * splits by '|' and then by ','; the lambda strips blanks, converts, and reports failures through
 * FormatError.
 */
#include "config/turn_text_parser.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

// Surrounding blanks are accepted as the tables' number parser does; anything else must be the number.
std::string_view StripBlanks(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

[[noreturn]] void FormatError(std::string_view piece, std::string_view text, const char* kind) {
  throw std::invalid_argument("turn text '" + std::string(text) + "': '" + std::string(piece) + "' is not " + kind);
}

template <class T, class ParseOne>
std::vector<std::vector<T>> ParseAll(std::string_view text, ParseOne parseOne) {
  std::vector<std::vector<T>> turns;
  for (std::string_view piece : TurnTextParser::Split(text, '|')) {
    std::vector<T> turn;
    for (std::string_view number : TurnTextParser::Split(piece, ',')) turn.push_back(parseOne(number, text));
    turns.push_back(std::move(turn));
  }
  return turns;
}

}  // namespace

std::vector<std::string_view> TurnTextParser::Split(std::string_view text, char separator) {
  // The pieces are views into text, so the caller's characters must outlive them.
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    // What follows the last separator is a piece even when empty: "1|" gives "1" and "", and an
    // empty text gives one empty piece.
    if (at == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + 1;
  }
}

std::vector<std::vector<int32_t>> TurnTextParser::ParseInts(std::string_view text) {
  return ParseAll<int32_t>(text, [](std::string_view piece, std::string_view all) {
    std::string_view s = StripBlanks(piece);
    // from_chars does not accept a leading plus sign, so it is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Comparing end catches trailing characters: "12x" stops at the x. A value such as 3000000000
    // fails through ec as out of range.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) FormatError(piece, all, "a 32-bit integer");
    return value;
  });
}

std::vector<std::vector<float>> TurnTextParser::ParseFloats(std::string_view text) {
  return ParseAll<float>(text, [](std::string_view piece, std::string_view all) {
    std::string_view s = StripBlanks(piece);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which isfinite turns away.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
      FormatError(piece, all, "a decimal number");
    return value;
  });
}
