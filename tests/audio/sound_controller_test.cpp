/*
 * Checks on a virtual clock how the sound controller times effects, starts a song's tracks muted,
 * fades them in and stops them. SetUp gives the controller synthetic clips held in memory and an
 * empty preferences file, so no packaged data is needed. A test triggers a sound, moves the clock
 * with RunUntil and reads the volume through Effect() or Volume(). RunUntil takes an absolute
 * time, so tests that start late add their own start time to it.
 */
#include "audio/sound_controller.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/config_variables.h"
#include "config/m_cache_data.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_output.h"
#include "platform/storage/preferences.h"
#include "support/engine_fixture.h"

namespace {

constexpr int SONG = 8;
constexpr int TRACKS = 5;

// A clip of constant level. Each frame takes two samples, one per channel, so 0.5 s needs half of
// MIXER_SAMPLE_RATE in frames and twice that many floats.
std::shared_ptr<vn::AudioClip> Clip(const std::string& name, double seconds) {
  auto frames = static_cast<size_t>(seconds * vn::MIXER_SAMPLE_RATE);
  return std::make_shared<vn::AudioClip>(name, std::vector<float>(frames * 2, 0.25f));
}

// A controller on the virtual clock with a headless mixer, effect clips and one song of five 0.5 s tracks.
class SoundControllerTest : public vntest::EngineTest {
 protected:
  SoundControllerTest() : EngineTest(std::make_unique<vn::NullAudioOutput>(), vn::GameSystems::EParts::ALL) {}

  // The process id in the name keeps test processes that run side by side from sharing one file.
  std::filesystem::path prefsFile =
      std::filesystem::temp_directory_path() / ("vornelle_sound_prefs_" + std::to_string(::getpid()) + ".json");
  SoundController* sound = nullptr;
  MCacheData resources;

  void SetUp() override {
    // A file left over under the same process id would bring its sound and music settings into the
    // test, so it goes before Open reads it.
    std::filesystem::remove(prefsFile);
    vn::Preferences::Instance().Open(prefsFile.string());
    for (const char* name : {"Win", "Lose", "Release_Beat", "Click_Button"}) resources.sfx[name] = Clip(name, 0.3);
    MusicData song(SONG, "Give Me a Try 1", {});
    // Appended in beat order, so beat k is audios[k - 1]; the tests rely on this when they compare
    // clips.
    for (int k = 1; k <= TRACKS; ++k) song.audios.push_back(Clip("track_" + std::to_string(k), 0.5));
    resources.musicsData.emplace(SONG, song);
    sound = scene.CreateObject("SoundController")->AddComponent<SoundController>();
    sound->resources = &resources;
  }
  void TearDown() override {
    // The controller holds a plain pointer to `resources`, so the scene is emptied here, before
    // the fixture's members are destroyed.
    scene.Clear();
    std::filesystem::remove(prefsFile);
  }

