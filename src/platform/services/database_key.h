#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vn {

/// The names a realtime database allows as keys, and the paths made of them. Every outside text (a player
/// id from the game services) goes through here before it becomes part of a path, so that it can never
/// name another node ("a/../b", "a/b"), break a URL ("?", "#") or the JSON it ends up in.
class DatabaseKey {
 public:
  static constexpr size_t MAX_BYTES = 768;

  /// True for a non-empty, valid UTF-8 text of at most MAX_BYTES bytes without "/", ".", "#", "$", "[", "]"
  /// or control characters. `why` (when given) says what is wrong, without repeating the text.
  static bool IsValid(std::string_view key, std::string* why = nullptr);
  /// "up/abc", "/up/abc" and "/" (the root: no keys) into their keys. A leading or trailing "/" is allowed;
  /// an empty key in the middle ("up//abc") or a key that fails IsValid makes it false.
  static bool SplitPath(std::string_view path, std::vector<std::string>& keys, std::string* why = nullptr);
};

}  // namespace vn
