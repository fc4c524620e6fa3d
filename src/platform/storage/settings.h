#pragma once
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace vn {

/// Service addresses, identifiers and keys, read from one settings file (data/settings.json, comments
/// allowed). The code holds none of the values: callers pass the default they can live with.
///
/// Look-up order: SetOverride (tests) > environment VORNELLE_SETTING_<KEY> (key upper-cased, every
/// character that is not a letter or digit turned into '_') > the file > the caller's default.
/// String values may hold the placeholders ${DATA} (DataPath()), ${PERSISTENT} (the persistent data
/// folder) and ${HOME}; they are replaced by plain absolute paths, without URL escaping.
class Settings {
 public:
  /// Loads DataPath() + "/settings.json" on first use unless Load was called before.
  static Settings& Instance();

  /// Replaces the file values. A missing or broken file logs an error, leaves no file values and
  /// returns false; the file is never moved or rewritten (it is authored, not written by the game).
  bool Load(const std::string& path);

  std::string GetString(const std::string& key, const std::string& def = "") const;
  /// Numbers, or text that is wholly a number; anything else gives `def` and a warning.
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0) const;
  /// true/false, numbers (non-zero is true), or text "true", "false", "yes", "no", "on", "off", "1", "0".
  bool GetBool(const std::string& key, bool def = false) const;
  bool Has(const std::string& key) const;

  /// Wins over the file and the environment until cleared.
  void SetOverride(const std::string& key, const std::string& value);
  void ClearOverrides();

  /// The data/ folder: $VORNELLE_DATA_DIR, else the source tree's data/ (when it exists), else data/
  /// next to the executable, else ../share/vornelle/data from it; "data" when none exists.
  static std::string DataPath();
  /// "VORNELLE_SETTING_" + the key upper-cased as described above.
  static std::string EnvName(const std::string& key);

 private:
  std::optional<std::string> Raw(const std::string& key) const;
  std::string Expand(const std::string& key, const std::string& value) const;

  mutable std::recursive_mutex mutex_;
  std::map<std::string, std::string> values_;     // file values as text (numbers and bools in JSON form)
  std::map<std::string, std::string> overrides_;
};

}  // namespace vn
