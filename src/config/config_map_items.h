#pragma once
#include <string>

#include "config/record_fields.h"

/// One note of the note map (declared, never loaded).
/// Fields are the file's columns, in order.
struct ConfigMapItems {
  int NoteID = 0;
  std::string M1;
  std::string M2;
  std::string M3;
  std::string M4;
  std::string M5;

  static const RecordFields<ConfigMapItems>& Fields();
};
