#include "config/music_levels_config.h"

MusicLevelsConfig::MusicLevelsConfig() : GConfigDataTable("MusicLevelsConfig") {}

MusicLevelsConfig::MusicLevelsConfig(std::string tableName) : GConfigDataTable(std::move(tableName)) {}

MusicLevelsConfig::RecordPtr MusicLevelsConfig::GetItem(int id) const { return FindRecordByIndex<int>(KEY_FIELD, id); }

void MusicLevelsConfig::OnDataLoaded() { RebuildIndexField<int>(KEY_FIELD); }
