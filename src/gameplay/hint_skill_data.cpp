/*
 * Parses a turn string into turns, replacing the earlier contents.
 */
#include "gameplay/hint_skill_data.h"

#include "gameplay/turn_text_parser.h"

void HintSkillData::ConverToTurns(const std::string& str) { turns = TurnTextParser::ParseFloats(str); }
