#pragma once
#include <string>

#include "config/record_fields.h"

/// The turns and music of one level.
/// Fields are the file's columns, in order.
struct MusicLevelRow {
  int ID_LEVEL = 0;       ///< 1 to 200, unique
  int ID_MUSIC = 0;       ///< an ID of the music list
  std::string TURNS;      ///< the turn sequence
  std::string TURN_TEMP;  ///< not read

  static const RecordFields<MusicLevelRow>& Fields();
};
