#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "config/config_error.h"
#include "config/config_text_loader.h"
#include "config/delimited_record_parser.h"
#include "config/i_config_asset_bundle.h"
#include "config/i_config_data_table.h"
#include "platform/core/log.h"

/// A table of rows of one type read from delimited text, with look-ups by indexed fields.
/// Rows are shared: the table's list, its indices and whoever keeps a row hold the same object, so a
/// change made to a row is seen by all of them. Main thread only.
template <class TDataRecord>
class GConfigDataTable : public IConfigDataTable {
 public:
  using RecordPtr = std::shared_ptr<TDataRecord>;
  using RecordList = std::vector<RecordPtr>;

  class IndexFieldBase {
   public:
    virtual ~IndexFieldBase() = default;
    const std::type_info* keyType = nullptr;  // the TIndex this index is over
  };

  /// Value of the indexed field -> its rows in file order (one or more).
  template <class TIndex>
  class IndexField : public IndexFieldBase {
   public:
    IndexField() { this->keyType = &typeid(TIndex); }
    std::unordered_map<TIndex, RecordList> entries;
  };

  /// Named after the row type; each concrete table passes its own class name instead.
  GConfigDataTable() : name_(DefaultName()) {}
  explicit GConfigDataTable(std::string tableName) : name_(std::move(tableName)) {}
  ~GConfigDataTable() override = default;

  // --- IConfigDataTable
  std::string GetName() const override { return name_; }

  void BeginLoadAppend() override { isAppendLoading_ = true; }

  void EndLoadAppend() override {
    if (!isAppendLoading_) return;
    isLoaded_ = true;
    OnDataLoaded();
    isAppendLoading_ = false;
  }

  void LoadFromString(std::string_view content) override {
    if (content.empty()) throw ConfigError(EConfigErrorKind::ARGUMENT, "Content is null or empty");
    // Parse before touching the table: a text that fails leaves the rows loaded earlier in place.
    RecordList parsed = DelimitedRecordParser::Parse<TDataRecord>(content);
    if (!isAppendLoading_ && isLoaded_) Clear();
    records_.reserve(records_.size() + parsed.size());
    for (auto& row : parsed) records_.push_back(std::move(row));
    if (!isAppendLoading_) {
      isLoaded_ = true;
      OnDataLoaded();
    }
  }

  void LoadFromAsset(const std::string* asset) override {
    if (asset == nullptr) throw ConfigError(EConfigErrorKind::ARGUMENT_NULL, "Asset data is invalid");
    LoadFromString(*asset);
  }

  void LoadFromAssetPath(const std::string& assetPath) override {
    if (assetPath.empty()) throw ConfigError(EConfigErrorKind::ARGUMENT, "Asset path is null or empty");
    ConfigTextLoader::Text text = ConfigTextLoader::Load(assetPath);
    LoadFromAsset(text.get());
  }

  void LoadFromAssetBundle(const IConfigAssetBundle* bundle, const std::string& bundleName) override {
    if (bundle == nullptr) throw ConfigError(EConfigErrorKind::ARGUMENT_NULL, "Asset bundle is null or empty");
    std::optional<std::string> text = bundle->LoadText(bundleName);
    LoadFromAsset(text ? &*text : nullptr);
  }

  /// Drops the rows and the indices: a cleared table answers no look-up until it is loaded again.
  void Clear() override {
    records_.clear();
    indices_.reset();
    isLoaded_ = false;
  }

  // --- state
  const RecordList& records() const { return records_; }
  void SetRecords(RecordList rows) { records_ = std::move(rows); }
  const std::string& name() const { return name_; }
  bool isLoaded() const { return isLoaded_; }
  bool isAppendLoading() const { return isAppendLoading_; }
  bool isEmpty() const { return records_.empty(); }
  int count() const { return static_cast<int>(records_.size()); }

  typename RecordList::const_iterator begin() const { return records_.begin(); }
  typename RecordList::const_iterator end() const { return records_.end(); }

