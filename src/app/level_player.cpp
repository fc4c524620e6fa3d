/*
 * Sets up a single level outside the menus and follows it to its result. Build fills a registry of
 * beats, materials and music, from the packaged cache or from a beats folder, loads the level
 * template against it, then creates the camera and controllers and lets the game controller build
 * the level. From there the frame loop drives it: one hook turns input into taps, another notes
 * when the result first shows. The query methods read the controller and level through plain
 * pointers, so the scene must still hold those objects when they are called.
 */
#include "app/level_player.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "audio/sound_controller.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "gameplay/ball_base.h"
#include "gameplay/camera_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_template_file.h"
#include "platform/audio/audio_clip.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/scene.h"
#include "platform/time/frame_loop.h"

namespace app {

namespace {

// Beats and markers authored without a picture are drawn as a small disc.
std::shared_ptr<vn::Sprite> DiscSprite() {
  // The lambda runs on the first call and later calls share the same sprite.
  static std::shared_ptr<vn::Sprite> sprite = [] {
    const int size = 64;
    auto tex = std::make_shared<vn::Texture>(size, size, "level_player_disc");
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        float d = std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f);
        // Alpha is 31.5 - d clamped to 0..1, with d measured from the pixel's centre: opaque up to
        // 30.5 pixels from the middle, clear from 31.5. The one-pixel ramp softens the edge and
        // keeps the disc inside the texture.
        tex->SetPixel(x, y, vn::Color{1, 1, 1, vn::Clamp01(size / 2.0f - 0.5f - d)});
      }
    auto s = vn::Sprite::FromTexture(tex, 128);
    s->name = "disc";
    return s;
  }();
  return sprite;
}

void GivePictures(vn::GameObject& root, bool skipBackground) {
  for (auto* renderer : root.GetComponentsInChildren<vn::SpriteRenderer>(true)) {
    if (renderer->sprite) continue;
    // A renderer directly under the root counts as background and stays without a picture; the
    // ones deeper down get the disc.
    if (skipBackground && renderer->gameObject()->parent() == &root) continue;
    renderer->sprite = DiscSprite();
  }
}

// A two-second loop with one soft blip, placed and pitched by the track's number, so that the tracks a turn
// unmutes can be heard adding up.
std::shared_ptr<vn::AudioClip> ToneTrack(int track, const std::string& name) {
  const int rate = vn::MIXER_SAMPLE_RATE;
  // Two seconds of interleaved stereo: 2 * rate frames with two floats each.
  std::vector<float> samples(static_cast<size_t>(2 * rate) * 2, 0.0f);
  // Each track sounds four semitones above the one before: track 1 is 220 Hz, track 4 is 440 Hz.
  const double frequency = 220.0 * std::pow(2.0, (track - 1) * 4 / 12.0);
  // Tracks 1 to 4 start at 0, 0.5, 1 and 1.5 s; track 5 shares the slot of track 1 at a higher
  // pitch.
  const int start = ((track - 1) % 4) * rate / 2;
  const int length = rate / 5;
  for (int i = 0; i < length; ++i) {
    double t = static_cast<double>(i) / rate;
    // After 0.2 s the decay has reached exp(-3.6), about 3%, so the blip can stop there without an
    // audible click.
    float v = static_cast<float>(0.25 * std::sin(2 * vn::kPi * frequency * t) * std::exp(-t * 18));
    size_t at = static_cast<size_t>((start + i) % (2 * rate)) * 2;
    samples[at] += v;
    samples[at + 1] += v;
  }
  return std::make_shared<vn::AudioClip>(name, std::move(samples));
}

std::shared_ptr<vn::Material> LineMaterial(const char* name, vn::Color color, float width) {
  auto m = std::make_shared<vn::Material>();
  m->name = name;
  m->color = color;
  m->width = width;
  return m;
}

}  // namespace

// Defined here rather than in the header because the unique_ptr members point to types the header
// only declares.
LevelPlayer::LevelPlayer() = default;

