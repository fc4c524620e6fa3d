#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "levels/song_catalog.h"

namespace levels {

/// The levels as the game holds them under a data folder: the templates of "Prefabs/Levels" and
/// "Prefabs/Levels Hint" by their own id, the music-levels and hint rows and the music list as the game's
/// config tables read them, and the songs' track counts.
class GameLevelData {
 public:
  struct MusicRow {
    int32_t idMusic = 0;
    std::string turns;
  };

  /// `data` is the data folder (holding Resources/). False with `error` when it cannot be read at all;
  /// per-file faults are kept in `problems` for the check to report.
  bool Load(const std::string& data, std::string* error);

  std::string resources;                       ///< data/Resources
  std::map<int32_t, std::string> levelFiles;   ///< template file by level id
  std::map<int32_t, std::string> hintFiles;
  std::map<int32_t, MusicRow> musicRows;
  std::map<int32_t, std::string> hintRows;
  std::set<int32_t> musicList;                 ///< ids of the music list
  SongCatalog songs;
  std::vector<std::string> problems;           ///< faults of the data as a whole (ids twice, unreadable files)

  static std::string LevelsFolder() { return "Prefabs/Levels"; }
  static std::string HintsFolder() { return "Prefabs/Levels Hint"; }
  static std::string BeatsFolder() { return "Prefabs/Players/PlayerBalls"; }
  /// The JSON of a file; discarded JSON when it cannot be read or parsed.
  static nlohmann::json ReadJson(const std::string& file);
};

}  // namespace levels