  // --- indices
  /// Builds or replaces the index named after the field. An empty table gets no index (logged).
  template <class TIndex>
  void RebuildIndexField(const std::string& fieldName) {
    if (isEmpty()) {
      vn::Log::Error("EMPTY RebuildIndexField " + fieldName + "-" + name_);
      return;
    }
    const auto* column = TDataRecord::Fields().Find(fieldName);
    if (column == nullptr) throw ConfigError(EConfigErrorKind::ARGUMENT, "Field [" + fieldName + "] not found");
    auto* member = std::get_if<TIndex TDataRecord::*>(&column->member);
    if (member == nullptr)
      throw ConfigError(EConfigErrorKind::INVALID_OPERATION,
                        "Field [" + fieldName + "] is not of the index's key type");
    if (!indices_) indices_.emplace();
    auto index = std::make_unique<IndexField<TIndex>>();
    index->entries.reserve(records_.size());
    for (const auto& row : records_) index->entries[(*row).*(*member)].push_back(row);
    (*indices_)[fieldName] = std::move(index);
  }

  bool IsFieldIndexed(std::string_view fieldName) const {
    return indices_ && indices_->find(fieldName) != indices_->end();
  }

  /// The first row (file order) whose field equals `value`; null when none. A missing index is logged,
  /// not raised.
  template <class TIndex>
  RecordPtr FindRecordByIndex(std::string_view indexName, const TIndex& value) const {
    const IndexFieldBase* index = FindIndex(indexName);
    if (index == nullptr) {
      vn::Log::Error(indexName.empty() ? std::string("Index not found null")
                                       : "Index not found: " + std::string(indexName));
      return nullptr;
    }
    if (*index->keyType != typeid(TIndex))
      throw ConfigError(EConfigErrorKind::INVALID_OPERATION, "Index type and search key mismatch");
    return FindRecordByIndex(static_cast<const IndexField<TIndex>&>(*index), value);
  }

  /// Every row whose field equals `value`, first read first; empty when none. A missing index raises.
  template <class TIndex>
  RecordList FindRecordsByIndex(std::string_view indexName, const TIndex& value) const {
    const IndexFieldBase* index = FindIndex(indexName);
    if (index == nullptr)
      throw ConfigError(EConfigErrorKind::INVALID_OPERATION, indexName.empty()
                                                                 ? std::string("Index not found 2.")
                                                                 : "Index not found 2" + std::string(indexName));
    if (*index->keyType != typeid(TIndex))
      throw ConfigError(EConfigErrorKind::INVALID_OPERATION, "Index type mismatch");
    return FindRecordsByIndex(static_cast<const IndexField<TIndex>&>(*index), value);
  }

  template <class TIndex>
  RecordPtr FindRecordByIndex(const IndexField<TIndex>& indexField, const TIndex& value) const {
    auto it = indexField.entries.find(value);
    return it == indexField.entries.end() ? nullptr : it->second.front();
  }

  /// A copy of the entry's rows, so callers cannot change the index through it.
  template <class TIndex>
  RecordList FindRecordsByIndex(const IndexField<TIndex>& indexField, const TIndex& value) const {
    auto it = indexField.entries.find(value);
    return it == indexField.entries.end() ? RecordList{} : it->second;
  }

 protected:
  /// Runs once per completed load (single or append); concrete tables build their key index here.
  virtual void OnDataLoaded() {}

 private:
  const IndexFieldBase* FindIndex(std::string_view indexName) const {
    if (!indices_) return nullptr;
    auto it = indices_->find(indexName);
    return it == indices_->end() ? nullptr : it->second.get();
  }

  static std::string DefaultName() {
    const char* mangled = typeid(GConfigDataTable).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
  }

  RecordList records_;
  std::optional<std::map<std::string, std::unique_ptr<IndexFieldBase>, std::less<>>> indices_;
  std::string name_;
  bool isLoaded_ = false;
  bool isAppendLoading_ = false;
};
