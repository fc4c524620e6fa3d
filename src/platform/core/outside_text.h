#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vn {

/// How deep an array/object nesting we accept from a file or a download. Nothing the game writes or ships
/// comes close; a hostile file thousands of levels deep would otherwise overflow the stack when the parsed
/// value is printed or compared.
inline constexpr int kMaxOutsideJsonDepth = 64;

/// True when the JSON text nests arrays and objects deeper than `maxDepth` (brackets inside strings do not
/// count). Linear, no allocation; run it before handing the text to the JSON parser.
bool JsonNestsDeeperThan(std::string_view text, int maxDepth = kMaxOutsideJsonDepth);

/// A piece of outside text (a file name, an address, a value from a download) made safe for one log line:
/// control characters and backslashes are escaped as \n, \r, \t, \\ or \xHH, and anything past `maxBytes`
/// is cut and marked with "...". Use it for every outside value that goes into a message.
std::string QuoteForLog(std::string_view text, size_t maxBytes = 120);

}  // namespace vn
