/*
 * Checks how MCache loads its tables, templates, pictures and sounds, using real files and a real
 * scene. A test prepares a resource folder, creates the cache component, and steps frames where it
 * needs what loads later. Except for the packaged-resources test, the folder is a temporary one
 * that starts with just the data tables, so expected counts come from the files the test wrote.
 * The resource store, the config manager and the localization manager are shared by the whole
 * process, so the scene is cleared and the store's root is put back around each test.
 */
#include "config/m_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "audio/e_id_sound_effect.h"
#include "config/av_config_manager.h"
#include "config/config_variables.h"
#include "config/game_object_utils.h"
#include "config/localizations_data_manager.h"
#include "gameplay/ball_base.h"
#include "gameplay/level_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log_capture.h"
#include "platform/render/texture.h"
#include "platform/resources/resource_store.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Read or copied from by the tests; what they write goes under the fixture's root instead.
const fs::path PACKAGED = fs::path(VORNELLE_SOURCE_DIR) / "data" / "Resources";

// The smallest prefab the cache can file: one object whose LevelController carries the id. The
// name is separate from the id so that a test can tell which of two files with the same id was
// kept.
std::string LevelPrefab(const std::string& name, int id) {
  return R"({"name":")" + name + R"(","components":[{"type":"LevelController","fields":{"id":)" + std::to_string(id) +
         "}}]}";
}
// The id in the field decides the cache entry, not the file name, so Ball_2 can be made to compete
// for entry 3.
std::string BeatPrefab(const std::string& name, int id) {
  return R"({"name":")" + name + R"(","components":[{"type":"BallController","fields":{"id":)" + std::to_string(id) +
         "}}]}";
}

// Lines other than the config manager's own notice that it starts loading.
std::vector<std::string> Complaints(const vn::LogCapture& log) {
  std::vector<std::string> out;
  for (const auto& line : log.Lines())
    if (line.level >= vn::LogLevel::Warning && line.text != "log data config") out.push_back(line.text);
  return out;
}

// The resource store pointed at a folder of the test's own: the packaged data tables plus whatever a test
// writes. The store's root is put back afterwards.
class MCacheTest : public vntest::EngineTest {
 protected:
  // The process id keeps test processes that run side by side out of each other's folders.
  fs::path root = fs::temp_directory_path() / ("vornelle_cache_test_" + std::to_string(::getpid()));
  std::string previousRoot;

  void SetUp() override {
    // Has to be read before Reset, which points the store at the test's folder.
    previousRoot = vn::ResourceStore::Instance().Root();
    Reset();
  }
  void TearDown() override {
    // The scene goes first, so that no cache is still alive when the root changes and its files
    // are deleted.
    ClearScene();
    vn::ResourceStore::Instance().SetRoot(previousRoot);
    fs::remove_all(root);
  }
  void ClearScene() {
    scene.Clear();
  }
  // An empty scene over a fresh folder holding only the data tables.
  void Reset() {
    // Tests also call Reset between cases, so the cache of the previous case must go before its
    // files do.
    ClearScene();
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(PACKAGED / "Datas", root / "Datas", fs::copy_options::recursive);
    vn::ResourceStore::Instance().SetRoot(root.string());
  }

  // Replaces a file that is already there, which is how a test swaps a copied data table for a
  // faulty one. The stream closes at the end of the statement, so the file is complete on return.
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((root / path).parent_path());
    std::ofstream(root / path, std::ios::binary) << text;
  }
  void WritePicture(const std::string& path) {
    fs::create_directories((root / path).parent_path());
    // Two by two pixels are enough, as the tests look at a picture's name and kind and not at its
    // content.
    vn::Texture(2, 2, "t").SavePng((root / path).string());
  }
  // 16-bit mono at the mixer's rate.
  void WriteSound(const std::string& path, int frames) {
    fs::create_directories((root / path).parent_path());
    // The bytes are copied in the machine's own order, while WAV wants little-endian, so this
    // helper needs a little-endian machine.
    auto u32 = [](std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::string& s, uint16_t v) { s.append(reinterpret_cast<const char*>(&v), 2); };
    std::string w = "RIFF";
    // The size counts what follows this field: 36 bytes of header and 2 bytes per frame. 480
    // frames give 960 bytes of sound and 996 here.
    u32(w, 36 + frames * 2);
    w += "WAVEfmt ";
    u32(w, 16);
    u16(w, 1);
    u16(w, 1);
    u32(w, vn::MIXER_SAMPLE_RATE);
    // One channel of 16 bits makes 2 bytes per frame, hence the doubled rate here and the block
    // size of 2 below.
    u32(w, vn::MIXER_SAMPLE_RATE * 2);
    u16(w, 2);
    u16(w, 16);
    w += "data";
    u32(w, frames * 2);
    // Zeros, so the clip is silent; the tests look at names, counts and lengths.
    w.append(static_cast<size_t>(frames) * 2, '\0');
    std::ofstream(root / path, std::ios::binary) << w;
  }

  // The creation phase has run by the time this returns, so a test may read the data tables
  // without stepping a frame.
  MCache* Create() { return scene.CreateObject("MCache")->AddComponent<MCache>(); }
  // The count has to carry the game clock past the 0.18 s at which the second phase loads.
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
};

