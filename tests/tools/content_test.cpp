// Checks the committed game content the way the game will use it: every table through the config engine,
// every picture and clip a table names through the resource store, every music pack through the pack reader.
// The content is built by tools/content; these tests catch what its builders can get wrong.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "config/av_config_manager.h"
#include "config/tables_check.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/resources/music_pack.h"
#include "platform/resources/pack_index.h"
#include "platform/resources/resource_store.h"

namespace {

namespace fs = std::filesystem;

const std::string DATA = std::string(VORNELLE_SOURCE_DIR) + "/data";
const std::string PACKS = DATA + "/AssetBundles/0.1.3/AssetBundles";
// Ids of the songs whose tracks are read from Sounds/MusicSounds/Locals. The song tests split on
// this list: an id in it must have tracks there and no pack, an id outside it must have a pack.
// Moving a song from one kind to the other means changing the list too.
const std::vector<int> PACKAGED_SONGS = {8, 25, 9, 10, 11};

// The cast matters: tolower is undefined for a negative char, such as a byte of a UTF-8 name.
// Packs and their index entries are looked up under the lower-cased table name.
std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsPackaged(int id) { return std::count(PACKAGED_SONGS.begin(), PACKAGED_SONGS.end(), id) > 0; }

// Does not throw: a missing or malformed file gives a discarded value, for which is_object() is
// false, so a caller has to test that before indexing it.
nlohmann::json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return nlohmann::json::parse(in, nullptr, false);
}

// The tables and the store are set up once and shared by the tests, which only read them. No test
// loads a table itself, so TablesCheck::Run has to come before the first look at an
// AvConfigManager table.
class ContentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    result_ = TablesCheck::Run(DATA + "/Resources/Datas");
    store_ = std::make_unique<vn::ResourceStore>(DATA + "/Resources");
  }
  static void TearDownTestSuite() { store_.reset(); }

  static std::set<std::string> Names(std::string_view kind, const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : store_->LoadAll(kind, folder)) out.insert(e.name);
    return out;
  }

  // Every track of one song: at least five (levels open them turn by turn) and all of one length, or the
  // tracks drift apart as they loop.
  static void ExpectSong(const std::string& what, const std::vector<std::shared_ptr<vn::AudioClip>>& clips,
                         size_t manifestTracks) {
    // ASSERT leaves only this helper, not the test that called it. It also guards clips.front()
    // below, which needs at least one clip.
    ASSERT_GE(clips.size(), 5u) << what;
    EXPECT_EQ(clips.size(), manifestTracks) << what << ": songs.json disagrees with the files";
    for (const auto& clip : clips) {
      EXPECT_EQ(clip->frames(), clips.front()->frames()) << what << ": track " << clip->name();
      EXPECT_EQ(clip->sourceSampleRate(), vn::MIXER_SAMPLE_RATE) << what << ": track " << clip->name();
    }
    EXPECT_GT(clips.front()->length(), 8.0) << what;
  }

  // Songs by id; if an id comes twice, the later entry stays. A song left out of the manifest, or
  // a manifest that cannot be read, does not crash the callers: operator[] makes a null entry,
  // whose "tracks" has size 0, and the track count check fails.
  static std::map<int, nlohmann::json> SongManifest() {
    std::map<int, nlohmann::json> out;
    auto manifest = ReadJson(DATA + "/Resources/Sounds/MusicSounds/songs.json");
    if (manifest.is_object())
      for (const auto& song : manifest["songs"]) out[song["id"].get<int>()] = song;
    return out;
  }

  static inline TablesCheck::Result result_;
  static inline std::unique_ptr<vn::ResourceStore> store_;
};

TEST_F(ContentTest, EveryTableLoadsThroughTheConfigEngine) {
  for (const auto& line : result_.lines) EXPECT_EQ(line.find("Load Config Error"), std::string::npos) << line;
  EXPECT_TRUE(result_.ok);
  // Asks for rows as well, because the loops over rows in the other tests do nothing on an empty
  // table.
  for (auto count : {AvConfigManager::S_ItemShopConfig->count(), AvConfigManager::S_AchivementsConfig->count(),
                     AvConfigManager::S_ListMusicConfig->count(), AvConfigManager::S_LocalizationConfig->count(),
                     AvConfigManager::S_SfxConfig->count(), AvConfigManager::S_UserConfig->count()})
    EXPECT_GT(count, 0);
}

