#pragma once
#include <string>

#include "config/record_fields.h"

/// One song of the music list.
/// Fields are the file's columns, in order.
struct MusicConfig {
  int ID = 0;
  std::string NAME;  ///< the music pack that holds it

  static const RecordFields<MusicConfig>& Fields();
};
