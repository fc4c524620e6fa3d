#include "config/hint_skill_config.h"

HintSkillConfig::HintSkillConfig() : GConfigDataTable("HintSkillConfig") {}

HintSkillConfig::HintSkillConfig(std::string tableName) : GConfigDataTable(std::move(tableName)) {}

HintSkillConfig::RecordPtr HintSkillConfig::GetItem(int id) const { return FindRecordByIndex<int>(KEY_FIELD, id); }

void HintSkillConfig::OnDataLoaded() { RebuildIndexField<int>(KEY_FIELD); }