TEST_F(MCacheTest, PackagedResourcesLoadInTwoPhasesWithoutAComplaint) {
  vn::ResourceStore::Instance().SetRoot(PACKAGED.string());
  // Started before the cache is created, so that messages from its creation phase are caught as
  // well.
  vn::LogCapture log(false);
  MCache* cache = Create();
  EXPECT_EQ(MCache::Instance(), cache);

  // Creation and the routine's first step: tables, turns, hint turns, masks and level templates.
  EXPECT_FALSE(cache->musicLevelsData.empty());
  EXPECT_FALSE(cache->hintsSkillData.empty());
  EXPECT_FALSE(cache->itemsShopData.empty());
  EXPECT_FALSE(cache->levels.empty());
  EXPECT_FALSE(LocalizationsDataManager::Instance()->LocalizationData().empty());
  for (const char* mask : {ConfigVariables::shape_circle_mask, ConfigVariables::shape_ellipse_mask,
                           ConfigVariables::shape_square_mask, ConfigVariables::shape_triangle_mask,
                           ConfigVariables::shape_rhombus_mask})
    EXPECT_TRUE(cache->imgMasks.count(mask)) << mask;
  // The sounds belong to the second phase, so an empty sfx serves below as the sign that it has
  // not run yet.
  EXPECT_TRUE(cache->sfx.empty());

  // The rest comes after 0.18 s, and loadDone in the very frame it does.
  while (cache->sfx.empty() && loop.time().time < 1) {
    EXPECT_FALSE(cache->LoadDone());
    Frame();
  }
  EXPECT_GE(loop.time().time, 0.18);
  EXPECT_TRUE(cache->LoadDone());

  // Takes Reward as the last effect and the ids as unbroken from 0; an effect added after Reward
  // is not covered until this bound moves.
  for (int id = 0; id <= static_cast<int>(EIDSoundEffect::Reward); ++id)
    EXPECT_TRUE(cache->sfx.count(EffectName(static_cast<EIDSoundEffect>(id)))) << id;
  for (const char* material :
       {ConfigVariables::LINE_SHOW, ConfigVariables::LINE_HIDE, ConfigVariables::worm_main_show_mat})
    EXPECT_TRUE(cache->materials.count(material)) << material;
  for (const auto& [id, row] : cache->itemsShopData) {
    EXPECT_TRUE(cache->playerBalls.count(id)) << "beat template of skin " << id;
    // The auto beats' skin has a beat template but no tile in the shop, so it needs no preview
    // picture.
    if (id != 10) {
      EXPECT_TRUE(cache->imgItemsViewShop.count(row->VIEW)) << row->VIEW;
    }
  }
  EXPECT_TRUE(cache->levelsUItem.count(ConfigVariables::LEVEL_ITEM));
  EXPECT_TRUE(cache->levelsUItem.count(ConfigVariables::LEVEL_ITEM_SPACIAL));
  // A level in the turns table without a prefab of the same id could not be played.
  for (const auto& [level, data] : cache->musicLevelsData) EXPECT_TRUE(cache->levels.count(level)) << level;
  EXPECT_FALSE(cache->LevelsHint().empty());

  // Songs are not part of LoadDone and have to be requested. The wait blocks until they are filed,
  // so no frames are stepped here.
  cache->LoadLocalMusics();
  cache->WaitForLocalMusics();
  for (const auto& song : MCache::LocalSongs()) {
    ASSERT_TRUE(cache->IsMusicLevelLoaded(song.id)) << song.name;
    const MusicData& music = cache->musicsData.at(song.id);
    EXPECT_EQ(music.Name(), song.name);
    ASSERT_FALSE(music.Audios().empty()) << song.name;
    // Compares each track with the song's first one: tracks of different lengths would not stay
    // together when looped.
    for (const auto& clip : music.Audios()) EXPECT_EQ(clip->frames(), music.Audios().front()->frames()) << song.name;
  }
  // Every level's turns name tracks its song has.
  for (const auto& [level, data] : cache->musicLevelsData) {
    // Levels whose song is not among the local ones are passed over, since its track count is not
    // known here.
    if (!cache->IsMusicLevelLoaded(data.idMusic)) continue;
    // Turns count tracks from 1, so with 12 tracks the number 12 is still valid.
    size_t tracks = cache->musicsData.at(data.idMusic).audios.size();
    for (const auto& turn : data.turns)
      for (int32_t beat : turn) EXPECT_LE(static_cast<size_t>(beat), tracks) << "level " << level;
  }

  // Level play looks these up by key in the cache itself.
  ASSERT_NE(cache->GetSong(8), nullptr);
  EXPECT_EQ(cache->GetSong(8)->audios, cache->musicsData.at(8).audios);
  EXPECT_EQ(cache->GetMask(ConfigVariables::shape_circle_mask), cache->imgMasks.at(ConfigVariables::shape_circle_mask));
  EXPECT_NE(cache->GetMusicLevel(cache->musicLevelsData.begin()->first), nullptr);

  // Stands at the end so that it covers the music loading too. Comparing with an empty list makes
  // a failure print the offending lines.
  EXPECT_EQ(Complaints(log), std::vector<std::string>{});
}

