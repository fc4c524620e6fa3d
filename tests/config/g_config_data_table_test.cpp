/*
 * Feeds short tab-separated texts to a config table and checks the rows and key lookups that come
 * out. A small row type declares its columns, and a table subclass builds an index over ID in the
 * hook that the table calls after a load, so the ID lookups rely on that hook having run. Single
 * lookups and list lookups share the index but answer a missing one differently: one logs and
 * gives null, the other raises. The remaining tests cover append loading, clearing, failed loads
 * and rejected input.
 */
#include "config/g_config_data_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config_test_support.h"
#include "platform/core/log_capture.h"

namespace {

struct KeyRow {
  int ID = 0;
  std::string NAME;
  // Registration order matters: several tests load texts whose header is just "H" while their rows
  // hold two cells, so the first cell fills ID and the second NAME whatever the header says.
  static const RecordFields<KeyRow>& Fields() {
    static const RecordFields<KeyRow> fields =
        RecordFields<KeyRow>("KeyRow").Field("ID", &KeyRow::ID).Field("NAME", &KeyRow::NAME);
    return fields;
  }
};

// A table that builds its key index like the game's tables, and counts the index builds.
class KeyTable : public GConfigDataTable<KeyRow> {
 public:
  KeyTable() : GConfigDataTable("KeyTable") {}
  // Tells one index build for a whole append batch from one build for each text.
  int loadedCalls = 0;

