#pragma once
#include <string>

#include "config/record_fields.h"

/// The hint pauses of one level.
/// Fields are the file's columns, in order.
struct HintSkillRow {
  int ID_LEVEL = 0;       ///< unique
  std::string TURNS;      ///< per-turn pause lists in seconds
  std::string TURN_TEMP;  ///< not read

  static const RecordFields<HintSkillRow>& Fields();
};
