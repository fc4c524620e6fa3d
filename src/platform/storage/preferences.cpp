/*
 * Keeps typed key/value settings in memory and mirrors them to one JSON file. The first access
 * loads the file if Open has not done so, and each real change rewrites the whole file before the
 * setter returns. The public calls take the mutex, directly or through Get and Set; EnsureOpen,
 * OpenLocked and SaveLocked expect it to be held already. A file that cannot be used as it stands
 * is set aside under another name where possible, and loading goes on with whatever entries were
 * readable.
 */
#include "platform/storage/preferences.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/outside_json.h"
#include "platform/core/outside_text.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/persistent_data.h"

namespace vn {
namespace {

using json = nlohmann::json;

constexpr const char* FORMAT_NAME = "vornelle-preferences";
constexpr int FORMAT_VERSION = 1;

// Decodes each sequence to its code point and then checks the value, since well-formed bytes alone
// are not enough. C3 A9 gives (0x03 << 6) | 0x29 = 0xE9 and passes; C0 80 decodes to 0, which
// needs no second byte, and is refused.
bool IsValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t extra = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra, so text cut off in the middle of a character
    // fails here before it is read past its end.
    if (i + extra >= s.size()) return false;
    for (size_t k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are what the JSON writer refuses.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return false;
    i += extra + 1;
  }
  return true;
}

std::string ToHex(const std::string& s) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  out.reserve(s.size() * 2);
  // The bytes must be unsigned: a negative char would make c >> 4 a negative index into digits.
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Refuses an odd length or a character that is no hex digit. After a bad digit `out` may hold the
// bytes decoded so far, so callers must not use it on false.
bool FromHex(const std::string& hex, std::string& out) {
  if (hex.size() % 2) return false;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  out.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
  }
  return true;
}

// Puts `text` under `name`, or hex-encoded under `name` + "Hex" when JSON cannot hold it.
void PutText(json& entry, const char* name, const std::string& text) {
  if (IsValidUtf8(text)) entry[name] = text;
  else entry[std::string(name) + "Hex"] = ToHex(text);
}

// The plain text wins over the hex form; the hex form is tried when the plain one is missing or is
// not a string.
bool GetText(const json& entry, const char* name, std::string& out) {
  if (auto it = entry.find(name); it != entry.end() && it->is_string()) {
    out = it->get<std::string>();
    return true;
  }
  auto hex = entry.find(std::string(name) + "Hex");
  return hex != entry.end() && hex->is_string() && FromHex(hex->get<std::string>(), out);
}

bool IntFromJson(const json& j, int& out) {
  constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
  // Unsigned numbers are compared as unsigned: 18446744073709551615 read as long long would turn
  // into -1 and pass the range check. A number with a fraction part, even 3.0, is not an integer
  // to the JSON library and is refused.
  if (j.is_number_unsigned()) {
    if (j.get<unsigned long long>() > static_cast<unsigned long long>(hi)) return false;
  } else if (!j.is_number_integer() || j.get<long long>() < lo || j.get<long long>() > hi) {
    return false;
  }
  out = static_cast<int>(j.get<long long>());
  return true;
}

json FloatToJson(float f) {
  // The shortest text that reads back as this float, so the file shows 0.3 and not 0.30000001192092896.
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  double d = f;
  if (ec == std::errc()) std::from_chars(buf, end, d);
  return static_cast<float>(d) == f ? d : static_cast<double>(f);  // guard against double rounding
}

// Only finite numbers that fit a float: a stored "inf" or 1e300 is an unreadable entry. Files written
// before kept non-finite floats as the texts "nan", "inf" and "-inf"; those are refused the same way.
bool FloatFromJson(const json& j, float& out) {
  if (!j.is_number()) return false;
  // From half a step above the largest float a number rounds to infinity; below that it is a float.
  constexpr double kRoundsToInfinity = 0x1p128 - 0x1p103;
  constexpr double kMax = std::numeric_limits<float>::max();
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) >= kRoundsToInfinity) return false;
  // The largest float is written in its shortest form, 3.4028235e38, which as a double lies
  // slightly above it. The clamp brings such a value back to the largest float, so saving and
  // loading keeps it.
  out = static_cast<float>(std::clamp(d, -kMax, kMax));
  return true;
}

}  // namespace

Preferences& Preferences::Instance() {
  static Preferences* instance = new Preferences();  // never destroyed: used from other static destructors
  return *instance;
}

void Preferences::Open(const std::string& filePath) {
  std::lock_guard lock(mutex_);
  OpenLocked(filePath);
}

// The caller holds mutex_. It is const because a plain read may be what triggers the load; the
// loaded state is changed from const methods.
void Preferences::EnsureOpen() const {
  if (!opened_) OpenLocked("");
}

