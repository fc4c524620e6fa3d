#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "config/g_config_data_table.h"
#include "config/hint_skill_row.h"
#include "config/hint_skill_data.h"

/// Hint turns, from "Datas/hint_skill". Key: ID_LEVEL.
class HintSkillConfig : public GConfigDataTable<HintSkillRow> {
 public:
  static constexpr const char* KEY_FIELD = "ID_LEVEL";

  HintSkillConfig();
  explicit HintSkillConfig(std::string tableName);

  /// The first row with that ID_LEVEL, or null (logged when the table has no index, e.g. after a failed load).
  RecordPtr GetItem(int id) const;
  /// The table's own row list, in file order.
  const RecordList& GetAllItem() const { return records(); }

  /// Files each row's parsed pauses under its level id, in file order. Throws std::invalid_argument at the
  /// first row whose TURNS do not parse or whose level is filed already; the rows before it stay filed.
  void FileHintsByLevel(std::map<int32_t, HintSkillData>& into) const;

 protected:
  void OnDataLoaded() override;
};