TEST_F(ContentTest, ShopRowsRunWithoutGapsAndEveryPictureExists) {
  const auto& rows = AvConfigManager::S_ItemShopConfig->GetAllItem();
  ASSERT_GE(rows.size(), 32u) << "skin 32 is the rating gift";
  const auto shop = Names("image", "Textures/Shop");
  const auto views = Names("image", "Textures/Preview_Skin");
  const auto beats = Names("sprite", "Textures/Characters");
  std::map<std::string, int> ways;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = *rows[i];
    // Row 0 must be skin 1. With ids 1, 2, 4 the third row has i = 2, so 3 is expected and the
    // check fails.
    EXPECT_EQ(row.ID, static_cast<int>(i) + 1) << "shop ids run 1..N in file order";
    EXPECT_TRUE(shop.count(row.NAME)) << "no Textures/Shop/" << row.NAME;
    EXPECT_TRUE(views.count(row.VIEW)) << "no Textures/Preview_Skin/" << row.VIEW;
    EXPECT_TRUE(beats.count(row.NAME)) << "no Textures/Characters/" << row.NAME;
    // Counts the ways to gain this skin. Achievement ids count from 0, so a negative one means
    // none, while price and daily index count only above 0. A skin with a price of 300,
    // achievement -1 and nothing else set gives 1.
    const int means = (row.PIRCE > 0) + row.ADS + (row.ID_ARCHIEVEMENT >= 0) + (row.INDEX_DAILYREWARD > 0) +
                      row.OWNED_FROM_START;
    if (row.ID == 10 || row.ID == 32) {
      EXPECT_EQ(means, 0) << "skin " << row.ID << " is gained only in its own way";
    } else {
      EXPECT_EQ(means, 1) << "skin " << row.ID << " needs exactly one way to be gained";
    }
    if (row.PIRCE > 0) ways["stars"]++;
    if (row.ADS) ways["video"]++;
    if (row.ID_ARCHIEVEMENT >= 0) ways["achievement"]++;
    // Stricter than the sum above: a skin gained by daily reward alone has means == 1 and passes
    // there, yet fails here.
    EXPECT_EQ(row.INDEX_DAILYREWARD, 0) << "skin " << row.ID << ": nothing in the game grants the daily reward";
    if (row.OWNED_FROM_START) ways["owned"]++;
  }
  EXPECT_TRUE(rows[0]->OWNED_FROM_START) << "skin 1 is the starting skin";
  for (const char* way : {"stars", "video", "achievement", "owned"}) EXPECT_GT(ways[way], 0) << way;
  // A beat sprite is as wide as a beat's collider (radius 0.25), which its sidecar file sets up.
  auto sprite = store_->LoadAs<vn::Sprite>("sprite", "Textures/Characters/" + rows[0]->NAME);
  ASSERT_TRUE(sprite && sprite->IsValid());
  EXPECT_FLOAT_EQ(sprite->WorldSize().x, 0.5f);
  // A mask covers a line of unit size (radius 1) before the game's mask scale.
  auto mask = store_->LoadAs<vn::Sprite>("sprite", "Textures/Masks/shape_circle_mask");
  ASSERT_TRUE(mask && mask->IsValid());
  EXPECT_FLOAT_EQ(mask->WorldSize().x, 2.0f);
}

TEST_F(ContentTest, AchievementsAwardTheSkinsThatNameThem) {
  std::map<std::string, int> kinds;
  for (const auto& a : AvConfigManager::S_AchivementsConfig->GetAllItem()) {
    // The link has to hold both ways: the achievement names a skin and the skin names it back. Two
    // achievements with different ids therefore cannot share a skin, which has only one
    // ID_ARCHIEVEMENT.
    auto skin = AvConfigManager::S_ItemShopConfig->GetItem(std::stoi(a->SKIN_ID_UNLOCK));
    ASSERT_TRUE(skin) << a->NAME;
    EXPECT_EQ(skin->ID_ARCHIEVEMENT, a->ID) << a->NAME;
    // A comma marks a world goal, and the world is the number after it: "3,12" gives w = 12, and
    // "3,21" is out of range.
    const bool world = a->WIN_WORLD.find(',') != std::string::npos;
    const int goals = (std::stoi(a->SPECIAL) > 0) + (std::stoi(a->STAR_REQ) > 0) + world +
                      (std::stoi(a->WIN_WITHOUT_REVIVE) > 0);
    EXPECT_EQ(goals, 1) << a->NAME;
    if (world) {
      const int w = std::stoi(a->WIN_WORLD.substr(a->WIN_WORLD.find(',') + 1));
      EXPECT_TRUE(w >= 1 && w <= 20) << a->NAME;
    }
    // "row" is what remains when no other goal is set; the goals check above makes sure that
    // WIN_WITHOUT_REVIVE is then really there.
    kinds[std::stoi(a->SPECIAL) > 0 ? "share" : std::stoi(a->STAR_REQ) > 0 ? "stars" : world ? "world" : "row"]++;
  }
  EXPECT_EQ(kinds.size(), 4u) << "all four kinds of achievement";
}

TEST_F(ContentTest, PackagedSongsHaveEqualLengthTracks) {
  auto manifest = SongManifest();
  for (int id : PACKAGED_SONGS) {
    auto row = AvConfigManager::S_ListMusicConfig->GetItem(id);
    ASSERT_TRUE(row) << "music id " << id;
    std::vector<std::shared_ptr<vn::AudioClip>> clips;
    for (auto& [name, clip] :
         store_->LoadAllAs<vn::AudioClip>("audio", "Sounds/MusicSounds/Locals/" + row->NAME))
      clips.push_back(clip);
    ExpectSong(row->NAME, clips, manifest[id]["tracks"].size());
    EXPECT_FALSE(fs::exists(PACKS + "/" + Lower(row->NAME))) << row->NAME << " ships with the game";
  }
}