// Both hooks capture this, so they must leave the loop before the player does. The loop therefore
// has to outlive the player; a hook id of 0 means none was added.
LevelPlayer::~LevelPlayer() {
  if (loop_) {
    if (watchHook_) loop_->RemoveHook(watchHook_);
    if (tapHook_) loop_->RemoveHook(tapHook_);
  }
}

// A failed Build leaves what it has already created in the scene, such as the cache or camera
// object, so the caller has to clear the scene before trying again.
bool LevelPlayer::Build(vn::Scene& scene, vn::FrameLoop& loop, const Options& options, std::string* error) {
  loop_ = &loop;
  namespace fs = std::filesystem;
  // For "x/Levels/Level_3.json" the default is "x/beats". The store below is then rooted at "x"
  // and gets "beats" as the folder to read.
  fs::path beats = options.beatsFolder.empty() ? fs::path(options.levelFile).parent_path().parent_path() / "beats"
                                               : fs::path(options.beatsFolder);
  if (options.useCache) {
    if (!LoadCache(scene, loop, error)) return false;
    registry_ = cache_;
  } else {
    ownRegistry_ = std::make_unique<MCacheData>();
    registry_ = ownRegistry_.get();
    store_ = std::make_unique<vn::ResourceStore>(beats.parent_path().string());
    if (LevelTemplateFile::LoadBeatTemplates(*store_, beats.filename().string(), *registry_) == 0) {
      *error = "no beat templates in " + beats.string();
      return false;
    }
  }
  for (auto& [id, ball] : registry_->playerBalls) GivePictures(*ball->gameObject(), false);
  // emplace keeps an entry that already exists, so line materials from the cache win over these
  // plain ones.
  registry_->materials.emplace("line_show", LineMaterial("line_show", vn::Color{1, 1, 1, 1}, 1.6f));
  registry_->materials.emplace("line_hide", LineMaterial("line_hide", vn::Color{0.45f, 0.45f, 0.55f, 1}, 1.0f));

  vn::PrefabAssets* assets = store_ ? static_cast<vn::PrefabAssets*>(store_.get()) : &vn::ResourceStore::Instance();
  LevelTemplateFile::Loaded loaded = LevelTemplateFile::Load(options.levelFile, assets, *registry_);
  if (!loaded.level) {
    *error = loaded.error;
    return false;
  }
  levelTemplate_ = loaded.level;
  GivePictures(*levelTemplate_, true);
  // A song that is not loaded gets one tone per track. The number of tracks stays as the music
  // data has it, so the turns still match them.
  if (const MusicLevelsData* music = registry_->GetMusicLevel(levelTemplate_->GetComponent<LevelController>()->id)) {
    auto song = registry_->musicsData.find(music->idMusic);
    bool packaged = cache_ && cache_->IsMusicLevelLoaded(music->idMusic);  // a real song: keep it
    if (song != registry_->musicsData.end() && !packaged)
      for (size_t k = 0; k < song->second.audios.size(); ++k)
        song->second.audios[k] = ToneTrack(static_cast<int>(k + 1), "track_" + std::to_string(k + 1));
  }

  vn::GameObject* cameraObject = scene.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform.SetLocalPosition({0, 0, -10});
  auto* cam = cameraObject->AddComponent<vn::Camera>();
  cam->orthographicSize = 6.5f;
  cam->backgroundColor = vn::Color{0.07f, 0.07f, 0.11f, 1};
  cameraObject->AddComponent<CameraController>();

  vn::GameObject* root = scene.CreateObject("GameController");
  game_ = root->AddComponent<GameController>();
  game_->resources = registry_;
  root->AddComponent<SoundController>()->resources = registry_;
  EGameMode mode = options.gameMode >= 0 ? static_cast<EGameMode>(options.gameMode)
                                          : (loaded.hasGameMode ? loaded.gameMode : EGameMode::NORMAL);
  game_->gameMode = mode;
  game_->SetCurrentIdBall(options.skin);
  // Asks for the id the controller now holds, not options.skin, because that id picks the beat
  // template handed to BuildLevelObject below.
  if (!registry_->GetBallTemplate(game_->CurrentIdBall())) {
    *error = "no beat template with id " + std::to_string(game_->CurrentIdBall());
    return false;
  }
  game_->SetCurrentGameStage(EGameStage::PLAYING);
  // The loader made sure the root has a LevelController.
  level_ = game_->BuildLevelObject(*levelTemplate_->GetComponent<LevelController>(),
                                   registry_->GetBallTemplate(game_->CurrentIdBall()));
  if (!level_) {
    *error = options.levelFile + ": the level could not be built under the game controller";
    return false;
  }
  // Taken after all loading, since LoadCache advances the same clock; Elapsed counts from here.
  preparedAt_ = loop.time().time;
  // The negative start value makes this store the first frame with a result and leave it alone
  // afterwards.
  watchHook_ = loop.AddHook(vn::FrameLoop::Phase::AfterLateUpdate, [this] {
    if (endedAfter_ < 0 && Ended()) endedAfter_ = Elapsed();
  });
  return true;
}

