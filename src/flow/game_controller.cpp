#include "flow/game_controller.h"

#include <algorithm>

#include "audio/sound_controller.h"
#include "config/config_variables.h"
#include "gameplay/camera_controller.h"
#include "gameplay/level_controller.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "platform/tween/tween_engine.h"

namespace {
vn::Ref<GameController> gInstance;
}

GameController* GameController::Instance() { return gInstance.Get(); }

void GameController::Reflect(vn::FieldTable<GameController>& f) {
  f.Field("isHasLevelHint", &GameController::isHasLevelHint)
      .Field("currentLevel", &GameController::currentLevel)
      .Field("currentIdBall", &GameController::currentIdBall)
      .Field("gameMode", &GameController::gameMode);
}
VN_DEFINE_COMPONENT(GameController)

void GameController::Awake() {
  if (!gInstance) gInstance = this;
}

void GameController::OnDestroy() {
  if (auto* tweens = vn::TweenEngine::Current()) tweens->Kill(this);
  if (gInstance.Get() == this) gInstance.Reset();
}

void GameController::SetCurrentIDLevel(int32_t level) { currentLevel = std::clamp(level, 1, ConfigVariables::MAX_LEVEL); }

void GameController::SetCurrentIdBall(int32_t id) { currentIdBall = id < 2 ? 1 : id; }

LevelController* GameController::ObjLevel() const { return objLevel.Get(); }
void GameController::SetObjLevel(LevelController* level) { objLevel = level; }

LevelController* GameController::BuildLevelObject(const LevelController& levelTemplate, BallBase* ball) {
  vn::Scene* scene = gameObject()->scene();
  vn::GameObject* object = scene ? scene->Instantiate(*levelTemplate.gameObject(), gameObject()) : nullptr;
  LevelController* level = object ? object->GetComponent<LevelController>() : nullptr;
  if (!level) return nullptr;
  objLevel = level;
  level->OnCustomStart(ball);
  object->SetActive(true);
  return level;
}

void GameController::Start() {}
void GameController::OnApplicationPause(bool /*paused*/) {}

void GameController::TouchInScreenToSpawnNextBall() {
  if (onHint) {
    // Closing the hint display is the skills' business; the tap is used up either way.
    return;
  }
  if (LevelController* level = objLevel.Get()) level->TouchInScreenToSpawnNextBall(false);
}

void GameController::ShowEndGame(EEndGameStage endGameStage) {
  if (SoundController* sound = SoundController::Instance()) sound->StopMusicBG();
  eEndGame = endGameStage;
  if (currentGameStage == EGameStage::END_GAME) return;
  HideTimeCounter();
  currentGameStage = EGameStage::END_GAME;
  LevelController* level = objLevel.Get();
  if (endGameStage == EEndGameStage::LOSE) {
    if (CameraController* camera = CameraController::Instance()) camera->Shake();
    if (SoundController* sound = SoundController::Instance()) {
      sound->StopAllBeat();
      sound->PlayEffect(EIDSoundEffect::Lose, ConfigVariables::TIME_LOSE_GAME_SOUND, 1);
    }
    if (level) level->ProcessGameLose();
  } else {
    if (SoundController* sound = SoundController::Instance())
      sound->PlayEffect(EIDSoundEffect::Win, ConfigVariables::TIME_WIN_GAME_SOUND, 1);
    if (level) level->ProcessGameWin();
  }
}

void GameController::ClearAllBallDraft() {
  if (LevelController* level = objLevel.Get()) level->ClearAllBallDraft();
  TWHandleSkillShadowBall.Kill();
  InteractableToolTip();
}

void GameController::SynchronizeBall() {
  if (LevelController* level = objLevel.Get()) level->SynchronizeBall();
}

// The battle screen is not part of the scene yet; these are where its calls go.
void GameController::UpdateBoardNextBall(int /*turn*/) {}
void GameController::ShowTimeCounter() {}
void GameController::HideTimeCounter() {}
void GameController::UpdateTimeCounter(float /*time*/) {}
void GameController::HideToolTip() {}
void GameController::ShowUIToCountDown() {}
void GameController::UnInteractableToolTip() {}
void GameController::InteractableToolTip() {}
void GameController::ShowBtnShadown() { InteractableToolTip(); }
void GameController::ShowBtnSkillHint() { InteractableToolTip(); }
// The start-up overlay is not part of the scene yet.
void GameController::HideLogo() {}
