#pragma once
#include <string>

#include "config/record_fields.h"

/// One sound effect of the list (no part of the game reads it).
/// Fields are the file's columns, in order.
struct SfxRow {
  int ID = 0;
  std::string NAME;

  static const RecordFields<SfxRow>& Fields();
};