  // Runs 1/100 s frames up to `t` seconds after the start of the test.
  void RunUntil(double t) {
    while (loop.time().time < t - 1e-9) Frame(std::min(0.01, t - loop.time().time));
  }
  // An effect lives in a child object named after it. Null therefore means that the effect was not
  // created or has already ended.
  vn::AudioSource* Effect(const std::string& name) {
    vn::GameObject* go = sound->gameObject()->Find(name);
    return go ? go->GetComponent<vn::AudioSource>() : nullptr;
  }
  // Beats count from 1 and slots from 0. A beat without a slot throws from at(), while -1, which
  // no volume can be, marks a slot whose source is gone.
  float Volume(int beat) {
    vn::AudioSource* s = sound->listAudioBeat.at(beat - 1).Get();
    return s ? s->volume : -1;
  }
  void StartSong() {
    for (int k = 1; k <= TRACKS; ++k) sound->PlayMuteBeat(SONG, k);
  }
};

TEST_F(SoundControllerTest, AnEffectHoldsItsTimeThenFadesOutAsLongLinearly) {
  sound->PlayEffect(EIDSoundEffect::Win, ConfigVariables::TIME_WIN_GAME_SOUND, 1);
  ASSERT_NE(Effect("Win"), nullptr);
  EXPECT_EQ(Effect("Win")->clip, resources.sfx.at("Win"));
  RunUntil(5.95);
  EXPECT_FLOAT_EQ(Effect("Win")->volume, 1);
  RunUntil(9.0);
  // The hold ends at about 6 s and the fade lasts as long again, so at 9 s half of it is done: 1 *
  // (1 - 3 / 6) = 0.5. At 12 s the effect's object goes.
  EXPECT_NEAR(Effect("Win")->volume, 0.5f, 0.01f);
  RunUntil(12.05);
  EXPECT_EQ(Effect("Win"), nullptr);
}

TEST_F(SoundControllerTest, ZeroAndMinusOneBothMeanSevenTenths) {
  for (float timeSound : {0.0f, -1.0f}) {
    // The clock runs on from one pass to the next, so each pass measures from its own start.
    double start = loop.time().time;
    sound->PlayEffect(EIDSoundEffect::Release_Beat, timeSound, 0.8f);
    RunUntil(start + 0.65);
    ASSERT_NE(Effect("Release_Beat"), nullptr) << timeSound;
    EXPECT_FLOAT_EQ(Effect("Release_Beat")->volume, 0.8f) << timeSound;
    RunUntil(start + 1.05);
    // The fade runs from 0.7 s to 1.4 s. At 1.05 s it is (1.05 - 0.7) / 0.7 = 0.5 done, which
    // leaves 0.8 * 0.5 = 0.4.
    EXPECT_NEAR(Effect("Release_Beat")->volume, 0.4f, 0.02f) << timeSound;
    RunUntil(start + 1.45);
    EXPECT_EQ(Effect("Release_Beat"), nullptr) << timeSound;
  }
}

TEST_F(SoundControllerTest, SoundOffCreatesNoEffect) {
  // The setting changes after the controller was created, so it has to take effect without a new
  // controller.
  vn::Preferences::Instance().SetInt(ConfigVariables::SETTING_SOUND, 0);
  size_t before = sound->gameObject()->childCount();
  sound->PlayEffect(EIDSoundEffect::Click_Button, -1, 1);
  EXPECT_EQ(sound->gameObject()->childCount(), before);
}

TEST_F(SoundControllerTest, FirstReleaseStartsEveryTrackMutedInOrderAndATurnFadesItsTracksIn) {
  StartSong();
  const auto& audios = resources.musicsData.at(SONG).audios;
  ASSERT_EQ(sound->listAudioBeat.size(), static_cast<size_t>(TRACKS));
  EXPECT_EQ(sound->listBeatActive, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  vn::GameObject* parent = sound->trsContentBeatInLevel.Get();
  ASSERT_NE(parent, nullptr);
  for (int k = 1; k <= TRACKS; ++k) {
    vn::AudioSource* s = sound->listAudioBeat[k - 1].Get();
    // A track's object is named from the song, "->" and the clip, and the children stand in beat
    // order.
    EXPECT_EQ(parent->GetChild(k - 1)->name, "Give Me a Try 1->track_" + std::to_string(k));
    EXPECT_EQ(s->clip, audios[k - 1]) << k;
    EXPECT_FLOAT_EQ(s->volume, 0) << k;
    EXPECT_TRUE(s->loop) << k;
  }
  // The sources are checked for playing after one frame has run, not straight after the calls.
  Frame(0.01);
  for (int k = 1; k <= TRACKS; ++k) EXPECT_TRUE(sound->listAudioBeat[k - 1].Get()->isPlaying()) << k;

  double start = loop.time().time;
  sound->PlayOnBeat(2);
  sound->PlayOnBeat(4);
  RunUntil(start + 0.1);
  // Partway through the fade the volume lies strictly between its ends, which rules out both a
  // jump to full and a late start.
  EXPECT_GT(Volume(2), 0.2f);
  EXPECT_LT(Volume(2), 1.0f);
  RunUntil(start + 0.25);
  // Beats 2 and 4 were turned on; the other three must still be muted, so a fade touches no
  // neighbour.
  const float expected[TRACKS] = {0, 1, 0, 1, 0};
  for (int k = 1; k <= TRACKS; ++k) EXPECT_FLOAT_EQ(Volume(k), expected[k - 1]) << k;
}

TEST_F(SoundControllerTest, TracksStartedTogetherStayOnTheSameSampleWhileTheyLoop) {
  StartSong();
  // 3.37 s is six loops of 0.5 s and about 0.37 s more. The position is then well inside the clip,
  // and the check that it is above zero holds.
  RunUntil(3.37);  // more than six loops of 0.5 s
  int64_t first = sound->listAudioBeat[0].Get()->timeSamples();
  EXPECT_GT(first, 0);
  for (int k = 2; k <= TRACKS; ++k) EXPECT_EQ(sound->listAudioBeat[k - 1].Get()->timeSamples(), first) << k;
}

TEST_F(SoundControllerTest, MusicOffStartsTracksButNeverFadesThemIn) {
  vn::Preferences::Instance().SetInt(ConfigVariables::SETTING_MUSIC, 0);
  StartSong();
  sound->PlayOnBeat(1);
  RunUntil(0.5);
  // With music off the tracks still exist and fill the list; it is the fade-in that is left out,
  // so beat 1 stays at 0.
  EXPECT_EQ(sound->listAudioBeat.size(), static_cast<size_t>(TRACKS));
  EXPECT_FLOAT_EQ(Volume(1), 0);
}

TEST_F(SoundControllerTest, MissingSongTrackOrBeatStartsNothing) {
  sound->PlayMuteBeat(99, 1);
  sound->PlayMuteBeat(SONG, TRACKS + 1);
  // Beats count from 1, so 0 is out of range just as 6 is for a song of five tracks.
  sound->PlayMuteBeat(SONG, 0);
  EXPECT_TRUE(sound->listAudioBeat.empty());
  EXPECT_TRUE(sound->listBeatActive.empty());
  sound->PlayOnBeat(3);  // no track started: nothing happens
  // Lets time pass, so that a fade wrongly scheduled for the absent track would get to run.
  RunUntil(0.3);
}

TEST_F(SoundControllerTest, SecondStopFadesFromTheLoweredVolumeAndTheTracksGo) {
  StartSong();
  sound->PlayOnBeat(1);
  RunUntil(0.3);
  ASSERT_FLOAT_EQ(Volume(1), 1);

  sound->StopAllBeat();
  // 0.1 s into the first stop the fade is under way but not over, which is the state the second
  // stop has to start from.
  RunUntil(0.4);
  float lowered = Volume(1);
  EXPECT_LT(lowered, 1.0f);
  EXPECT_GT(lowered, 0.0f);
  sound->StopAllBeat();
  Frame(0.01);
  EXPECT_LE(Volume(1), lowered);  // never back up to full
  RunUntil(0.55);
  EXPECT_TRUE(sound->listAudioBeat.empty());
  EXPECT_TRUE(sound->listBeatActive.empty());
  // The lists are empty by 0.55 s, and the track objects are checked later, at 0.7 s, since they
  // may outlast their list entries.
  RunUntil(0.7);
  EXPECT_EQ(sound->trsContentBeatInLevel.Get()->childCount(), 0u);
}

TEST_F(SoundControllerTest, StoppingTheBackgroundWithTheBeatsLeavesNoTrackBehind) {
  sound->StopMusicBG();  // no background source: nothing
  RunUntil(0.3);

  vn::GameObject* bg = sound->gameObject()->CreateChild("BG");
  // Stands in for the background music, which this fixture does not create by itself; StopMusicBG
  // works on whatever audioBG refers to.
  auto* bgSource = bg->AddComponent<vn::AudioSource>();
  bgSource->playOnAwake = false;
  sound->audioBG = bgSource;
  StartSong();
  sound->PlayOnBeat(1);
  RunUntil(0.6);
  // A loss stops both at once; the background's end cancels the controller's pending fades.
  sound->StopMusicBG();
  // The removal of the tracks must survive the background's end. If it hung on a fade that gets
  // cancelled, the muted and audible tracks would stay under their parent for good.
  sound->StopAllBeat();
  RunUntil(1.0);
  EXPECT_FALSE(sound->audioBG);
  EXPECT_EQ(sound->trsContentBeatInLevel.Get()->childCount(), 0u);
  EXPECT_TRUE(sound->listAudioBeat.empty());
}

}  // namespace
