/*
 * Follows sound and results from a tap to the controllers' state. The first release starts the
 * song's tracks together at zero volume, and each turn then fades in the tracks it names, so the
 * tests let virtual time pass and read volumes during and after a fade. The remaining tests cover
 * how long an effect object lives, what a second result changes, and the limits on level and skin
 * numbers.
 */
#include <gtest/gtest.h>

#include "gameplay/level_fixture.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"

namespace {

using vntest::LevelFixture;

// What a level asks of the sound and game controllers while it plays.
class SoundAndGameControllerTest : public LevelFixture {
 protected:
  // Tracks count from 1 and the list from 0. A track that was not started makes at() throw.
  vn::AudioSource* Track(int k) { return sound->listAudioBeat.at(k - 1).Get(); }
};

TEST_F(SoundAndGameControllerTest, FirstReleaseStartsEveryTrackMutedAndUnmutesTheTurnsTracks) {
  ASSERT_TRUE(StartLevel("mode_normal"));  // tracks 1..4; turn 1 unmutes 2 and 3
  Tap();
  ASSERT_EQ(sound->listBeatActive, (std::vector<int32_t>{1, 2, 3, 4}));
  for (int k = 1; k <= 4; ++k) {
    EXPECT_TRUE(Track(k)->loop);
    EXPECT_EQ(Track(k)->clip->name(), "track_" + std::to_string(k)) << "in track order";
  }
  RunFor(0.3);
  EXPECT_FLOAT_EQ(Track(1)->volume, 1.0f);
  EXPECT_FLOAT_EQ(Track(2)->volume, 0.0f);
  Tap();
  RunFor(0.1);
  // Halfway through the fade the volume is near 0.5, and the wide bounds allow for a frame on
  // either side.
  EXPECT_GT(Track(2)->volume, 0.2f);
  EXPECT_LT(Track(2)->volume, 0.8f) << "a 0.2 s fade";
  RunFor(0.15);
  EXPECT_FLOAT_EQ(Track(2)->volume, 1.0f);
  EXPECT_FLOAT_EQ(Track(3)->volume, 1.0f);
  EXPECT_FLOAT_EQ(Track(4)->volume, 0.0f);
}

TEST_F(SoundAndGameControllerTest, MusicOffStartsTracksButNeverFadesThemIn) {
  vn::Preferences::Instance().SetInt("SETTING_MUSIC", 0);
  ASSERT_TRUE(StartLevel("mode_normal"));
  Tap();
  RunFor(0.5);
  EXPECT_EQ(sound->listAudioBeat.size(), 4u);
  // Half a second is well past the 0.2 s fade, so silence here means no fade ran.
  EXPECT_FLOAT_EQ(Track(1)->volume, 0.0f);
}

TEST_F(SoundAndGameControllerTest, EffectsLastTheirTimeThenFadeAsLongAndFollowTheSoundSetting) {
  auto effects = [&] { return sound->gameObject()->Find("Release_Beat"); };
  sound->PlayEffect(EIDSoundEffect::Release_Beat, 0, 1);  // 0 and -1 both mean 0.7 s
  ASSERT_TRUE(effects());
  // The effect lives 0.7 + 0.7 = 1.4 s, so it is looked up at 1.3 s and again at 1.5 s.
  RunFor(1.3);
  EXPECT_TRUE(effects()) << "0.7 s at full volume, then a 0.7 s fade";
  RunFor(0.2);
  EXPECT_FALSE(effects());
  vn::Preferences::Instance().SetInt("SETTING_SOUND", 0);
  sound->PlayEffect(EIDSoundEffect::Release_Beat, -1, 1);
  EXPECT_FALSE(effects()) << "sound off creates nothing";
}

TEST_F(SoundAndGameControllerTest, ASecondResultOnlyRecordsItAndALossStopsTheTracks) {
  ASSERT_TRUE(StartLevel("one_turn"));
  Tap();
  game->ShowEndGame(EEndGameStage::LOSE);
  EXPECT_EQ(game->CurrentGameStage(), EGameStage::END_GAME);
  // The later result replaces the recorded one, but the tracks still go away as the loss requires.
  game->ShowEndGame(EEndGameStage::WIN);
  EXPECT_EQ(game->EEndGame(), EEndGameStage::WIN);
  EXPECT_EQ(game->CurrentGameStage(), EGameStage::END_GAME);
  RunFor(0.3);
  EXPECT_TRUE(sound->listAudioBeat.empty()) << "faded out and removed";
}

TEST_F(SoundAndGameControllerTest, LevelAndSkinNumbersAreKeptInRange) {
  struct Case {
    int in, level, skin;
  };
  // Input 201 separates the two limits: the level number stops at 200 while the skin number may be
  // 201.
  for (const Case& c : {Case{0, 1, 1}, Case{1, 1, 1}, Case{2, 2, 2}, Case{200, 200, 200}, Case{201, 200, 201},
                        Case{-5, 1, 1}}) {
    game->SetCurrentIDLevel(c.in);
    game->SetCurrentIdBall(c.in);
    EXPECT_EQ(game->CurrentIDLevel(), c.level) << c.in;
    EXPECT_EQ(game->CurrentIdBall(), c.skin) << c.in;
  }
}

}  // namespace
