/*
 * Plays one-shot effects and looping beat tracks on audio sources made as child objects, and fades
 * their volumes with tweens. PlayMuteBeat starts a track silently and PlayOnBeat later raises its
 * volume, so the track is already running when it is first heard. StopAllBeat and StopMusicBG fade
 * out and then destroy. The tweens carry the controller as their tag, so one Kill reaches them
 * all, and their callbacks hold vn::Ref handles that they test before use.
 */
#include "audio/sound_controller.h"

#include "config/config_variables.h"
#include "config/m_cache.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clip_field.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/scene/game_slot.h"
#include "platform/scene/scene.h"
#include "platform/storage/preferences.h"
#include "platform/tween/tweens.h"

namespace {
vn::GameSlot<SoundController> gInstance;  // one per game
}

SoundController* SoundController::Instance() { return gInstance.Get(); }

// Resources assigned to this controller win over the shared cache. The result can be null, so
// callers test it.
const MCacheData* SoundController::Resources() const { return resources ? resources : MCache::Instance(); }

void SoundController::Reflect(vn::FieldTable<SoundController>& f) {
  f.Field("musics", &SoundController::musics)
      .Field("effects", &SoundController::effects)
      .Field("audioBG", &SoundController::audioBG)
      .Field("trsContentBeatInLevel", &SoundController::trsContentBeatInLevel);
}
VN_DEFINE_COMPONENT(SoundController)

void SoundController::Awake() {
  // The first controller to wake keeps the slot; a later one leaves it alone.
  if (!gInstance) gInstance = this;
}

void SoundController::OnDestroy() {
  Tweens().Kill(this);
  // Only the holder empties the slot, so destroying a second controller does not unregister the
  // first.
  if (gInstance.Get() == this) gInstance.Reset();
}

vn::GameObject* SoundController::BeatParent() {
  // Uses the object set through the field table if there is one; otherwise makes it at the first
  // beat and keeps it for the next.
  if (!trsContentBeatInLevel) trsContentBeatInLevel = gameObject()->CreateChild("trsContentBeatInLevel");
  return trsContentBeatInLevel.Get();
}

void SoundController::PlayEffect(EIDSoundEffect eID, float timeSound, float vol) {
  // With nothing saved the default 1 applies, so sound is on. When it is off, no object is made.
  if (vn::Preferences::Instance().GetInt(ConfigVariables::SETTING_SOUND, 1) <= 0) return;
  vn::GameObject* go = gameObject()->CreateChild(EffectName(eID));
  auto* source = go->AddComponent<vn::AudioSource>();
  source->playOnAwake = false;
  const MCacheData* assets = Resources();
  source->clip = assets ? assets->GetSfx(EffectName(eID)) : nullptr;
  source->volume = vol;
  if (source->clip) source->Play();  // a missing clip is silent, its object still comes and goes
  const float t = timeSound > 0 ? timeSound : ConfigVariables::TIME_AUTO_DESTROY_SOUND_AFFECT;
  vn::Ref<vn::AudioSource> sourceRef(source);
  vn::Ref<vn::GameObject> goRef(go);
  vn::Ref<SoundController> self(this);
  // The time is used twice: the effect keeps its volume for `t` seconds, then fades for another
  // `t`. With timeSound 1.5 its object is destroyed after about 3 seconds.
  Tweens().DelayedCall(t, [self, sourceRef, goRef, t] {
    SoundController* controller = self.Get();
    vn::AudioSource* s = sourceRef.Get();
    if (!controller || !s) return;
    controller->Tweens().Value(s->volume, 0, t, [sourceRef](float v) {
      if (vn::AudioSource* src = sourceRef.Get()) src->volume = v;
    }).SetEase(vn::Ease::Linear).SetTag(controller).OnComplete([goRef] {
      if (vn::GameObject* g = goRef.Get()) vn::Destroy(g);
    });
  }).SetTag(this);
}

