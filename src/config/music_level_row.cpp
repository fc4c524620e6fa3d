/*
 * Binds the four columns of a level's music row by position. TURN_TEMP stays listed although
 * nothing reads it, so that the row matches the columns of the file.
 */
#include "config/music_level_row.h"

const RecordFields<MusicLevelRow>& MusicLevelRow::Fields() {
  static const RecordFields<MusicLevelRow> fields = RecordFields<MusicLevelRow>("MusicLevelRow")
                                                        .Field("ID_LEVEL", &MusicLevelRow::ID_LEVEL)
                                                        .Field("ID_MUSIC", &MusicLevelRow::ID_MUSIC)
                                                        .Field("TURNS", &MusicLevelRow::TURNS)
                                                        .Field("TURN_TEMP", &MusicLevelRow::TURN_TEMP);
  return fields;
}