// Gives up after 120 frames of 1/60 s, two seconds of game time. These are full loop frames, so
// whatever else is in the scene advances too.
bool LevelPlayer::LoadCache(vn::Scene& scene, vn::FrameLoop& loop, std::string* error) {
  cache_ = scene.CreateObject("MCache")->AddComponent<MCache>();
  // The cache spreads its loading over a few frames, a 0.18 s wait among them; run those frames now.
  for (int frame = 0; frame < 120 && !cache_->LoadDone(); ++frame) loop.Advance(1.0 / 60.0);
  if (!cache_->LoadDone()) {
    *error = "the packaged resources did not finish loading (the log says why)";
    return false;
  }
  // The first local song stands for all of them: if it is loaded, the local songs are not loaded
  // again.
  if (!cache_->IsMusicLevelLoaded(MCache::LocalSongs().front().id)) {
    cache_->LoadLocalMusics();
    cache_->WaitForLocalMusics();
  }
  return true;
}

void LevelPlayer::Tap() {
  if (game_) game_->TouchInScreenToSpawnNextBall();
}

// Call once per player: tapHook_ holds a single id, and a second call would overwrite the one the
// destructor needs. The input must outlive the hook.
void LevelPlayer::ListenForTaps(vn::FrameLoop& loop, vn::Input& input) {
  vn::Input* in = &input;
  tapHook_ = loop.AddHook(vn::FrameLoop::Phase::BeforeUpdate, [this, in] {
    bool touched = false;
    // Click, touch and Enter are merged into one condition, so a frame releases at most one turn
    // here, even when several arrive together.
    for (const auto& touch : in->Touches()) touched = touched || touch.phase == vn::TouchPhase::Began;
    if (in->IsButtonDown(0) || touched || in->IsKeyDown(vn::KeyCode::Return)) Tap();
  });
}

bool LevelPlayer::Ended() const { return game_ && game_->CurrentGameStage() == EGameStage::END_GAME; }
EEndGameStage LevelPlayer::Result() const { return game_ ? game_->EEndGame() : EEndGameStage::LOSE; }
// Keeps counting after the result; endedAfter_ holds the frozen time.
double LevelPlayer::Elapsed() const { return loop_ ? loop_->time().time - preparedAt_ : 0; }
int LevelPlayer::TurnsReleased() const { return level_ ? level_->currentTurn : 0; }
int LevelPlayer::TurnCount() const { return level_ ? level_->TurnCount() : 0; }

std::string LevelPlayer::Summary() const {
  char line[128];
  const char* result = !Ended() ? "NONE" : (Result() == EEndGameStage::WIN ? "WIN" : "LOSE");
  std::snprintf(line, sizeof line, "%s %.3f s, turns %d/%d", result, Ended() ? endedAfter_ : Elapsed(), TurnsReleased(),
                TurnCount());
  return line;
}

}  // namespace app
