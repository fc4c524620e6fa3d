/*
 * Turns the TURNS text into one list of track ids per turn.
 */
#include "config/music_levels_data.h"

#include "config/turn_text_parser.h"

void MusicLevelsData::ConverToTurns(const std::string& str) { turns = TurnTextParser::ParseInts(str); }
