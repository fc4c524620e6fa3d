#pragma once
#include <cstdint>

#include "flow/e_end_game_stage.h"
#include "flow/e_game_mode.h"
#include "flow/e_game_stage.h"
#include "flow/e_popup_name.h"
#include "platform/scene/behaviour.h"
#include "platform/tween/tween.h"

class LevelController;

/// The hub of the game, reached through Instance(). This is the part the running level relies on: the stage,
/// the open popup, the chosen skin, the movement mode, the result, and the calls a level makes while it plays.
/// The screens it forwards to are wired in as they are built; until then those calls change nothing.
class GameController : public vn::Behaviour {
  VN_COMPONENT(GameController, vn::Behaviour)

  /// The registered controller, or null.
  static GameController* Instance();

  vn::Ref<LevelController> objLevel;      ///< the running level, or none
  vn::Ref<LevelController> objLevelHint;  ///< its hint layout, or none
  bool isHasLevelHint = true;
  int32_t currentLevel = 1;
  int32_t currentIdBall = 1;
  EGameStage currentGameStage = EGameStage::PRE;
  EGameMode gameMode = EGameMode::NORMAL;  ///< scene data; fixed while the game runs
  EEndGameStage eEndGame = EEndGameStage::WIN;
  bool onHint = false;
  bool popupShowing = false;
  EPopupName currentPopupType = EPopupName::NONE;
  vn::Tween TWHandleSkillShadowBall;  ///< the pending end of a shadow test run

  int32_t CurrentIDLevel() const { return currentLevel; }
  /// Clamped to 1..MAX_LEVEL.
  void SetCurrentIDLevel(int32_t level);
  int32_t CurrentIdBall() const { return currentIdBall; }
  /// Any id below 2 is stored as 1.
  void SetCurrentIdBall(int32_t id);
  EGameStage CurrentGameStage() const { return currentGameStage; }
  void SetCurrentGameStage(EGameStage stage) { currentGameStage = stage; }
  EGameMode GameMode() const { return gameMode; }
  EEndGameStage EEndGame() const { return eEndGame; }
  EEndGameStage CheckEndGameStage() const { return eEndGame; }
  EPopupName CurrentPopupType() const { return currentPopupType; }
  void SetCurrentPopupType(EPopupName popup) { currentPopupType = popup; }
  bool PopupShowing() const { return popupShowing; }
  LevelController* ObjLevel() const;
  void SetObjLevel(LevelController* level);

  /// A tap that passed the play screen's gate: closes the hint display, else releases the next turn.
  void TouchInScreenToSpawnNextBall();
  /// Ends the running level. A second call while the stage is END_GAME only records the result.
  void ShowEndGame(EEndGameStage endGameStage);
  /// A shadow beat touched something during its test run: the release is cancelled.
  void ClearAllBallDraft();
  void SynchronizeBall();

  // Battle-screen pass-throughs the level calls.
  void UpdateBoardNextBall(int turn);
  void ShowTimeCounter();
  void HideTimeCounter();
  void UpdateTimeCounter(float time);
  void HideToolTip();
  void ShowUIToCountDown();
  void UnInteractableToolTip();
  void InteractableToolTip();
  void ShowBtnShadown();
  void ShowBtnSkillHint();
  /// The resource cache calls it once its first loading step is done.
  void HideLogo();

  void Awake() override;
  void OnDestroy() override;
};
