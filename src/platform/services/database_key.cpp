/*
 * Decides whether outside text can serve as a database key, and cuts paths into such keys.
 * SplitPath hands each piece between slashes to IsValid, which walks it one UTF-8 sequence at a
 * time. The first fault ends the work, with a reason for the caller if one was asked for.
 */
#include "platform/services/database_key.h"

#include <cstdint>

namespace vn {
namespace {

bool Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// Length of the UTF-8 sequence starting at `s[i]`, 0 when it is not a valid one (overlong forms,
// surrogates and values above U+10FFFF included).
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = b(i);
  if (c < 0x80) return 1;
  size_t n = 0;
  uint32_t cp = 0;
  if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07;
  else return 0;
  // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
  // is refused.
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Indexed by sequence length: the smallest value that needs that many bytes. C0 80 decodes to 0,
  // below 0x80, so it is refused as overlong.
  static constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

}  // namespace

bool DatabaseKey::IsValid(std::string_view key, std::string* why) {
  if (key.empty()) return Fail(why, "a database key cannot be empty");
  if (key.size() > MAX_BYTES)
    return Fail(why, "a database key is at most " + std::to_string(MAX_BYTES) + " bytes, this one has " +
                         std::to_string(key.size()));
  for (size_t i = 0; i < key.size();) {
    const unsigned char c = static_cast<unsigned char>(key[i]);
    if (c < 0x20 || c == 0x7F) return Fail(why, "a database key cannot hold control characters");
    switch (c) {
      case '/': case '.': case '#': case '$': case '[': case ']':
        return Fail(why, std::string("a database key cannot hold '") + static_cast<char>(c) + "'");
      default: break;
    }
    const size_t n = Utf8Length(key, i);
    if (n == 0) return Fail(why, "a database key must be valid UTF-8");
    // Steps over the whole sequence, so the checks above see only first bytes.
    i += n;
  }
  return true;
}

bool DatabaseKey::SplitPath(std::string_view path, std::vector<std::string>& keys, std::string* why) {
  keys.clear();
  // One slash is dropped at each end, no more: "//up" becomes "/up", whose first key is empty and
  // fails.
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (!path.empty() && path.back() == '/') path.remove_suffix(1);
  if (path.empty()) return true;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('/', start);
    const std::string_view key = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string reason;
    if (!IsValid(key, &reason)) {
      // Counts from 1 and is taken before the clear: "up//abc" reports key 2, and the caller gets
      // no partial list.
      const size_t index = keys.size() + 1;
      keys.clear();
      return Fail(why, "path key " + std::to_string(index) + ": " + reason);
    }
    keys.emplace_back(key);
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace vn
