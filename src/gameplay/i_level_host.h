#pragma once
#include <cstdint>

#include "gameplay/e_end_game_stage.h"
#include "gameplay/e_game_mode.h"
#include "gameplay/e_game_stage.h"

class MCacheData;
namespace vn {
class Component;
}

/// What level play reads from and calls back on the game around it (the game controller): the stage, the
/// chosen beat, the battle screen's counters and the end of a level.
class ILevelHost {
 public:
  /// The registered host of the game this thread runs, or null (a level on its own).
  static ILevelHost* Instance();
  /// The first host registered in a game stays until its component goes; `host` is `owner` itself.
  static void Register(vn::Component* owner, ILevelHost* host);
  static void Unregister(const vn::Component* owner);

  /// What level play looks up by key; null when nothing is loaded.
  virtual MCacheData* Resources() const = 0;
  virtual EGameStage CurrentGameStage() const = 0;
  /// A popup is up: taps go to it, not to the level.
  virtual bool IsPopupOpen() const = 0;
  virtual EGameMode GameMode() const = 0;
  virtual int32_t CurrentIdBall() const = 0;

  virtual void ShowTimeCounter() = 0;
  virtual void HideTimeCounter() = 0;
  virtual void UpdateTimeCounter(float time) = 0;
  virtual void UpdateBoardNextBall(int turn) = 0;
  virtual void UnInteractableToolTip() = 0;
  virtual void HideToolTip() = 0;
  virtual void ShowUIToCountDown() = 0;
  virtual void ShowBtnShadown() = 0;
  virtual void ShowEndGame(EEndGameStage endGameStage) = 0;
  virtual void ClearAllBallDraft() = 0;

 protected:
  ~ILevelHost() = default;
};
