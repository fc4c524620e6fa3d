/*
 * Turns pause text into per-turn lists, assigned only after parsing succeeds.
 */
#include "config/hint_skill_data.h"

#include "config/turn_text_parser.h"

void HintSkillData::ConverToTurns(const std::string& str) { turns = TurnTextParser::ParseFloats(str); }
