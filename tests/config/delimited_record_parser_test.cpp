/*
 * Fixes how tab-separated text becomes rows: which lines are skipped, how int, bool and string
 * columns are read, and the exact message for a bad line. The tests share TestRow, whose Fields()
 * ties columns to members. Names() takes texts that must parse and ErrorOf() texts that must not.
 * A bad line throws and fails the whole text, so a caller gets either every row or none.
 */
#include "config/delimited_record_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/config_error.h"

namespace {

struct TestRow {
  int ID = 0;
  std::string NAME;
  bool FLAG = false;
  // The order of the Field calls is the order of the columns; the file's header is not consulted,
  // which is why "H" will do as one. The names given here appear in error messages. The list is
  // built once, on first use.
  static const RecordFields<TestRow>& Fields() {
    static const RecordFields<TestRow> fields = RecordFields<TestRow>("TestRow")
                                                    .Field("ID", &TestRow::ID)
                                                    .Field("NAME", &TestRow::NAME)
                                                    .Field("FLAG", &TestRow::FLAG);
    return fields;
  }
};

// A parse error is not caught here, so a text that should have been accepted fails the test with
// the exception.
std::vector<std::string> Names(const std::string& text) {
  std::vector<std::string> out;
  for (const auto& row : DelimitedRecordParser::Parse<TestRow>(text)) out.push_back(row->NAME);
  return out;
}

// Gives an empty text when nothing is thrown. No expected message is empty, so a bad text that is
// accepted by mistake fails the comparison.
std::string ErrorOf(const std::string& text) {
  try {
    DelimitedRecordParser::Parse<TestRow>(text);
  } catch (const ConfigError& e) {
    // Checked here so that each error case also confirms the kind, not just the wording.
    EXPECT_EQ(e.Kind(), EConfigErrorKind::FORMAT);
    return e.what();
  }
  return "";
}

struct LinesCase {
  const char* text;
  std::vector<std::string> names;
  const char* why;
};

TEST(DelimitedRecordParser, SkipsHeaderCommentAndBlankLines) {
  // Blanks matter differently by place: a line made of blanks is skipped, a string column keeps
  // its blanks, and a blank extra column is ignored. A comment is recognised at the start of a
  // line, after any blanks, and not inside a field.
  const LinesCase cases[] = {
      {"ID\tNAME\tFLAG\n1\ta\ttrue\n2\tb\tfalse\n", {"a", "b"}, "header line gives no row"},
      {"1\tnot a row\ttrue\n1\ta\ttrue", {"a"}, "the first line is skipped whatever it holds; no final newline"},
      {"H\n// note\n1\ta\t1\n   //\tindented comment\n2\tb\t0\n", {"a", "b"}, "comments, also after blanks"},
      {"H\n\n1\ta\t1\n \t \n\n2\tb\t0\n\n", {"a", "b"}, "empty lines and lines of blanks anywhere"},
      {"H\r\n1\ta\ttrue\r\n\r\n2\tb\tfalse\r\n", {"a", "b"}, "CRLF line ends leave no '\\r' in the last field"},
      {"H\r1\ta\ttrue\r2\tb\tfalse\r", {"a", "b"}, "lone CR line ends: every row, not one long header"},
      {"H\n1\ta\ttrue\r2\tb\tfalse\r\n", {"a", "b"}, "line ends mixed in one file"},
      {"H\n1\t\"quoted, kept\"\t1\n", {"\"quoted, kept\""}, "quotes are ordinary characters"},
      {"H\n1\t/not a comment\t1\n1\t//in a field\t1\n",
       {"/not a comment", "//in a field"},
       "only a leading // comments"},
      {"H\n1\t\ttrue\n", {""}, "an empty string column is allowed"},
      {"H\n1\t a b \t1\n", {" a b "}, "string columns keep their blanks"},
      {"H\n1\ta\t1\t\t \n", {"a"}, "extra columns that are empty or blank are padding"},
      {"H\n", {}, "header only: no rows"},
  };
  for (const auto& c : cases) EXPECT_EQ(Names(c.text), c.names) << c.why;
}

TEST(DelimitedRecordParser, ReadsIntAndBoolColumns) {
  // Covers both ends of the 32-bit range, an explicit plus sign, blanks around a value, and
  // booleans in any letter case or as 1 and 0. So "+7" reads as 7 and " 42 " as 42.
  auto rows = DelimitedRecordParser::Parse<TestRow>(
      "H\n-1\ta\tTRUE\n+7\tb\tFalse\n 42 \tc\t 1 \n2147483647\td\t0\n-2147483648\te\ttrue\n");
  ASSERT_EQ(rows.size(), 5u);
  std::vector<int> ids;
  std::vector<bool> flags;
  for (const auto& r : rows) {
    ids.push_back(r->ID);
    flags.push_back(r->FLAG);
  }
  // 2147483648 does not fit in an int, so the smallest value is written as a difference.
  EXPECT_EQ(ids, (std::vector<int>{-1, 7, 42, 2147483647, -2147483647 - 1}));
  EXPECT_EQ(flags, (std::vector<bool>{true, false, true, false, true}));
}

TEST(DelimitedRecordParser, BadLinesFailTheWholeTextNamingTheLine) {
  struct ErrorCase {
    const char* text;
    const char* message;
    const char* why;
  };
  const ErrorCase cases[] = {
      {"H\n1\ta\ttrue\n2\tb\n", "line 3: 2 columns, TestRow needs 3", "too few columns"},
      {"H\n1\ta b c\n", "line 2: 2 columns, TestRow needs 3", "spaces do not separate columns"},
      {"H\nx\ta\ttrue\n", "line 2, column ID: \"x\" is not a 32-bit decimal integer", "text in an int column"},
      {"H\n\ta\ttrue\n", "line 2, column ID: \"\" is not a 32-bit decimal integer", "empty int column"},
      {"H\n1.5\ta\ttrue\n", "line 2, column ID: \"1.5\" is not a 32-bit decimal integer", "no decimals"},
      {"H\n2147483648\ta\ttrue\n", "line 2, column ID: \"2147483648\" is not a 32-bit decimal integer", "overflow"},
      {"H\n+-1\ta\ttrue\n", "line 2, column ID: \"+-1\" is not a 32-bit decimal integer", "two signs"},
      {"H\n1\ta\tyes\n", "line 2, column FLAG: \"yes\" is not a boolean (true, false, 1 or 0)", "unknown bool word"},
      {"H\n1\ta\t\n", "line 2, column FLAG: \"\" is not a boolean (true, false, 1 or 0)", "empty bool column"},
      {"H\n1\ta\t1\tnote\n", "line 2: 4 columns, TestRow has 3; extra column 4 holds \"note\" (a stray tab?)",
       "text in an extra column"},
      {"H\n// ok\n\n1\ta\t1\r\nz\ta\t1\r\n", "line 5, column ID: \"z\" is not a 32-bit decimal integer",
       "line numbers count skipped lines"},
      {"H\r1\ta\t1\rz\ta\t1\r", "line 3, column ID: \"z\" is not a 32-bit decimal integer",
       "lone CR ends count as lines"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.text), c.message) << c.why;
}

TEST(DelimitedRecordParser, ErrorTextStaysShortAndPrintable) {
  std::string text = "H\n" + std::string(200, 'x') + "\x01\ta\t1\n";
  // The control character comes first, so it falls within the part of the value that is shown and
  // must appear there in its escaped form.
  std::string message = ErrorOf("H\n\x01" + std::string(100, 'y') + "\ta\t1\n");
  EXPECT_EQ(message.find('\x01'), std::string::npos);
  EXPECT_NE(message.find("\\x01"), std::string::npos);
  EXPECT_LT(message.size(), 120u);
  // A value of over 200 characters must be shortened: quoted in full it would by itself exceed the
  // limit of 120 for the whole message.
  EXPECT_LT(ErrorOf(text).size(), 120u);
}

}  // namespace
