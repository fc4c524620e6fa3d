/*
 * Builds, on first use, the one shared list that ties column names to the members of a note row.
 */
#include "config/config_map_items.h"

const RecordFields<ConfigMapItems>& ConfigMapItems::Fields() {
  // A local static is initialised once even when several threads call, and the returned reference
  // stays valid until static objects are destroyed at exit.
  static const RecordFields<ConfigMapItems> fields = RecordFields<ConfigMapItems>("ConfigMapItems")
                                                         .Field("NoteID", &ConfigMapItems::NoteID)
                                                         .Field("M1", &ConfigMapItems::M1)
                                                         .Field("M2", &ConfigMapItems::M2)
                                                         .Field("M3", &ConfigMapItems::M3)
                                                         .Field("M4", &ConfigMapItems::M4)
                                                         .Field("M5", &ConfigMapItems::M5);
  return fields;
}
