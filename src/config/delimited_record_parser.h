#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_error.h"
#include "config/delimited_record_rules.h"
#include "config/record_fields.h"

/// Turns the lines of a delimited text into typed rows, one row per record line, fields in declaration order.
///
/// - The first `headerLines` lines are skipped; so are comment lines and blank lines anywhere.
/// - Lines may end in "\n", "\r\n" or a lone "\r".
/// - int columns: optional blanks, an optional sign, decimal digits that fit in 32 bits.
/// - bool columns: "true" or "false" in any letter case, or "1" or "0"; blanks around are ignored.
/// - string columns: the text between the delimiters as it stands (quotes included).
/// - A line with fewer columns than the row type fails. Extra columns are accepted only when empty or blank
///   (spreadsheet padding); text in an extra column fails, as it usually means a stray delimiter.
/// Any failure raises a FORMAT ConfigError naming the line; a text either yields all its rows or none.
class DelimitedRecordParser {
 public:
  DelimitedRecordParser(std::string_view text, const DelimitedRecordRules& rules);

  /// Moves to the next record line, skipping header, comment and blank lines. False at the end.
  bool Next();
  /// 1-based physical line number of the current record line.
  int lineNumber() const { return lineNumber_; }
  const std::vector<std::string_view>& fields() const { return fields_; }

  template <class Row>
  static std::vector<std::shared_ptr<Row>> Parse(std::string_view text) {
    return Parse<Row>(text, Row::Fields());
  }

  template <class Row>
  static std::vector<std::shared_ptr<Row>> Parse(std::string_view text, const RecordFields<Row>& layout) {
    std::vector<std::shared_ptr<Row>> rows;
    DelimitedRecordParser reader(text, layout.rules());
    const auto& columns = layout.columns();
    while (reader.Next()) {
      const auto& values = reader.fields();
      CheckColumnCount(values, columns.size(), reader.lineNumber(), layout.rowName());
      auto row = std::make_shared<Row>();
      for (size_t i = 0; i < columns.size(); ++i) {
        const auto& column = columns[i];
        std::string_view value = values[i];
        if (auto* intMember = std::get_if<int Row::*>(&column.member))
          (*row).*(*intMember) = ToInt(value, reader.lineNumber(), column.name);
        else if (auto* boolMember = std::get_if<bool Row::*>(&column.member))
          (*row).*(*boolMember) = ToBool(value, reader.lineNumber(), column.name);
        else
          (*row).*std::get<std::string Row::*>(column.member) = std::string(value);
      }
      rows.push_back(std::move(row));
    }
    return rows;
  }

  /// False when `text` is not an int column value as described above.
  static bool TryParseInt(std::string_view text, int& out);
  static bool TryParseBool(std::string_view text, bool& out);

  static int ToInt(std::string_view value, int lineNumber, const std::string& columnName);
  static bool ToBool(std::string_view value, int lineNumber, const std::string& columnName);
  static void CheckColumnCount(const std::vector<std::string_view>& values, size_t needed, int lineNumber,
                               const std::string& rowName);

 private:
  std::string_view rest_;
  DelimitedRecordRules rules_;
  std::vector<std::string_view> fields_;
  int lineNumber_ = 0;
  bool atEnd_ = false;
};
