/*
 * Indexes hint rows by level id once a load completes, and converts their pause text into
 * per-level data on request.
 */
#include "config/hint_skill_config.h"

#include <stdexcept>

HintSkillConfig::HintSkillConfig() : GConfigDataTable("HintSkillConfig") {}

HintSkillConfig::HintSkillConfig(std::string tableName) : GConfigDataTable(std::move(tableName)) {}

HintSkillConfig::RecordPtr HintSkillConfig::GetItem(int id) const { return FindRecordByIndex<int>(KEY_FIELD, id); }

void HintSkillConfig::FileHintsByLevel(std::map<int32_t, HintSkillData>& into) const {
  for (const auto& row : GetAllItem()) {
    HintSkillData data;
    data.id = row->ID_LEVEL;
    // Parsing comes before filing, so a row whose text fails adds nothing to the map.
    data.ConverToTurns(row->TURNS);
    // On a repeated level, emplace keeps the earlier entry and its second is false.
    if (!into.emplace(data.id, std::move(data)).second)
      throw std::invalid_argument("level " + std::to_string(row->ID_LEVEL) +
                                  " comes twice in the hint table; level ids must be unique");
  }
}

void HintSkillConfig::OnDataLoaded() { RebuildIndexField<int>(KEY_FIELD); }