// Tracks must be started in the order 1, 2, 3, because PlayOnBeat finds a source by its position
// in listAudioBeat and not by a stored id. If track 3 were started first, PlayOnBeat(1) would fade
// that one in.
void SoundController::PlayMuteBeat(int musicID, int beatID) {
  const MCacheData* assets = Resources();
  const MusicData* song = assets ? assets->GetSong(musicID) : nullptr;
  if (!song) {
    vn::Log::Error("SoundController: song " + std::to_string(musicID) + " is not loaded");
    return;
  }
  // Track ids count from 1, so id 1 is audios[0]. A refused id leaves both lists untouched.
  if (beatID < 1 || beatID > static_cast<int>(song->audios.size())) {
    vn::Log::Error("SoundController: song " + std::to_string(musicID) + " has no track " + std::to_string(beatID));
    return;
  }
  const std::shared_ptr<vn::AudioClip>& clip = song->audios[beatID - 1];
  listBeatActive.push_back(beatID);
  vn::GameObject* go = BeatParent()->CreateChild(song->name + "->" + (clip ? clip->name() : std::string()));
  auto* source = go->AddComponent<vn::AudioSource>();
  source->playOnAwake = false;
  // Added even when the clip is null, so the tracks after it keep their positions.
  listAudioBeat.push_back(source);
  source->clip = clip;
  source->volume = 0;
  source->loop = true;
  if (clip) source->Play();
}

void SoundController::PlayOnBeat(int beatID) {
  // With music off the track stays as it is, looping at volume 0.
  if (vn::Preferences::Instance().GetInt(ConfigVariables::SETTING_MUSIC, 1) <= 0) return;
  if (beatID < 1 || beatID > static_cast<int>(listAudioBeat.size())) return;
  vn::Ref<vn::AudioSource> source = listAudioBeat[beatID - 1];
  if (!source) return;
  Tweens().Value(0, 1, 0.2f, [source](float v) {
    if (vn::AudioSource* s = source.Get()) s->volume = v;
  }).SetTag(this);
}

void SoundController::StopAllBeat() {
  vn::GameObject* parent = trsContentBeatInLevel.Get();
  if (!parent) return;
  // Drops handles whose objects are already gone, so the list does not grow from stop to stop.
  std::erase_if(stoppingBeats_, [](const vn::Ref<vn::GameObject>& go) { return !go; });
  vn::Ref<SoundController> self(this);
  for (const auto& child : parent->children()) {
    auto* source = child->GetComponent<vn::AudioSource>();
    if (!source) continue;
    vn::Ref<vn::GameObject> childRef(child.get());
    vn::Ref<vn::AudioSource> sourceRef(source);
    // Remembered so that FinishStoppingBeats can complete the stop if this fade is killed before
    // its OnComplete runs.
    stoppingBeats_.push_back(childRef);
    // From the current volume: a second stop during a fade carries on from where the first one got to.
    Tweens().Value(source->volume, 0, 0.2f, [sourceRef](float v) {
      if (vn::AudioSource* s = sourceRef.Get()) s->volume = v;
    }).SetTag(this).OnComplete([self, childRef] {
      // The lists are emptied when a fade ends, not when the stop is asked for, so for 0.2 s
      // PlayOnBeat can still find the old sources.
      if (SoundController* controller = self.Get()) {
        controller->listBeatActive.clear();
        controller->listAudioBeat.clear();
      }
      if (vn::GameObject* g = childRef.Get()) vn::Destroy(g);
    });
  }
}

void SoundController::FinishStoppingBeats() {
  bool any = false;
  for (const auto& ref : stoppingBeats_) {
    vn::GameObject* go = ref.Get();
    if (!go || go->IsDestroying()) continue;
    if (auto* source = go->GetComponent<vn::AudioSource>()) source->volume = 0;
    vn::Destroy(go);
    any = true;
  }
  stoppingBeats_.clear();
  // If nothing was still fading, the lists are left alone, so tracks started since the last stop
  // stay reachable.
  if (any) {
    listBeatActive.clear();
    listAudioBeat.clear();
  }
}

void SoundController::StopMusicBG() {
  vn::AudioSource* bg = audioBG.Get();
  // Without a background source the whole call does nothing, and beat fades run on undisturbed.
  if (!bg) return;
  vn::Ref<vn::AudioSource> bgRef(bg);
  vn::Ref<SoundController> self(this);
  Tweens().Value(bg->volume, 0, 0.2f, [bgRef](float v) {
    if (vn::AudioSource* s = bgRef.Get()) s->volume = v;
  }).SetTag(this).OnComplete([self, bgRef] {
    SoundController* controller = self.Get();
    if (!controller) return;
    controller->listMusicActive.clear();
    if (vn::AudioSource* s = bgRef.Get()) vn::Destroy(s->gameObject());
    controller->Tweens().Kill(controller);
    // The kill also took the fades of a StopAllBeat still running (a loss stops both at once); finish
    // those here, or the song would go on looping at whatever volume the fade had reached.
    controller->FinishStoppingBeats();
  });
}

void SoundController::PlayMusicBG(EMusicBGName /*eMusic*/, bool /*loop*/) {}
