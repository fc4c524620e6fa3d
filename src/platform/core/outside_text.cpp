/*
 * Two single-pass scans over text from outside: one measures bracket nesting without parsing, the
 * other escapes text for a log line. Neither keeps state between calls.
 */
#include "platform/core/outside_text.h"

#include <cstdio>

namespace vn {

bool JsonNestsDeeperThan(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > maxDepth) return true;
        break;
      case ']':
      case '}':
        // Stray closing brackets stop at zero; a negative depth would let later nesting go past
        // the limit unnoticed.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return false;
}

std::string QuoteForLog(std::string_view text, size_t maxBytes) {
  std::string out;
  out.reserve(text.size() < maxBytes ? text.size() : maxBytes);
  size_t used = 0;
  for (char ch : text) {
    // The limit counts input bytes, so escapes can make the result longer. Text of exactly
    // maxBytes gets no dots.
    if (used >= maxBytes) {
      out += "...";
      break;
    }
    ++used;
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        // The unsigned copy matters: where char is signed, UTF-8 bytes would be negative and count
        // as below 0x20. Escape (27) becomes \x1b.
        if (c < 0x20 || c == 0x7f) {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += ch;
        }
    }
  }
  return out;
}

}  // namespace vn
