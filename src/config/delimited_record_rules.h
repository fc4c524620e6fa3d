#pragma once

/// How a row type's data file is read. Every row type of the game uses the defaults.
struct DelimitedRecordRules {
  char delimiter = '\t';       ///< one delimiter between two columns; no quoting
  int headerLines = 1;         ///< physical lines skipped at the top, whatever they hold
  bool skipComments = true;    ///< a line whose first non-blank characters are "//"
  bool skipBlankLines = true;  ///< an empty line or one of blanks (spaces, tabs) only
};
