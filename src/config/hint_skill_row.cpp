/*
 * Binds the hint file's columns to row members by position, so reordering the Field calls changes
 * which value each member receives.
 */
#include "config/hint_skill_row.h"

const RecordFields<HintSkillRow>& HintSkillRow::Fields() {
  // Built on the first call, then shared.
  static const RecordFields<HintSkillRow> fields = RecordFields<HintSkillRow>("HintSkillRow")
                                                       .Field("ID_LEVEL", &HintSkillRow::ID_LEVEL)
                                                       .Field("TURNS", &HintSkillRow::TURNS)
                                                       .Field("TURN_TEMP", &HintSkillRow::TURN_TEMP);
  return fields;
}