TEST_F(MCacheTest, FirstLoadedTemplateOfAnIdStays) {
  // Three files share two ids, so two entries are expected. That "First" is kept also shows that
  // Level_1 is loaded before Level_2.
  Write("Prefabs/Levels/Level_1.json", LevelPrefab("First", 7));
  Write("Prefabs/Levels/Level_2.json", LevelPrefab("Second", 7));
  Write("Prefabs/Levels/Level_10.json", LevelPrefab("Ten", 8));
  Write("Prefabs/Players/PlayerBalls/Ball_1.json", BeatPrefab("BallA", 3));
  Write("Prefabs/Players/PlayerBalls/Ball_2.json", BeatPrefab("BallB", 3));
  MCache* cache = Create();
  RunFrames(15);
  ASSERT_TRUE(cache->LoadDone());
  EXPECT_EQ(cache->levels.size(), 2u);
  EXPECT_EQ(cache->levels.at(7)->gameObject()->name, "First");
  EXPECT_EQ(cache->levels.at(8)->gameObject()->name, "Ten");
  EXPECT_EQ(cache->playerBalls.at(3)->gameObject()->name, "BallA");
  EXPECT_EQ(cache->GetBallTemplate(3), cache->playerBalls.at(3));
}

TEST_F(MCacheTest, HintTemplatesLoadOnFirstReadOnlyAndALaterLoadAddsMissingIds) {
  Write("Prefabs/Levels Hint/Level_1.json", LevelPrefab("Hint1", 1));
  MCache* cache = Create();
  // Creating the cache must not read the hints; the LevelsHint() call below is what loads them.
  EXPECT_FALSE(cache->loadHintDone);
  ASSERT_EQ(cache->LevelsHint().size(), 1u);
  LevelController* first = cache->levelsHint.at(1);

  Write("Prefabs/Levels Hint/Level_2.json", LevelPrefab("Hint2", 2));
  // Reuses id 1 under a new file name. The explicit load may add id 2 but must leave entry 1
  // alone, which gives two entries and the same pointer as before.
  Write("Prefabs/Levels Hint/Level_3.json", LevelPrefab("Hint1Again", 1));
  EXPECT_EQ(cache->LevelsHint().size(), 1u);  // not read again
  cache->loadHint();                          // after sign-in
  EXPECT_EQ(cache->levelsHint.size(), 2u);
  EXPECT_EQ(cache->levelsHint.at(1), first);
}

TEST_F(MCacheTest, DownloadedMusicIsAddedOnceAndOnlyForAListedId) {
  MCache* cache = Create();
  auto clip = std::make_shared<vn::AudioClip>("t", std::vector<float>(8, 0));

  // The id must be missing from the music list for this check to mean anything; the clip is then
  // dropped.
  cache->UpdateMusicLevel(4242, {clip});
  EXPECT_FALSE(cache->IsMusicLevelLoaded(4242));
  EXPECT_EQ(cache->GetSong(4242), nullptr);

  // Takes whatever row comes first, so the test does not depend on a particular song. The config
  // is there because creating the cache loaded it.
  const auto& row = AvConfigManager::S_ListMusicConfig->GetAllItem().front();
  cache->UpdateMusicLevel(row->ID, {clip});
  ASSERT_TRUE(cache->IsMusicLevelLoaded(row->ID));
  EXPECT_EQ(cache->musicsData.at(row->ID).name, row->NAME);
  // Offers two clips where the first call gave one, so a size that stays at 1 shows the second
  // call was ignored and did not replace or append.
  cache->UpdateMusicLevel(row->ID, {clip, clip});
  EXPECT_EQ(cache->musicsData.at(row->ID).audios.size(), 1u);
  EXPECT_EQ(cache->GetSong(row->ID)->audios.size(), 1u);
}

