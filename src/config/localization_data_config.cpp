/*
 * Binds each member of a localization row to its column name; the order of the chained calls is
 * the column order, so swapping two of them puts texts into the wrong members.
 */
#include "config/localization_data_config.h"

const RecordFields<LocalizationDataConfig>& LocalizationDataConfig::Fields() {
  static const RecordFields<LocalizationDataConfig> fields =
      RecordFields<LocalizationDataConfig>("LocalizationDataConfig")
          .Field("ID", &LocalizationDataConfig::ID)
          .Field("KEY", &LocalizationDataConfig::KEY)
          .Field("VN", &LocalizationDataConfig::VN)
          .Field("US", &LocalizationDataConfig::US)
          .Field("JAPAN", &LocalizationDataConfig::JAPAN)
          .Field("CHINESE", &LocalizationDataConfig::CHINESE);
  return fields;
}
