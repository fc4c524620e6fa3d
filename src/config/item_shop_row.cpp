/*
 * Describes the shop file's layout once, for both the parser and the index builder, which finds
 * its key column by the name given here.
 */
#include "config/item_shop_row.h"

const RecordFields<ItemShopRow>& ItemShopRow::Fields() {
  // Values are matched by position, not by header text: the fourth on a line goes to PIRCE and
  // must parse as an int. A line with seven values fails, as eight are declared.
  static const RecordFields<ItemShopRow> fields = RecordFields<ItemShopRow>("ItemShopRow")
                                                      .Field("ID", &ItemShopRow::ID)
                                                      .Field("NAME", &ItemShopRow::NAME)
                                                      .Field("VIEW", &ItemShopRow::VIEW)
                                                      .Field("PIRCE", &ItemShopRow::PIRCE)
                                                      .Field("ADS", &ItemShopRow::ADS)
                                                      .Field("ID_ARCHIEVEMENT", &ItemShopRow::ID_ARCHIEVEMENT)
                                                      .Field("INDEX_DAILYREWARD", &ItemShopRow::INDEX_DAILYREWARD)
                                                      .Field("OWNED_FROM_START", &ItemShopRow::OWNED_FROM_START);
  return fields;
}
