/*
 * Binds a song row's ID and NAME to the first two columns, in that order.
 */
#include "config/music_config.h"

const RecordFields<MusicConfig>& MusicConfig::Fields() {
  static const RecordFields<MusicConfig> fields =
      RecordFields<MusicConfig>("MusicConfig").Field("ID", &MusicConfig::ID).Field("NAME", &MusicConfig::NAME);
  return fields;
}