void Preferences::OpenLocked(const std::string& filePath) const {
  // Set before anything can fail, so a missing or broken file is handled once and not again at
  // each access.
  opened_ = true;
  filePath_ = filePath.empty() ? PersistentData::Path() + "/prefs.json" : filePath;
  values_.clear();
  // Done before the existence check, so leftovers of a first save that never finished are removed
  // too.
  AtomicFile::RemoveStaleTemporaries(filePath_);
  if (!AtomicFile::Exists(filePath_)) return;

  std::string text, error;
  if (!AtomicFile::ReadFile(filePath_, text, &error)) {
    std::error_code ec;
    if (std::filesystem::exists(filePath_, ec) && !std::filesystem::is_regular_file(filePath_, ec)) {
      // Not ours to move (a folder, a FIFO, a device): leave it and say what to do.
      Log::Error("Preferences: " + error + "; remove it. Settings last for this run only");
      return;
    }
    // Moved away because the next save would otherwise rename a new file over it.
    AtomicFile::SetAside(filePath_, error);
    return;
  }
  json j;
  std::string parseError;
  // Points into j, so j must stay alive and unchanged until the loop below is done.
  const json* entries = nullptr;
  if (ParseOutsideJson(text, j, &parseError) && j.is_object()) {
    auto it = j.find("entries");
    if (it != j.end() && it->is_array()) entries = &*it;
  }
  if (!entries) {
    AtomicFile::SetAside(filePath_, j.is_discarded() ? parseError : "no list of entries");
    return;
  }
  int bad = 0;
  // One bad entry does not stop the others. When a key appears twice, the later readable entry
  // replaces the earlier one.
  for (const json& e : *entries) {
    std::string key, type;
    if (!e.is_object() || !GetText(e, "key", key) || !e.contains("type") || !e["type"].is_string()) {
      ++bad;
      continue;
    }
    type = e["type"].get<std::string>();
    if (type == "int") {
      int i = 0;
      auto v = e.find("value");
      if (v != e.end() && IntFromJson(*v, i)) values_[key] = i;
      else ++bad;
    } else if (type == "float") {
      float f = 0;
      auto v = e.find("value");
      if (v != e.end() && FloatFromJson(*v, f)) values_[key] = f;
      else ++bad;
    } else if (type == "string") {
      std::string s;
      if (GetText(e, "value", s)) values_[key] = std::move(s);
      else ++bad;
    } else {
      ++bad;
    }
  }
  // Keep the good entries, and the original file for inspection, rather than drop the bad ones silently
  // at the next save.
  if (bad > 0) {
    AtomicFile::SetAside(filePath_, std::to_string(bad) + " unreadable entries",
                         "kept the " + std::to_string(values_.size()) + " readable entries");
    // Must follow SetAside: saving first would replace the original, and the file set aside would
    // be the reduced one.
    SaveLocked();
  }
}

// Returns a copy, so the result stays valid once the lock is released. There is no conversion
// between types: a key stored as int 3 and read as a float gives the default.
template <class T>
T Preferences::Get(const std::string& key, const T& def) const {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  auto it = values_.find(key);
  if (it == values_.end()) return def;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return def;
}

int Preferences::GetInt(const std::string& key, int def) const { return Get<int>(key, def); }
float Preferences::GetFloat(const std::string& key, float def) const { return Get<float>(key, def); }
std::string Preferences::GetString(const std::string& key, const std::string& def) const {
  return Get<std::string>(key, def);
}

void Preferences::Set(const std::string& key, Value value) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Same type and same bits: nothing to write (the shop stores its scroll position often).
    bool same = it->second.index() == value.index();
    if (same && std::holds_alternative<float>(value)) {
      // Plain == would take 0.0 and -0.0 for the same value and lose the change of sign, and would
      // find NaN different from itself and write each time.
      float a = std::get<float>(it->second), b = std::get<float>(value);
      same = (a == b && std::signbit(a) == std::signbit(b)) || (std::isnan(a) && std::isnan(b));
    } else if (same) {
      same = it->second == value;
    }
    if (same) return;
    it->second = std::move(value);
  } else {
    values_.emplace(key, std::move(value));
  }
  // A failed save is logged but does not undo the change: the value stays in memory and goes out
  // with the next save that succeeds.
  SaveLocked();
}

void Preferences::SetInt(const std::string& key, int value) { Set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) {
  // The file holds finite numbers only; the value held before stays.
  if (!std::isfinite(value)) {
    Log::Warning("Preferences: refused a float that is not finite for key '" + QuoteForLog(key) +
                 "'; the value before is kept");
    return;
  }
  Set(key, value);
}
void Preferences::SetString(const std::string& key, const std::string& value) { Set(key, value); }

bool Preferences::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  return values_.count(key) > 0;
}

void Preferences::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  // Deleting a key that is not there costs no write.
  if (values_.erase(key)) SaveLocked();
}

void Preferences::DeleteAll() {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  values_.clear();
  // Writes a file with an empty entry list; the file itself is not deleted.
  SaveLocked();
}

// Changes are already saved as they are made, so this mainly serves to try again after a failed
// save. It writes even when nothing has changed.
void Preferences::Save() {
  std::lock_guard lock(mutex_);
  EnsureOpen();
  SaveLocked();
}

// Needs mutex_ held and the store opened, since filePath_ is set by OpenLocked. Keys and strings
// go through PutText because dump throws on text that is not valid UTF-8.
bool Preferences::SaveLocked() const {
  json entries = json::array();
  for (const auto& [key, value] : values_) {
    json e = json::object();
    PutText(e, "key", key);
    if (const int* i = std::get_if<int>(&value)) {
      e["type"] = "int";
      e["value"] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      e["type"] = "float";
      e["value"] = FloatToJson(*f);
    } else {
      e["type"] = "string";
      // Takes whatever is neither int nor float for a string; std::get throws on another type, so
      // a type added to Value needs its own branch here and in OpenLocked.
      PutText(e, "value", std::get<std::string>(value));
    }
    entries.push_back(std::move(e));
  }
  json doc = {{"format", FORMAT_NAME}, {"version", FORMAT_VERSION}, {"entries", std::move(entries)}};
  std::string error;
  if (!AtomicFile::WriteAtomic(filePath_, doc.dump(1) + "\n", &error)) {
    Log::Error("Preferences not saved: " + error);
    return false;
  }
  return true;
}

}  // namespace vn
