/*
 * Answers a request for a setting by finding its text first and giving it a type second. Raw picks
 * the text from the overrides, the environment or the loaded file; GetString then fills in
 * placeholders, while the number and bool getters trim and parse it. Because file values are
 * stored as text too, every source passes through the same parsing. Load builds its map aside and
 * swaps it in under the mutex that also guards the overrides.
 */
#include "platform/storage/settings.h"

#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/outside_json.h"
#include "platform/core/outside_text.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/persistent_data.h"

namespace vn {
namespace fs = std::filesystem;

namespace {

constexpr const char* PERSISTENT_PATH_KEY = "persistentDataPath";

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The error_code overload keeps a missing or unreadable path from throwing; it simply counts as no
// folder.
bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// Follows the Linux link to the running program. An empty result means the link could not be read,
// and DataPath then falls back to a relative folder.
fs::path ExecutableDir() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

Settings& Settings::Instance() {
  // The lambda runs once, even when several threads make the first call together, so the load is
  // finished before a caller gets the reference.
  static Settings* instance = [] {
    auto* s = new Settings();  // never destroyed: read from static destructors of other singletons
    std::string file = DataPath() + "/settings.json";
    if (AtomicFile::Exists(file)) s->Load(file);
    else Log::Warning("No settings file at " + file + "; every setting takes its default");
    return s;
  }();
  return *instance;
}

bool Settings::Load(const std::string& path) {
  std::map<std::string, std::string> values;
  std::string text, error;
  bool ok = AtomicFile::ReadFile(path, text, &error);
  if (ok) {
    nlohmann::json j;
    if (!ParseOutsideJson(text, j, &error, /*ignoreComments=*/true)) {
      ok = false;
    } else if (!j.is_object()) {
      ok = false;
      error = "the top level must be an object";
    } else {
      for (const auto& [key, value] : j.items()) {
        // Strings lose their JSON quotes here, while numbers and bools keep their JSON spelling:
        // 3.0 becomes "3.0" and true becomes "true". A null is dropped silently, so its key
        // behaves as if it were absent.
        if (value.is_string()) values[key] = value.get<std::string>();
        else if (value.is_number() || value.is_boolean()) values[key] = value.dump();
        else if (!value.is_null())
          Log::Warning("Setting '" + QuoteForLog(key) + "' in " + path + " is not a string, number or bool; ignored");
      }
    }
  }
  if (!ok) Log::Error("Cannot load settings " + path + ": " + error + ". Fix the file; defaults are used meanwhile");
  // The lock is taken after reading and parsing, so other threads are not held up by the disk.
  // After a failure the map is still empty, which clears the earlier file values; overrides stay.
  std::lock_guard lock(mutex_);
  values_ = std::move(values);
  return ok;
}

std::optional<std::string> Settings::Raw(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
  // A variable that is set but empty still counts as a value and hides the one in the file.
  if (const char* env = std::getenv(EnvName(key).c_str())) return std::string(env);
  if (auto it = values_.find(key); it != values_.end()) return it->second;
  return std::nullopt;
}

// Makes one pass from left to right and does not scan inserted text again. With HOME=/home/u,
// "${HOME}/x/${FOO}" becomes "/home/u/x/${FOO}".
std::string Settings::Expand(const std::string& key, const std::string& value) const {
  if (value.find("${") == std::string::npos) return value;
  std::string out;
  size_t pos = 0;
  while (pos < value.size()) {
    size_t start = value.find("${", pos);
    if (start == std::string::npos) break;
    size_t end = value.find('}', start);
    // An unclosed "${" ends the loop, and the append after it copies the rest unchanged.
    if (end == std::string::npos) break;
    out.append(value, pos, start - pos);
    // For "a${DATA}b", start is 1 and end is 7, so the name is the 4 characters from index 3 and
    // the scan resumes at 8.
    std::string name = value.substr(start + 2, end - start - 2);
    if (name == "DATA") {
      out += DataPath();
    } else if (name == "HOME") {
      const char* home = std::getenv("HOME");
      out += home ? home : "";
    } else if (name == "PERSISTENT" && key != PERSISTENT_PATH_KEY) {  // that key defines it
      out += PersistentData::Path();
    } else {
      out.append(value, start, end - start + 1);  // unknown placeholders stay visible
    }
    pos = end + 1;
  }
  out.append(value, pos, std::string::npos);
  return out;
}

std::string Settings::GetString(const std::string& key, const std::string& def) const {
  auto raw = Raw(key);
  // Only found text is expanded; placeholders in the caller's default are returned as they stand.
  return raw ? Expand(key, *raw) : def;
}

int Settings::GetInt(const std::string& key, int def) const {
  auto raw = Raw(key);
  if (!raw) return def;
  std::string t = Trim(*raw);
  int value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The end check refuses partly numeric text such as "12abc", which from_chars would otherwise
  // accept as 12.
  if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) return value;
  // JSON writes 3.0 as "3.0"; accept whole floats.
  double d = 0;
  auto [dend, dec] = std::from_chars(t.data(), t.data() + t.size(), d);
  // "1e3" passes as 1000, while "2.5" fails the floor test. The size bound keeps the cast defined:
  // "3000000000" overflows the first parse and is refused here. NaN and infinity fail these tests
  // as well.
  if (dec == std::errc() && dend == t.data() + t.size() && d == std::floor(d) && std::fabs(d) < 2147483647.0)
    return static_cast<int>(d);
  Log::Warning("Setting '" + QuoteForLog(key) + "' = '" + QuoteForLog(*raw) + "' is not a whole number; using " +
               std::to_string(def));
  return def;
}

float Settings::GetFloat(const std::string& key, float def) const {
  auto raw = Raw(key);
  if (!raw) return def;
  std::string t = Trim(*raw);
  float value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // from_chars also reads "inf" and "nan", hence the finite check. A number beyond the float range
  // sets ec and gives the default.
  if (ec == std::errc() && end == t.data() + t.size() && !t.empty() && std::isfinite(value)) return value;
  Log::Warning("Setting '" + QuoteForLog(key) + "' = '" + QuoteForLog(*raw) + "' is not a number; using the default");
  return def;
}

bool Settings::GetBool(const std::string& key, bool def) const {
  auto raw = Raw(key);
  if (!raw) return def;
  std::string t = Lower(Trim(*raw));
  if (t == "true" || t == "yes" || t == "on" || t == "1") return true;
  if (t == "false" || t == "no" || t == "off" || t == "0") return false;
  double d = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
  // Other numbers are judged by value, so "0.0" is false and "2" is true.
  if (ec == std::errc() && end == t.data() + t.size() && !t.empty()) return d != 0;
  Log::Warning("Setting '" + QuoteForLog(key) + "' = '" + QuoteForLog(*raw) +
               "' is not a yes/no value; using the default");
  return def;
}

// True also for an empty value, or for text that the typed getters would reject.
bool Settings::Has(const std::string& key) const { return Raw(key).has_value(); }

void Settings::SetOverride(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  overrides_[key] = value;
}

void Settings::ClearOverrides() {
  std::lock_guard lock(mutex_);
  overrides_.clear();
}

// Keys that differ only in case or punctuation share one variable: "a.b" and "A_b" both give
// VORNELLE_SETTING_A_B. The unsigned cast matters because the cctype functions are undefined for
// negative char values.
std::string Settings::EnvName(const std::string& key) {
  std::string name = "VORNELLE_SETTING_";
  for (char c : key) {
    unsigned char u = static_cast<unsigned char>(c);
    name += std::isalnum(u) ? static_cast<char>(std::toupper(u)) : '_';
  }
  return name;
}

// Worked out afresh on each call, so a changed environment takes effect at the next one. An empty
// VORNELLE_DATA_DIR is treated as unset.
std::string Settings::DataPath() {
  if (const char* env = std::getenv("VORNELLE_DATA_DIR"); env && *env) return env;
#ifdef VORNELLE_SOURCE_DIR
  if (fs::path source = fs::path(VORNELLE_SOURCE_DIR) / "data"; IsDir(source)) return source.string();
#endif
  fs::path exeDir = ExecutableDir();
  if (!exeDir.empty()) {
    if (IsDir(exeDir / "data")) return (exeDir / "data").string();
    // For a program in /usr/bin this gives /usr/share/vornelle/data, with the ".." removed by text
    // alone.
    fs::path installed = (exeDir / ".." / "share" / "vornelle" / "data").lexically_normal();
    if (IsDir(installed)) return installed.string();
    // With neither folder present, the path beside the executable is still returned; callers
    // cannot take the result as proof that it exists.
    return (exeDir / "data").string();
  }
  return "data";
}

}  // namespace vn
