/*
 * Binds ID and NAME to the row's columns, in file order.
 */
#include "config/sfx_row.h"

const RecordFields<SfxRow>& SfxRow::Fields() {
  static const RecordFields<SfxRow> fields =
      RecordFields<SfxRow>("SfxRow").Field("ID", &SfxRow::ID).Field("NAME", &SfxRow::NAME);
  return fields;
}
