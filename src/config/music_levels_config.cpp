/*
 * Indexes the level rows by ID_LEVEL when they load, and turns their text into MusicLevelsData.
 */
#include "config/music_levels_config.h"

#include <stdexcept>

MusicLevelsConfig::MusicLevelsConfig() : GConfigDataTable("MusicLevelsConfig") {}

MusicLevelsConfig::MusicLevelsConfig(std::string tableName) : GConfigDataTable(std::move(tableName)) {}

MusicLevelsConfig::RecordPtr MusicLevelsConfig::GetItem(int id) const { return FindRecordByIndex<int>(KEY_FIELD, id); }

void MusicLevelsConfig::FileTurnsByLevel(std::map<int32_t, MusicLevelsData>& into) const {
  for (const auto& row : GetAllItem()) {
    MusicLevelsData data;
    data.id = row->ID_LEVEL;
    data.idMusic = row->ID_MUSIC;
    data.ConverToTurns(row->TURNS);
    // Checked after parsing, so a repeated level with bad TURNS reports the parse error. Without
    // this check, emplace would silently drop the second row.
    if (into.count(data.id) != 0)
      throw std::invalid_argument("level " + std::to_string(data.id) +
                                  " comes twice in the music-levels table; level ids must be unique");
    into.emplace(data.id, std::move(data));
  }
}

// GetItem searches this index, so it is rebuilt with each load.
void MusicLevelsConfig::OnDataLoaded() { RebuildIndexField<int>(KEY_FIELD); }
