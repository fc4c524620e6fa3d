#pragma once
#include <string>

#include "config/record_fields.h"

/// One shop item (a beat skin).
/// Fields are the file's columns, in order.
struct ItemShopRow {
  int ID = 0;                     ///< skin id, also the id of its beat template
  std::string NAME;               ///< in-game picture name
  std::string VIEW;               ///< preview picture name
  int PIRCE = 0;                  ///< star price; above 0: taken once the star count reaches it
  bool ADS = false;               ///< unlocked by a rewarded video; cleared on the row once unlocked
  int ID_ARCHIEVEMENT = 0;        ///< achievement that awards it; negative: none
  int INDEX_DAILYREWARD = 0;      ///< daily reward day that gives it; 0 or less: none
  bool OWNED_FROM_START = false;  ///< owned from the first start

  static const RecordFields<ItemShopRow>& Fields();
};