TEST_F(ContentTest, EveryOtherSongIsAVerifiedPackAtTheDefaultAddress) {
  auto manifest = SongManifest();
  std::string error;
  auto index = vn::PackIndex::LoadFile(PACKS + "/index.json", &error);
  ASSERT_TRUE(index) << error;
  int packs = 0;
  for (const auto& row : AvConfigManager::S_ListMusicConfig->GetAllItem()) {
    if (IsPackaged(row->ID)) continue;
    const std::string name = Lower(row->NAME);
    const vn::PackIndex::Entry* listed = index->Find(name);
    ASSERT_TRUE(listed) << name << " is not in index.json";
    // The index is held against songs.json here, and the loaded clips are held against it in
    // ExpectSong, so all three track counts have to agree.
    EXPECT_EQ(listed->tracks, manifest[row->ID]["tracks"].size()) << name;
    auto pack = vn::MusicPack::LoadFile(PACKS + "/" + name, *listed, &error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(pack->Name(), name);
    auto clips = pack->LoadClips(&error);
    ASSERT_FALSE(clips.empty()) << error;
    ExpectSong(name, clips, manifest[row->ID]["tracks"].size());
    ++packs;
  }
  // Without this the test would pass with nothing checked if every song were on the packaged list.
  EXPECT_GT(packs, 0);
}

TEST_F(ContentTest, EffectsMenuMusicMasksIconsAndMaterialsExist) {
  const auto sfx = Names("audio", "Sounds/SFX");
  for (const auto& row : AvConfigManager::S_SfxConfig->GetAllItem()) EXPECT_TRUE(sfx.count(row->NAME)) << row->NAME;
  // An exact count, so a stray file fails as well as a missing one, and a new effect needs this
  // number raised.
  EXPECT_EQ(sfx.size(), 14u);
  EXPECT_TRUE(Names("audio", "Sounds/MusicsBG").count("BGM_HomeMenu"));

  const auto masks = Names("sprite", "Textures/Masks");
  for (const char* mask : {"shape_circle_mask", "shape_ellipse_mask", "shape_square_mask", "triangle_mask",
                           "shape_rhombus_mask"})
    EXPECT_TRUE(masks.count(mask)) << mask;

  // The cache reads each icon's name as a level number; one that does not parse stops its loading.
  std::set<int> levels;
  for (const auto& name : Names("image", "Textures/IconLevels")) {
    ASSERT_TRUE(!name.empty() && std::all_of(name.begin(), name.end(), ::isdigit)) << name;
    levels.insert(std::stoi(name));
  }
  // This and the next two checks pin the set to 1..200 without a gap, since 200 different whole
  // numbers in that range must be all of them. Names such as 7 and 07 would count once.
  EXPECT_EQ(levels.size(), 200u);
  EXPECT_EQ(*levels.begin(), 1);
  EXPECT_EQ(*levels.rbegin(), 200);

  const auto materials = Names("material", "Materials");
  for (const char* m : {"line_show", "line_hide", "worm_main_show_mat"}) EXPECT_TRUE(materials.count(m)) << m;
}

TEST_F(ContentTest, WorldBackgroundsFillAPhoneAndStayCompressedUntilDrawn) {
  // Twenty decoded 1080x1920 pictures would be 166 MB: the store keeps each as its PNG bytes.
  for (int world = 1; world <= 20; ++world) {
    char name[64];
    std::snprintf(name, sizeof name, "Textures/Backgrounds/bg_world_%02d", world);
    auto sprite = store_->LoadAs<vn::Sprite>("sprite", name);
    ASSERT_TRUE(sprite && sprite->IsValid()) << name;
    EXPECT_EQ(sprite->texture->width(), 1080) << name;
    EXPECT_EQ(sprite->texture->height(), 1920) << name;
    // Asked after width() and height(), so reading the size must not decode the picture either.
    EXPECT_TRUE(sprite->texture->IsCompressed() && !sprite->texture->IsDecoded()) << name;
    // 3.6 units for 1080 pixels makes 300 pixels to a unit.
    EXPECT_FLOAT_EQ(sprite->WorldSize().x, 3.6f) << name << ": the level layouts are made for this size";
  }
}

TEST_F(ContentTest, EveryTextHasAllFourLanguages) {
  std::set<std::string> keys;
  for (const auto& row : AvConfigManager::S_LocalizationConfig->GetAllItem()) {
    // insert() reports in second whether the key was new, so a repeated key fails at its later
    // row.
    EXPECT_TRUE(keys.insert(row->KEY).second) << "key " << row->KEY << " comes twice";
    for (const auto* text : {&row->VN, &row->US, &row->JAPAN, &row->CHINESE})
      EXPECT_FALSE(text->empty()) << row->KEY;
  }
}

}  // namespace
