/*
 * Checks the parsers that turn a cell such as "1,2|3" into a list of turns, for whole track
 * numbers and for pauses in fractions of a second's notation.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "config/hint_skill_data.h"
#include "config/music_levels_data.h"

namespace {

using IntTurns = std::vector<std::vector<int32_t>>;

TEST(MusicLevelsDataTest, ParsesTurnsInWrittenOrder) {
  struct Case {
    const char* text;
    IntTurns turns;
    const char* why;
  };
  const Case cases[] = {
      {"7", {{7}}, "one number is one turn"},
      {"1,2|3", {{1, 2}, {3}}, "turns by '|', numbers by ','"},
      {"1,2|3|3,4,5", {{1, 2}, {3}, {3, 4, 5}}, "a track may sound in several turns"},
      {"-2147483648,2147483647", {{-2147483648, 2147483647}}, "the full 32-bit range"},
  };
  for (const Case& c : cases) {
    MusicLevelsData data;
    data.ConverToTurns(c.text);
    EXPECT_EQ(data.turns, c.turns) << c.why;
  }
}

TEST(MusicLevelsDataTest, MalformedPiecesAreFormatErrorsAndKeepTheOldTurns) {
  // Empty pieces are errors at the start, in the middle and at the end, and so is an empty cell.
  // 2147483648 is one more than a 32-bit integer can hold.
  const char* bad[] = {"1|", "|1", "1,,2", "", "1.5", "2147483648", "1x", "1|a"};
  for (const char* text : bad) {
    MusicLevelsData data;
    // A value no input here would produce, so it survives only if the parser replaces the list
    // after the whole text has been accepted.
    data.turns = {{9}};
    EXPECT_THROW(data.ConverToTurns(text), std::invalid_argument) << text;
    EXPECT_EQ(data.turns, IntTurns{{9}}) << "a failed parse must not leave half a list: " << text;
  }
}

TEST(HintSkillDataTest, ParsesPausesAndRejectsNonNumbers) {
  HintSkillData data;
  data.ConverToTurns("0.5|1.25,9");
  // These fractions are exact in binary, so comparing them for equality is sound.
  EXPECT_EQ(data.turns, (std::vector<std::vector<float>>{{0.5f}, {1.25f, 9.0f}}));
  // Common float parsers accept "nan" and "inf", so they need rejecting on purpose. "0,5x" splits
  // into 0 and 5x and fails on the second piece.
  for (const char* text : {"0.5|", "1,2,", "nan", "inf", "0,5x"}) {
    EXPECT_THROW(data.ConverToTurns(text), std::invalid_argument) << text;
  }
}

}  // namespace
