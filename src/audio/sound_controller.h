#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/e_id_sound_effect.h"
#include "audio/e_music_bg_name.h"
#include "platform/scene/behaviour.h"

class MCacheData;

namespace vn {
class AudioClip;
class AudioSource;
}  // namespace vn

/// Sound effects by id, and a level's song as parallel looping beat tracks that start muted and are faded in
/// turn by turn. Effects follow "SETTING_SOUND", beat tracks "SETTING_MUSIC".
class SoundController : public vn::Behaviour {
  VN_COMPONENT(SoundController, vn::Behaviour)

  static SoundController* Instance();

  /// The effect clips and songs it plays. Null: the registered cache's; a test or tool sets its own.
  MCacheData* resources = nullptr;
  const MCacheData* Resources() const;

  std::vector<std::shared_ptr<vn::AudioClip>> musics;   ///< authored; the operations do not use them
  std::vector<std::shared_ptr<vn::AudioClip>> effects;  ///< authored; the operations do not use them
  vn::Ref<vn::AudioSource> audioBG;              ///< authored background source; may be absent
  vn::Ref<vn::GameObject> trsContentBeatInLevel;  ///< the beat-track sources live under it
  std::vector<std::string> listMusicActive;
  std::vector<int32_t> listBeatActive;  ///< started beat ids, in start order
  std::vector<vn::Ref<vn::AudioSource>> listAudioBeat;  ///< same order as listBeatActive

  std::vector<std::string>& ListMusicActive() { return listMusicActive; }
  std::vector<int32_t>& ListBeatActive() { return listBeatActive; }

  /// `timeSound` <= 0 means the default 0.7 s; the effect sounds that long, then fades out as long.
  void PlayEffect(EIDSoundEffect eID, float timeSound, float vol);
  /// Starts track `beatID` (1-based) of song `musicID`, looping at volume 0. An unknown song or a track
  /// outside the song is a content fault: logged, nothing started.
  void PlayMuteBeat(int musicID, int beatID);
  /// Fades a started track in over 0.2 s; nothing for a track that was not started.
  void PlayOnBeat(int beatID);
  /// Fades every beat track out over 0.2 s from its current volume, then removes the tracks.
  void StopAllBeat();
  /// Fades the background source out over 0.2 s and removes it; its end also cancels every pending
  /// fade and effect hold of this controller.
  void StopMusicBG();
  /// Starts no music: the home menu has none.
  void PlayMusicBG(EMusicBGName eMusic, bool loop);

  void Awake() override;
  void OnDestroy() override;

 private:
  vn::GameObject* BeatParent();
  /// Ends the beat fades a StopAllBeat left running: silences and removes their tracks at once.
  void FinishStoppingBeats();

  std::vector<vn::Ref<vn::GameObject>> stoppingBeats_;  // tracks whose fade-out is running
};
