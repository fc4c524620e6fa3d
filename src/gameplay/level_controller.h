#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "config/i_cache_template.h"
#include "gameplay/e_line_type.h"
#include "gameplay/line_rotate.h"
#include "gameplay/turn_info.h"
#include "platform/core/math.h"
#include "platform/scene/behaviour.h"

namespace vn {
class TranslateCursor;
class RotateCursor;
}  // namespace vn
class BallBase;
class BallController;
class LineHightLight;

/// One level: its authored layout and turn data, and the turn engine that plays it. Lines are the children
/// of trsLineGroup (child i is line i + 1), markers those of trsPointGroup; child 1 of the level is its
/// background.
class LevelController : public vn::Behaviour, public ICacheTemplate {
  VN_COMPONENT(LevelController, vn::Behaviour)

  /// A level template files itself among the levels or the hint levels under its id.
  EFiled FileIn(MCacheData& cache, EKind kind) override;

  // Authored.
  bool isLevelHint = false;
  vn::Ref<vn::GameObject> trsPointGroup;
  vn::Ref<vn::GameObject> trsLineGroup;
  vn::Ref<vn::GameObject> trsMoveLine;
  int32_t idWorld = 0;
  int32_t id = 0;
  int32_t musicID = 0;
  bool isAllCircle = false;
  bool isAllEllipse = false;
  bool isAllSquareNormal = false;
  bool isAllTriangleNormal = false;
  bool isAllRhombus = false;
  bool isAllLines = false;
  bool isCustom = false;
  float moveTime = 4;   ///< seconds per lap of a closed line (there and back on an open one)
  int32_t numberStep = 4;
  float timeWin = 3;    ///< remaining countdown seconds; set to 3 when the countdown starts
  std::vector<TurnInfo> turns;
  std::vector<int32_t> lineBallsAuto;
  std::vector<int32_t> lineBallsAutoForHint;
  std::vector<LineRotate> linesRotate;
  vn::Vec3 posSpawnBall{100, 0, 0};

  // Run time.
  std::vector<vn::Ref<vn::GameObject>> points;
  std::vector<vn::Ref<vn::GameObject>> lines;
  std::vector<vn::Ref<BallController>> ballsActive;
  std::vector<vn::Ref<BallController>> ballsActiveDraft;
  std::vector<vn::Ref<BallController>> autoBallsActive;
  std::vector<vn::Ref<vn::TranslateCursor>> bGCcsActive;
  std::vector<vn::Ref<LineHightLight>> lineHightLights;
  int32_t nextTurnPointIndex = 0;
  int32_t currentTurn = 0;
  bool hasCaptainBall = false;
  bool isFullBall = false;
  bool isCountingDownToWin = false;
  vn::Ref<vn::GameObject> trsBG;
  bool shadowSkillOn = false;
  int32_t indexDraftCurrentTurn = 0;

  int32_t Id() const { return id; }
  int32_t IdWorld() const { return idWorld; }
  const std::vector<TurnInfo>& Turns() const { return turns; }
  float MoveTime() const { return moveTime; }
  int32_t NumberStep() const { return numberStep; }
  bool IsLevelHint() const { return isLevelHint; }
  bool IsFullBall() const { return isFullBall; }
  bool IsCountingDownToWin() const { return isCountingDownToWin; }
  bool ShadowSkillOn() const { return shadowSkillOn; }
  void SetShadowSkillOn(bool on) { shadowSkillOn = on; }
  int32_t CurrentTurn() const { return currentTurn; }
  int32_t NextTurnPointIndex() const { return nextTurnPointIndex; }
  int32_t TurnCount() const { return static_cast<int32_t>(turns.size()); }

  /// Prepares the level once, right after it was created; `ball` is the chosen skin's beat template.
  void OnCustomStart(BallBase* ball);
  /// A tap (`isDraft` false) or a shadow-skill release (`isDraft` true).
  void TouchInScreenToSpawnNextBall(bool isDraft);
  void ProcessGameLose();
  void ProcessGameWin();
  void HideActiveBall();
  void ShowActiveBall();

  // Called by beats.
  void ShowAndCountDownToWin();
  void StartWormsMove();
  void StopWormsMoving();

  // Steps of the turn engine, public for the skills.
  void StartCurrentTurn(bool isDraft);
  void SpawnLinesInTurn(int nextTurnIndex, const std::function<void(vn::TranslateCursor*, vn::RotateCursor*)>& onLine);
  BallController* SpawnBall(vn::TranslateCursor* translate, vn::RotateCursor* rotate, bool isAutoBeat);
  void SpawnBallsAuto(const std::function<void(std::vector<BallController*>&)>& onStartBalls);
  void SpawnLineAutoBall(int indexLine, const std::function<void(vn::TranslateCursor*)>& onLine);
  void StartBallsAuto(std::vector<BallController*>& balls);
  void IncreaseCurrentTurn();
  void IncreaseAndShowNextPoint();
  void FullBall();
  void PlayOnBeat();
  void PlayMuteAllBeat();
  void ShowPoints(int nextTurnIndex);
  /// `index` is the 1-based line number.
  void ShowPoint(int index);
  void HideAllPointSpawnBall(bool isAutoHide);
  void StartCountWin();
  void StopCountWin();
  void AddLinesRotate();
  void InitAllLine(ELineType type, vn::GameObject* parent);
  /// The line type the shape flags give to every line.
  ELineType LineTypeOfLevel() const;
  /// Editor operation: turns the level into a custom-shape level with a highlight on every line.
  void AddLineHightLight();

  // Skills.
  void ClearAllBallDraft();
  void BallDraftToLive();
  void SkipTurn();
  void StartSkipTurn();
  void SynchronizeBall();

  void OnDestroy() override;

 private:
  vn::Routine CountDownToWin();
  vn::GameObject* CopyLine(int lineIndex);
  BallBase* skinTemplate_ = nullptr;  // the chosen skin's template, held by the resources for the run
};
