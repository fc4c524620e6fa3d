#pragma once
#include <string>

/// One text key with its text in the four languages.
class LocalizationData {
 public:
  int id = 0;
  std::string key;
  std::string vn;
  std::string us;
  std::string japan;
  std::string chines;

  int Id() const { return id; }
  const std::string& Key() const { return key; }
  const std::string& Vn() const { return vn; }
  const std::string& Us() const { return us; }
  const std::string& Japan() const { return japan; }
  const std::string& Chines() const { return chines; }
};
