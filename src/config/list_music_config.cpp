/*
 * Finds music rows by ID through an index built when a load completes.
 */
#include "config/list_music_config.h"

ListMusicConfig::ListMusicConfig() : GConfigDataTable("ListMusicConfig") {}

ListMusicConfig::ListMusicConfig(std::string tableName) : GConfigDataTable(std::move(tableName)) {}

ListMusicConfig::RecordPtr ListMusicConfig::GetItem(int id) const { return FindRecordByIndex<int>(KEY_FIELD, id); }

// Rebuilding covers the whole list, including rows from earlier appended texts.
void ListMusicConfig::OnDataLoaded() { RebuildIndexField<int>(KEY_FIELD); }
