#pragma once
#include <string>

#include "config/record_fields.h"

/// One text key with its text in every language.
/// Fields are the file's columns, in order.
struct LocalizationDataConfig {
  int ID = 0;
  std::string KEY;  ///< unique text key
  std::string VN;
  std::string US;
  std::string JAPAN;
  std::string CHINESE;

  static const RecordFields<LocalizationDataConfig>& Fields();
};