 protected:
  void OnDataLoaded() override {
    ++loadedCalls;
    RebuildIndexField<int>("ID");
  }
};

std::vector<std::string> Names(const std::vector<std::shared_ptr<KeyRow>>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(r->NAME);
  return out;
}

// Turns a raised exception into its message so tests can compare texts in one line. If nothing is
// raised, the fallback text matches none of the expected messages and the comparison fails.
std::string RaisedBy(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(nothing raised)";
}

// ID 1 stands in the first and third row with ID 2 between them, so a list lookup has to gather
// rows that are not neighbours and still keep their order.
const char* kDuplicates = "ID\tNAME\n1\tfirst\n2\tother\n1\tsecond\n";

TEST(GConfigDataTable, DuplicateKeysSingleLookupGivesFirstManyLookupGivesAllInFileOrder) {
  KeyTable table;
  table.LoadFromString(kDuplicates);
  EXPECT_EQ(table.FindRecordByIndex<int>("ID", 1)->NAME, "first");
  EXPECT_EQ(Names(table.FindRecordsByIndex<int>("ID", 1)), (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(table.FindRecordByIndex<int>("ID", 9), nullptr);
  EXPECT_TRUE(table.FindRecordsByIndex<int>("ID", 9).empty());

  // A key present once: every call gives its own list, so a caller changing it changes nothing else.
  auto once = table.FindRecordsByIndex<int>("ID", 2);
  // Stops here if the list has another size, since the clear below proves something only for a
  // list that held the row.
  ASSERT_EQ(once.size(), 1u);
  once.clear();
  EXPECT_EQ(table.FindRecordsByIndex<int>("ID", 2).size(), 1u);
}

TEST(GConfigDataTable, MissingIndexLogsForSingleLookupAndRaisesForManyLookup) {
  KeyTable table;
  table.LoadFromString(kDuplicates);
  {
    vn::LogCapture log;
    EXPECT_EQ(table.FindRecordByIndex<int>("NAME", 1), nullptr);
    EXPECT_EQ(table.FindRecordByIndex<int>("", 1), nullptr);
    // Must hold before the lines are read by position below.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "Index not found: NAME");
    EXPECT_EQ(log.Lines()[1].text, "Index not found null");
    EXPECT_EQ(log.Lines()[0].level, vn::LogLevel::Error);
  }
  // Messages are compared whole, so the 2 in the list lookup's text is part of what callers get
  // and sets it apart from the logged text of the single lookup.
  EXPECT_EQ(RaisedBy([&] { table.FindRecordsByIndex<int>("NAME", 1); }), "Index not found 2NAME");
  EXPECT_EQ(RaisedBy([&] { table.FindRecordsByIndex<int>("", 1); }), "Index not found 2.");
  // The ID index holds int keys. Searching it with the string "1" is a type error and raises in
  // both lookups, even though the single lookup only logs when the index is absent.
  EXPECT_EQ(RaisedBy([&] { table.FindRecordByIndex<std::string>("ID", "1"); }), "Index type and search key mismatch");
  EXPECT_EQ(RaisedBy([&] { table.FindRecordsByIndex<std::string>("ID", "1"); }), "Index type mismatch");
}

TEST(GConfigDataTable, IndexOverStringFieldAndUnknownField) {
  KeyTable table;
  table.LoadFromString(kDuplicates);
  // The load hook builds only the ID index, so a second index is added by hand over rows that are
  // already loaded.
  table.RebuildIndexField<std::string>("NAME");
  EXPECT_TRUE(table.IsFieldIndexed("NAME"));
  EXPECT_EQ(table.FindRecordByIndex<std::string>("NAME", "second")->ID, 1);
  EXPECT_EQ(RaisedBy([&] { table.RebuildIndexField<int>("PRICE"); }), "Field [PRICE] not found");
  // The failed rebuild must not leave an entry behind for the unknown field.
  EXPECT_FALSE(table.IsFieldIndexed("PRICE"));
}

TEST(GConfigDataTable, PlainReloadReplacesRowsAppendKeepsBothAndIndexesOnce) {
  KeyTable table;
  table.LoadFromString("H\n1\ta\n");
  table.LoadFromString("H\n2\tb\n");
  EXPECT_EQ(Names(table.records()), (std::vector<std::string>{"b"}));
  EXPECT_EQ(table.FindRecordByIndex<int>("ID", 1), nullptr) << "the old rows leave the index too";
  // Without append mode each load finishes on its own, so two loads run the hook twice.
  EXPECT_EQ(table.loadedCalls, 2);

  KeyTable appended;
  // Between begin and end the texts only pile up rows: the table does not count as loaded and no
  // index is built until EndLoadAppend runs the hook once over both rows.
  appended.BeginLoadAppend();
  appended.LoadFromString("H\n1\ta\n");
  appended.LoadFromString("H\n2\tb\n");
  EXPECT_FALSE(appended.isLoaded());
  EXPECT_EQ(appended.loadedCalls, 0);
  appended.EndLoadAppend();
  EXPECT_TRUE(appended.isLoaded());
  EXPECT_FALSE(appended.isAppendLoading());
  EXPECT_EQ(appended.loadedCalls, 1);
  EXPECT_EQ(Names(appended.records()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(appended.FindRecordByIndex<int>("ID", 1)->NAME, "a");

  appended.EndLoadAppend();  // without BeginLoadAppend: nothing happens
  EXPECT_EQ(appended.loadedCalls, 1);
}

TEST(GConfigDataTable, ClearEmptiesRowsAndLookups) {
  KeyTable table;
  table.LoadFromString(kDuplicates);
  // Holds its own reference to the row, which has to outlive the table's.
  auto kept = table.FindRecordByIndex<int>("ID", 2);
  table.Clear();
  EXPECT_EQ(table.count(), 0);
  EXPECT_TRUE(table.isEmpty());
  EXPECT_FALSE(table.isLoaded());
  vn::LogCapture log;
  EXPECT_EQ(table.FindRecordByIndex<int>("ID", 2), nullptr) << "a cleared table finds no rows";
  EXPECT_EQ(kept->NAME, "other") << "rows someone kept stay alive";
}

TEST(GConfigDataTable, FailedLoadAddsNothingAndKeepsEarlierRows) {
  KeyTable table;
  table.LoadFromString("H\n1\ta\n");
  EXPECT_EQ(RaisedBy([&] { table.LoadFromString("H\n2\tb\nx\tc\n"); }),
            "line 3, column ID: \"x\" is not a 32-bit decimal integer");
  EXPECT_EQ(Names(table.records()), (std::vector<std::string>{"a"}));
  EXPECT_TRUE(table.isLoaded());
  EXPECT_EQ(table.FindRecordByIndex<int>("ID", 1)->NAME, "a");
}

TEST(GConfigDataTable, HeaderOnlyTextLoadsEmptyAndLogsTheIndexItCannotBuild) {
  KeyTable table;
  vn::LogCapture log;
  // A table without rows still counts as loaded. The hook runs but leaves no ID index, so the
  // lookup below logs a missing index instead of simply finding no key.
  table.LoadFromString("ID\tNAME\n");
  EXPECT_TRUE(table.isLoaded());
  EXPECT_TRUE(table.isEmpty());
  EXPECT_TRUE(log.Contains("EMPTY RebuildIndexField ID-KeyTable"));
  EXPECT_EQ(table.FindRecordByIndex<int>("ID", 1), nullptr);
  EXPECT_TRUE(log.Contains("Index not found: ID"));
}

TEST(GConfigDataTable, LoadEntryPointsRejectMissingInputWithTheirTexts) {
  KeyTable table;
  configtest::ScopedTexts texts;
  texts.Set("Datas/good", "H\n5\tfive\n");
  struct Case {
    std::function<void()> call;
    const char* message;
    EConfigErrorKind kind;
  };
  const Case cases[] = {
      {[&] { table.LoadFromString(""); }, "Content is null or empty", EConfigErrorKind::ARGUMENT},
      {[&] { table.LoadFromAsset(nullptr); }, "Asset data is invalid", EConfigErrorKind::ARGUMENT_NULL},
      {[&] { table.LoadFromAssetPath(""); }, "Asset path is null or empty", EConfigErrorKind::ARGUMENT},
      {[&] { table.LoadFromAssetPath("Datas/missing"); }, "Asset data is invalid", EConfigErrorKind::ARGUMENT_NULL},
      {[&] { table.LoadFromAssetBundle(nullptr, "x"); }, "Asset bundle is null or empty",
       EConfigErrorKind::ARGUMENT_NULL},
  };
  // The message and the error kind are both checked, since ARGUMENT and ARGUMENT_NULL are told
  // apart only by kind. A call that raises nothing is reported and the loop goes on to the next
  // case.
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "nothing raised, expected " << c.message;
    } catch (const ConfigError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
      EXPECT_EQ(e.Kind(), c.kind) << c.message;
    }
  }
  // The same table has been through all the failures above and must still load normally.
  table.LoadFromAssetPath("Datas/good");
  EXPECT_EQ(table.FindRecordByIndex<int>("ID", 5)->NAME, "five");
}

TEST(GConfigDataTable, DefaultNameComesFromTheRowType) {
  GConfigDataTable<KeyRow> plain;
  // Only the row type's name has to appear in the default; the rest of its wording is left open.
  EXPECT_NE(plain.GetName().find("KeyRow"), std::string::npos);
  EXPECT_EQ(KeyTable().GetName(), "KeyTable");
}

}  // namespace
