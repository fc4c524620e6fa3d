#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/delimited_record_rules.h"

/// The columns of a row type, in file order: the parser fills them by position and indices find them
/// by name. A row type defines `static const RecordFields<Row>& Fields();`.
template <class Row>
class RecordFields {
 public:
  using Member = std::variant<int Row::*, bool Row::*, std::string Row::*>;
  struct Column {
    std::string name;
    Member member;
  };

  explicit RecordFields(std::string rowName, DelimitedRecordRules readingRules = {})
      : rowName_(std::move(rowName)), rules_(readingRules) {}

  RecordFields& Field(std::string fieldName, int Row::*member) { return Add(std::move(fieldName), member); }
  RecordFields& Field(std::string fieldName, bool Row::*member) { return Add(std::move(fieldName), member); }
  RecordFields& Field(std::string fieldName, std::string Row::*member) { return Add(std::move(fieldName), member); }

  const std::string& rowName() const { return rowName_; }
  const DelimitedRecordRules& rules() const { return rules_; }
  const std::vector<Column>& columns() const { return columns_; }

  /// Null when the row type has no field of that name.
  const Column* Find(std::string_view fieldName) const {
    for (const auto& c : columns_)
      if (c.name == fieldName) return &c;
    return nullptr;
  }

 private:
  RecordFields& Add(std::string fieldName, Member member) {
    columns_.push_back(Column{std::move(fieldName), member});
    return *this;
  }

  std::string rowName_;
  DelimitedRecordRules rules_;
  std::vector<Column> columns_;
};
