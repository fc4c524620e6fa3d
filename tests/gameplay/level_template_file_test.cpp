/*
 * Sends level JSON through a real file and LevelTemplateFile::Load, then checks both outcomes: a
 * refusal gives a null level and an error text, while an accepted file gives the level, its game
 * mode and a registered song. SetUp parses a fixture into a JSON tree, a case edits that tree, and
 * the Load helper writes the dumped text and loads it. The registry is renewed together with the
 * tree, so songs from one case cannot show up in the next.
 */
#include "gameplay/level_template_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "config/m_cache_data.h"
#include "gameplay/level_controller.h"
#include "platform/core/log_capture.h"
#include "platform/scene/game_object.h"
#include "platform/storage/atomic_file.h"

namespace {

using nlohmann::json;

// A level file made from a fixture, spoilt by each case, in a folder of its own.
class LevelTemplateFileTest : public ::testing::Test {
 public:  // the cases' lambdas spoil the level
  // The process id keeps test processes running at the same time out of each other's folders.
  // Tests within one process reuse the path, which works because TearDown removes it.
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("vornelle-level-file-" + std::to_string(::getpid()));
  json level;
  std::unique_ptr<MCacheData> registry;

  void SetUp() override {
    std::filesystem::create_directories(folder);
    Reset();
  }
  void Reset() {
    registry = std::make_unique<MCacheData>();
    std::string text;
    ASSERT_TRUE(vn::AtomicFile::ReadFile(std::string(VORNELLE_FIXTURES_DIR) + "/levels/one_turn.json", text));
    level = json::parse(text);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
  }
  // Returns a reference into the tree, so an assignment through it edits the level to be dumped.
  // Fetch it again after Reset, which replaces the whole tree.
  json& Fields() { return level["components"][0]["fields"]; }
  LevelTemplateFile::Loaded Load(const std::string& text) {
    const std::string file = (folder / "level.json").string();
    EXPECT_TRUE(vn::AtomicFile::WriteAtomic(file, text));
    vn::LogCapture quiet(false);
    return LevelTemplateFile::Load(file, nullptr, *registry);
  }
};

TEST_F(LevelTemplateFileTest, NumbersOutsideTheirRangeAreRefusedNamingTheFileAndField) {
  struct Case {
    std::function<void(LevelTemplateFileTest&)> spoil;
    // The error must contain this text, while `why` only labels a failed check.
    const char* field;
    const char* why;
  } cases[] = {
      {[](auto& t) { t.level["gameMode"] = 1e35; }, "gameMode", "beyond int: the conversion would be undefined"},
      {[](auto& t) { t.level["gameMode"] = 1.5; }, "gameMode", "not a whole number"},
      {[](auto& t) { t.level["gameMode"] = 3; }, "gameMode", "not a movement mode"},
      {[](auto& t) { t.level["layer"] = -1e35; }, "layer", "an object's layer"},
      {[](auto& t) { t.Fields()["turns"][0]["lineNumber"][0] = 1e35; }, "lineNumber", "inside a turn"},
      {[](auto& t) { t.Fields()["turns"][0]["beatsID"] = {200000}; }, "beatsID", "a track no song has"},
      {[](auto& t) { t.Fields()["linesRotate"] = json::array({{{"lineNumber", 4e9}}}); }, "lineNumber",
       "a spinning line"},
      {[](auto& t) { t.Fields()["numberStep"] = 4294967296.0; }, "numberStep", "an int field of a component"},
      {[](auto& t) { t.Fields()["lineBallsAuto"] = {1, 2.5}; }, "lineBallsAuto", "a list of ints"},
      {[](auto& t) {
         // The ids name just track 1, so the refusal has to come from the track count itself.
         t.level["musicTurns"] = "1";
         t.level["tracks"] = 200000;
       },
       "tracks", "a song of 200000 tracks would take gigabytes"},
      {[](auto& t) { t.level["musicTurns"] = "1,200000"; }, "musicTurns", "the track count comes from the ids"},
  };
  for (const Case& c : cases) {
    // Without a fresh tree the previous case's bad value would still be there, and the error could
    // name that field instead.
    Reset();
    c.spoil(*this);
    LevelTemplateFile::Loaded loaded = Load(level.dump());
    EXPECT_EQ(loaded.level, nullptr) << c.why;
    EXPECT_NE(loaded.error.find("level.json"), std::string::npos) << c.why << ": " << loaded.error;
    EXPECT_NE(loaded.error.find(c.field), std::string::npos) << c.why << ": " << loaded.error;
    // The test below shows that this fixture registers song 901 when it loads, so a null here
    // means the refusal left no half-loaded song behind.
    EXPECT_EQ(registry->GetSong(901), nullptr) << c.why << ": nothing registered";
  }
}

TEST_F(LevelTemplateFileTest, WholeNumbersInRangeStillLoad) {
  level["gameMode"] = 2.0;  // JSON writers may put a point in a whole number
  level["musicTurns"] = "1,2|3";
  // The ids reach only track 3, so the 32 audios expected below must come from this count.
  level["tracks"] = 32;
  // The largest int is still accepted, whereas 4294967296 is refused in the test above.
  Fields()["numberStep"] = 2147483647;
  LevelTemplateFile::Loaded loaded = Load(level.dump());
  ASSERT_NE(loaded.level, nullptr) << loaded.error;
  EXPECT_EQ(loaded.gameMode, EGameMode::WORM_V2);
  EXPECT_EQ(loaded.level->GetComponent<LevelController>()->numberStep, 2147483647);
  ASSERT_NE(registry->GetSong(901), nullptr);
  EXPECT_EQ(registry->GetSong(901)->audios.size(), 32u);
}

TEST_F(LevelTemplateFileTest, UnparsableTextDeepNestingAndFilesThatAreNotRegularAreRefused) {
  for (const char* text : {"{\"name\": ", "{\"gameMode\": 8.9e309}" /* beyond a double: the parser throws */}) {
    LevelTemplateFile::Loaded bad = Load(text);
    EXPECT_EQ(bad.level, nullptr) << text;
    EXPECT_NE(bad.error.find("not valid JSON"), std::string::npos) << bad.error;
  }

  // The brackets balance, so the text is valid JSON and it takes a depth limit to refuse it.
  LevelTemplateFile::Loaded deep = Load("{\"name\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
  EXPECT_EQ(deep.level, nullptr);
  EXPECT_NE(deep.error.find("nested deeper"), std::string::npos) << deep.error;

  // Calls the loader directly because the helper would write a regular file first. Only the
  // presence of an error is checked, not its wording.
  LevelTemplateFile::Loaded folderAsFile = LevelTemplateFile::Load(folder.string(), nullptr, *registry);
  EXPECT_EQ(folderAsFile.level, nullptr);
  EXPECT_FALSE(folderAsFile.error.empty());
}

}  // namespace
