#pragma once
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace vn {

/// Persistent map from a text key to an int, a float or a string. Each key holds one typed value: reading
/// it as another type gives the caller's default. Every Set writes the file at once (atomically); a
/// file that does not parse is set aside with a warning and the store starts empty.
///
/// File (JSON): {"format": "vornelle-preferences", "version": 1, "entries": [
///   {"key": "SETTING_SOUND", "type": "int", "value": 1}, ... ]}
/// A key or string value that is not valid UTF-8 is kept byte for byte as "keyHex" / "valueHex". Floats
/// are finite: SetFloat refuses NaN and infinities, and a stored float that is not a finite number within
/// the float range is an unreadable entry.
class Preferences {
 public:
  /// Opens PersistentData::Path() + "/prefs.json" on first use unless Open was called before.
  static Preferences& Instance();

  /// Replaces what is held by the contents of `filePath` (empty: the default file).
  void Open(const std::string& filePath);
  const std::string& FilePath() const { return filePath_; }

  int GetInt(const std::string& key, int def = 0) const;
  void SetInt(const std::string& key, int value);
  float GetFloat(const std::string& key, float def = 0) const;
  void SetFloat(const std::string& key, float value);
  std::string GetString(const std::string& key, const std::string& def = "") const;
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  /// Writes the file now; failures are logged and the values stay in memory for the run.
  void Save();

 private:
  using Value = std::variant<int, float, std::string>;

  void EnsureOpen() const;
  void OpenLocked(const std::string& filePath) const;
  void Set(const std::string& key, Value value);
  bool SaveLocked() const;
  template <class T>
  T Get(const std::string& key, const T& def) const;

  mutable std::recursive_mutex mutex_;
  // Mutable: the first read opens the default file.
  mutable bool opened_ = false;
  mutable std::string filePath_;
  mutable std::map<std::string, Value> values_;
};

}  // namespace vn
