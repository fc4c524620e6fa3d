#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gameplay/ball_base.h"
#include "gameplay/e_game_mode.h"
#include "platform/core/math.h"
#include "platform/tween/animation_curve.h"

namespace vn {
class CurveMath;
class LineRenderer;
class ParticleSystem;
class Rigidbody2D;
class SplineCurve;
class Sprite;
class TrailRenderer;
}  // namespace vn

/// A beat: travels its line continuously (NORMAL), in lock-step behind the captains (WORM_V1) or in steps
/// of its own drawn as a short worm (WORM_V2). Child 0 is its picture, child 1 its trail.
class BallController : public BallBase {
  VN_COMPONENT(BallController, BallBase)

  EGameMode gameMode = EGameMode::NORMAL;
  vn::Ref<vn::Rigidbody2D> rigi;
  vn::Ref<vn::ParticleSystem> fxMoving;
  bool isCaptainBall_V2 = false;
  vn::Ref<vn::SplineCurve> bGCurve;
  vn::Ref<vn::CurveMath> gCcMath;
  std::vector<float> steps;  ///< cumulative step end distances; the last is `dis`
  int32_t nextStep = 0;
  float moveTime = 0;  ///< one step: level moveTime / numberStep
  vn::Ref<vn::LineRenderer> mainRenderer;
  vn::Ref<vn::LineRenderer> mainShowRenderer;
  vn::Ref<vn::LineRenderer> headRenderer;
  vn::Ref<vn::TrailRenderer> trailRenderer;
  std::vector<float> distanceMainWorm;
  std::vector<float> distanceMainWormShow;
  std::vector<float> distanceWorm;
  std::vector<float> disHead;
  int32_t lenghtMainWorm = 8;
  int32_t lenghtMainWormShow = 4;
  int32_t lenghtHeadWorm = 4;
  float lenghtScaleHeadWorm = 0.4f;
  vn::Ref<vn::GameObject> trsAv;
  bool isAllowMove = true;
  bool isBallLast = false;
  int32_t idTurn = 0;
  vn::AnimationCurve curve;  ///< ease of every step
  bool isCreate = true;
  int32_t indexPos = 0;
  bool isDoneScale = false;
  float disPerMain = 0.1f;
  bool isDoneMoveForward = false;
  bool isDoneMovePingPong = false;
  float moveTimeMoveForward = 0;
  float moveTimeMovePingPong = 0;
  float detal = 0;
  bool allowMoveForward = false;
  bool allowMovePingPong = false;
  float moveSpeed = 0;
  int32_t dir = 1;

  bool IsCaptainBall_V2() const { return isCaptainBall_V2; }
  bool IsBallLast() const { return isBallLast; }
  bool IsAllowMove() const { return isAllowMove; }
  int32_t indexTurn() const { return idTurn; }

  void OnCustomStart() override;
  void MoveBall() override;
  /// 0.15 s later a beat of the last turn asks for the win countdown.
  void BallLastEndGame();
  void ProcessEndLineMoveNormal();
  void ProcessEndLineMoveStep();
  void StartWormMove();
  void StopWormMoving();
  void OnDrop();
  void UptoFX();
  void ShowFXMoving();
  void HideFXMoving();
  void MovePingPong();
  void MoveStep_V1();
  void MoveStep_V2();
  void CreateMainWorm();
  void CreateMainWormShow(int start);

  /// Tints the picture (shadow beats are gray).
  void SetPictureColor(vn::Color color);
  void SetPictureSprite(const std::shared_ptr<vn::Sprite>& sprite);

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void DrawWorm(float distance);
  void StretchHead(float h);
  float createS_ = 0;  // next body distance while the worm is laid out
  float startDistance_ = 0;
};
