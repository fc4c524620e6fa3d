/*
 * Walks delimited text one line at a time and cuts each data line into fields. Next moves to the
 * following record, passing over header, blank and comment lines as the rules ask. The converters
 * then turn a field into an int or a bool: the Try forms return false on bad input, the To forms
 * raise a format error that names line and column. The text must outlive the parser, which keeps
 * only a view of it.
 */
#include "config/delimited_record_parser.h"

#include <charconv>
#include <cstdio>

namespace {

// A newline is not a blank here, so a value that still holds one fails to parse.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Keeps error lines short and printable whatever the file holds.
std::string Quote(std::string_view value) {
  // Limits the input characters shown, not the output length: a control character takes four, as a
  // tab does with \x09.
  constexpr size_t kMaxShown = 32;
  std::string out = "\"";
  for (size_t i = 0; i < value.size() && i < kMaxShown; ++i) {
    // Made unsigned so that bytes from 0x80 up do not compare as negative and get escaped; UTF-8
    // text passes through, though the cut may split a character.
    unsigned char c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (value.size() > kMaxShown) out += "...";
  return out + "\"";
}

std::string Where(int lineNumber, const std::string& columnName) {
  return "line " + std::to_string(lineNumber) + ", column " + columnName + ": ";
}

}  // namespace

DelimitedRecordParser::DelimitedRecordParser(std::string_view text, const DelimitedRecordRules& rules)
    : rest_(text), rules_(rules) {}

bool DelimitedRecordParser::Next() {
  while (!atEnd_) {
    std::string_view line;
    // "\n", "\r\n" and a lone "\r" (old Mac editors, some spreadsheet exports) all end a line; read as one
    // line, a CR-only file would lose every row after its header without a word.
    size_t newline = rest_.find_first_of("\r\n");
    if (newline == std::string_view::npos) {
      line = rest_;
      rest_ = {};
      atEnd_ = true;
    } else {
      line = rest_.substr(0, newline);
      // In "a\r\nb" the break is at 1 and two characters go, leaving "b". Taking them as two line
      // ends would add an empty line and shift the later line numbers.
      size_t endLength = rest_.compare(newline, 2, "\r\n") == 0 ? 2 : 1;
      rest_.remove_prefix(newline + endLength);
      if (rest_.empty()) atEnd_ = true;  // a final newline ends the text, not an empty last line
    }
    // Counted before any skip, so header, blank and comment lines keep the number in step with the
    // file.
    ++lineNumber_;
    if (lineNumber_ <= rules_.headerLines) continue;
    // Used only for the skip tests; a line of nothing but tabs counts as blank.
    std::string_view trimmed = TrimBlanks(line);
    if (rules_.skipBlankLines && trimmed.empty()) continue;
    if (rules_.skipComments && trimmed.substr(0, 2) == "//") continue;

    fields_.clear();
    // Cuts the untrimmed line, so empty columns keep their place: with a tab as delimiter,
    // "7\t\tx" gives "7", "" and "x".
    size_t start = 0;
    while (true) {
      size_t cut = line.find(rules_.delimiter, start);
      if (cut == std::string_view::npos) {
        fields_.push_back(line.substr(start));
        break;
      }
      fields_.push_back(line.substr(start, cut - start));
      start = cut + 1;
    }
    return true;
  }
  return false;
}

bool DelimitedRecordParser::TryParseInt(std::string_view text, int& out) {
  text = TrimBlanks(text);
  // std::from_chars does not accept a leading '+', so it is removed first.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return false;  // "+-1"
  }
  if (text.empty()) return false;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
  // The error code catches missing digits and values beyond int; the end pointer catches trailing
  // text, as in "12x".
  if (ec != std::errc{} || end != text.data() + text.size()) return false;
  out = value;
  return true;
}

bool DelimitedRecordParser::TryParseBool(std::string_view text, bool& out) {
  text = TrimBlanks(text);
  // Lowers only the first argument, so the second must be given in lower case.
  auto equalsNoCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char c = a[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != b[i]) return false;
    }
    return true;
  };
  if (text == "1" || equalsNoCase(text, "true")) {
    out = true;
    return true;
  }
  if (text == "0" || equalsNoCase(text, "false")) {
    out = false;
    return true;
  }
  return false;
}

int DelimitedRecordParser::ToInt(std::string_view value, int lineNumber, const std::string& columnName) {
  int out = 0;
  if (!TryParseInt(value, out))
    throw ConfigError(EConfigErrorKind::FORMAT,
                      Where(lineNumber, columnName) + Quote(value) + " is not a 32-bit decimal integer");
  return out;
}

bool DelimitedRecordParser::ToBool(std::string_view value, int lineNumber, const std::string& columnName) {
  bool out = false;
  if (!TryParseBool(value, out))
    throw ConfigError(EConfigErrorKind::FORMAT,
                      Where(lineNumber, columnName) + Quote(value) + " is not a boolean (true, false, 1 or 0)");
  return out;
}

void DelimitedRecordParser::CheckColumnCount(const std::vector<std::string_view>& values, size_t needed, int lineNumber,
                                             const std::string& rowName) {
  std::string where = "line " + std::to_string(lineNumber) + ": " + std::to_string(values.size()) + " columns, ";
  if (values.size() < needed)
    throw ConfigError(EConfigErrorKind::FORMAT, where + rowName + " needs " + std::to_string(needed));
  // Blank surplus columns pass. With 3 needed and 4 present, text in the fourth raises an error
  // naming column 4, counted from 1.
  for (size_t i = needed; i < values.size(); ++i)
    if (!TrimBlanks(values[i]).empty())
      throw ConfigError(EConfigErrorKind::FORMAT, where + rowName + " has " + std::to_string(needed) +
                                                      "; extra column " + std::to_string(i + 1) + " holds " +
                                                      Quote(values[i]) + " (a stray tab?)");
}
