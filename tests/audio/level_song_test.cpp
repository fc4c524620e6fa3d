/*
 * Plays the first two turns of a packaged level through the real cache, game and sound
 * controllers, and checks that the song builds up while its tracks stay in step. SetUp loads the
 * packaged resources; the test then builds a level, and each touch releases a turn whose beats
 * join the expected set. The preferences and the resource root are shared by the whole process, so
 * SetUp points both elsewhere and TearDown puts the root back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "audio/sound_controller.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "gameplay/ball_base.h"
#include "gameplay/camera_controller.h"
#include "gameplay/level_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_output.h"
#include "platform/resources/resource_store.h"
#include "platform/storage/preferences.h"
#include "support/engine_fixture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The game's own pieces over the packaged resources: the cache loads, a packaged level is built with the
// first skin, and each tap is a released turn. The mixer is pulled by a null output, as by a device.
class LevelSongTest : public vntest::EngineTest {
 protected:
  LevelSongTest() : EngineTest(std::make_unique<vn::NullAudioOutput>(), vn::GameSystems::EParts::ALL) {}

  vntest::TempFolder prefsFolder;
  std::string previousRoot;
  MCache* cache = nullptr;
  GameController* game = nullptr;
  SoundController* sound = nullptr;

  void SetUp() override {
    ASSERT_FALSE(prefsFolder.Path().empty()) << "no temporary folder for the preferences";
    vn::Preferences::Instance().Open(prefsFolder / "prefs.json");
    previousRoot = vn::ResourceStore::Instance().Root();
    vn::ResourceStore::Instance().SetRoot((fs::path(VORNELLE_SOURCE_DIR) / "data" / "Resources").string());
    vn::GameObject* root = scene.CreateObject("Game");
    game = root->AddComponent<GameController>();
    cache = root->AddComponent<MCache>();
    sound = root->AddComponent<SoundController>();
    vn::GameObject* cam = scene.CreateObject("Camera");
    cam->transform.SetLocalPosition({0, 0, -10});
    cam->AddComponent<CameraController>();
    // Loading advances with the frames. The limit of 60 turns a load that does not finish into a
    // failed assertion instead of a hang.
    for (int i = 0; i < 60 && !cache->LoadDone(); ++i) Frame();
    ASSERT_TRUE(cache->LoadDone());
    cache->LoadLocalMusics();
    cache->WaitForLocalMusics();
  }
  void TearDown() override {
    // The components go first, while the resource root they were loaded from is still set.
    scene.Clear();
    vn::ResourceStore::Instance().SetRoot(previousRoot);
  }

  // The 1-based numbers of the tracks at full volume: slot k of listAudioBeat is beat k + 1, the
  // numbering the level's turns use. The 0.99 limit leaves out a track that is still fading in,
  // and a slot whose source is gone is skipped.
  std::set<int> Audible() const {
    std::set<int> out;
    for (size_t k = 0; k < sound->listAudioBeat.size(); ++k)
      if (const vn::AudioSource* s = sound->listAudioBeat[k].Get(); s && s->volume > 0.99f) out.insert(int(k) + 1);
    return out;
  }
};

TEST_F(LevelSongTest, APackagedLevelBuildsUpItsSongTurnByTurn) {
  const int levelId = cache->musicLevelsData.begin()->first;
  const MusicLevelsData& turns = cache->musicLevelsData.at(levelId);
  ASSERT_TRUE(cache->levels.count(levelId));
  ASSERT_TRUE(cache->IsMusicLevelLoaded(turns.idMusic)) << "the first level plays a packaged song";
  const MusicData& song = cache->musicsData.at(turns.idMusic);

  game->SetCurrentGameStage(EGameStage::PLAYING);
  ASSERT_TRUE(game->BuildLevelObject(*cache->levels.at(levelId), cache->playerBalls.at(game->CurrentIdBall())));
  Frame();

  std::set<int> expected;
  for (size_t turn = 0; turn < 2 && turn < turns.turns.size(); ++turn) {
    game->TouchInScreenToSpawnNextBall();
    ASSERT_EQ(sound->listAudioBeat.size(), song.audios.size()) << "every track starts on the first release";
    for (size_t k = 0; k < song.audios.size(); ++k) EXPECT_EQ(sound->listAudioBeat[k].Get()->clip, song.audios[k]);
    // Gives the fade-in time to finish, because Audible() does not count a track below 0.99.
    RunFor(0.3);
    ASSERT_EQ(game->CurrentGameStage(), EGameStage::PLAYING);
    // Turns add up: after {1, 2} and then {3} the expected set is {1, 2, 3}. A track that fell
    // silent again fails the comparison just as one that stayed muted does.
    expected.insert(turns.turns[turn].begin(), turns.turns[turn].end());
    EXPECT_EQ(Audible(), expected) << "after turn " << turn;
  }
  // Muted and audible tracks must stand on the same sample. A track started only when its own turn
  // came would lag behind the first one here.
  int64_t position = sound->listAudioBeat[0].Get()->timeSamples();
  for (const auto& track : sound->listAudioBeat) EXPECT_EQ(track.Get()->timeSamples(), position);
}

}  // namespace
