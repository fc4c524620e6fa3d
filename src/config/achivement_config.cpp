/*
 * Indexes the achievement rows by their integer key column once loading has finished, and answers
 * lookups by id through that index.
 */
#include "config/achivement_config.h"

AchivementConfig::AchivementConfig() : GConfigDataTable("AchivementConfig") {}

AchivementConfig::AchivementConfig(std::string tableName) : GConfigDataTable(std::move(tableName)) {}

AchivementConfig::RecordPtr AchivementConfig::GetItem(int id) const { return FindRecordByIndex<int>(KEY_FIELD, id); }

void AchivementConfig::OnDataLoaded() { RebuildIndexField<int>(KEY_FIELD); }
