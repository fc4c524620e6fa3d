/*
 * Cuts the text at its first two commas and parses both values before writing either output, so a
 * bad second value leaves the first untouched too.
 */
#include "config/comma_pair.h"

#include "config/delimited_record_parser.h"

bool CommaPair::TryParse(std::string_view text, int32_t& first, int32_t& second) {
  size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  std::string_view rest = text.substr(comma + 1);
  int a = 0, b = 0;
  if (!DelimitedRecordParser::TryParseInt(text.substr(0, comma), a) ||
      !DelimitedRecordParser::TryParseInt(rest.substr(0, rest.find(',')), b))
    return false;
  first = a;
  second = b;
  return true;
}