TEST_F(MCacheTest, PackagedSongsLoadTheirTracksInOrderAndASecondLoadRaises) {
  // Plain text order would put track_10 before track_2, so this pair shows that tracks are sorted
  // by number.
  WriteSound("Sounds/MusicSounds/Locals/Give Me a Try 1/track_10.wav", 480);
  WriteSound("Sounds/MusicSounds/Locals/Give Me a Try 1/track_2.wav", 480);
  MCache* cache = Create();
  cache->LoadLocalMusics();
  EXPECT_FALSE(cache->IsMusicLevelLoaded(8)) << "read on worker threads, filed on a later frame";
  // The workers run on the wall clock, not the game's: a loaded machine may need many frames.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  // Both parts of the loop are needed: the sleep gives the workers real time, and the frame files
  // what they have read. The deadline turns a stuck worker into a failed check.
  while (cache->LocalMusicsPending() && std::chrono::steady_clock::now() < giveUp) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(cache->IsMusicLevelLoaded(8));
  const auto& tracks = cache->musicsData.at(8).audios;
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_EQ(tracks[0]->name(), "track_2");
  EXPECT_EQ(tracks[1]->name(), "track_10");
  // No folder was written for this song, so its track list is empty.
  EXPECT_TRUE(cache->IsMusicLevelLoaded(25));  // a song without tracks still counts as loaded

  // The checks after this show that the refused call left the first load's tracks and the number
  // of songs as they were.
  EXPECT_THROW(cache->LoadLocalMusics(), std::logic_error);
  cache->WaitForLocalMusics();
  EXPECT_EQ(cache->musicsData.at(8).audios, tracks);
  EXPECT_EQ(cache->musicsData.size(), MCache::LocalSongs().size());
}

TEST_F(MCacheTest, ContentFaultsStopTheirStepWithAnErrorAndTheGameGoesOn) {
  // One faulty file, the text its error must contain, and whether loading still reaches its end.
  struct Case {
    const char* why;
    const char* file;
    const char* content;  // null: a picture
    const char* logged;
    bool loadDone;
  };
  const Case cases[] = {
      {"a level twice in the turns table stops the creation phase only", "Datas/music_levels_config.txt",
       "ID_LEVEL\tID_MUSIC\tTURNS\tTURN_TEMP\n1\t8\t1|2\t\n1\t8\t1\t\n", "level 1 comes twice in the music-levels",
       true},
      {"a level twice in the hint table stops the routine", "Datas/hint_skill.txt",
       "ID_LEVEL\tTURNS\tTURN_TEMP\n3\t0.5\t\n3\t1\t\n", "level 3 comes twice in the hint table", false},
      {"an icon not named by a number stops the routine", "Textures/IconLevels/abc.png", nullptr,
       "level icon \"abc\"", false},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh scene and folder, so a fault cannot carry over into the next
    // one.
    Reset();
    if (c.content)
      Write(c.file, c.content);
    else
      WritePicture(c.file);
    // Gives the second phase something to load. An empty sfx further down then proves that the
    // phase did not run, not that there was no sound to find.
    WriteSound("Sounds/SFX/Win.wav", 48);
    vn::LogCapture log(false);
    MCache* cache = Create();
    RunFrames(20);
    EXPECT_EQ(cache->LoadDone(), c.loadDone) << c.why;
    EXPECT_TRUE(log.Contains(c.logged)) << c.why;
    EXPECT_GE(log.Count(vn::LogLevel::Error), 1) << c.why;
    if (!c.loadDone) {
      EXPECT_TRUE(cache->sfx.empty()) << c.why;
    }
    if (std::strstr(c.file, "music_levels")) {
      // The first row, "1|2", has two turns and the repeated one has a single turn, so the size
      // tells which was kept.
      EXPECT_EQ(cache->musicLevelsData.at(1).turns.size(), 2u) << "the first row stays";
      EXPECT_TRUE(LocalizationsDataManager::Instance()->LocalizationData().empty()) << "texts come after the turns";
    }
  }
}

TEST_F(MCacheTest, TextAssetsComeFromThePackagedResources) {
  using Quillmere::Utils::GameObjectUtils;
  Write("Notes/hello.txt", "hi");
  WritePicture("Notes/picture.png");
  // Paths are given from the resource root without an extension. The checks below expect null, not
  // an empty text, for an absent name, for a picture and for a path that leaves the root.
  auto text = GameObjectUtils::LoadTextAsset("Notes/hello");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(*text, "hi");
  EXPECT_EQ(GameObjectUtils::LoadTextAsset("Notes/absent"), nullptr);
  EXPECT_EQ(GameObjectUtils::LoadTextAsset("Notes/picture"), nullptr);
  EXPECT_EQ(GameObjectUtils::LoadTextAsset("../outside"), nullptr);
}

}  // namespace
