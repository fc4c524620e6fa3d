/*
 * Moves a beat along its line and, in WORM_V2, draws it as a worm. OnCustomStart reads the line
 * and cuts it into steps, then MoveBall starts the movement for gameMode: NORMAL only sets flags
 * that FixedUpdate acts on, while the two worm modes run tweens whose completion advances nextStep
 * and starts the following step. The cursor's distance on the line is the shared position, read
 * and written in all three modes. Tweens and delayed calls are tagged with the beat so OnDestroy
 * can end them together, and their callbacks reach it through a Ref that may read null.
 */
#include "gameplay/ball_controller.h"

#include <algorithm>
#include <random>

#include "config/config_variables.h"
#include "gameplay/i_level_host.h"
#include "gameplay/level_controller.h"
#include "gameplay/line_access.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/spline_curve.h"
#include "platform/spline/translate_cursor.h"
#include "platform/tween/animation_curve_json.h"
#include "platform/tween/tween_engine.h"
#include "platform/tween/tweens.h"

void BallController::Reflect(vn::FieldTable<BallController>& f) {
  f.Field("gameMode", &BallController::gameMode)
      .Field("mainRenderer", &BallController::mainRenderer)
      .Field("mainShowRenderer", &BallController::mainShowRenderer)
      .Field("headRenderer", &BallController::headRenderer)
      .Field("trailRenderer", &BallController::trailRenderer)
      .Field("lenghtMainWorm", &BallController::lenghtMainWorm)
      .Field("lenghtMainWormShow", &BallController::lenghtMainWormShow)
      .Field("lenghtHeadWorm", &BallController::lenghtHeadWorm)
      .Field("lenghtScaleHeadWorm", &BallController::lenghtScaleHeadWorm)
      .Field("isAllowMove", &BallController::isAllowMove)
      .Field("curve", &BallController::curve)
      .Field("disPerMain", &BallController::disPerMain);
}
VN_DEFINE_COMPONENT(BallController)

namespace {

ILevelHost* Game() { return ILevelHost::Instance(); }

// A curve without keys would hold every step at its start; such a beat steps linearly instead.
vn::Tween& WithEase(vn::Tween& tween, const vn::AnimationCurve& curve) {
  if (curve.empty()) return tween.SetEase(vn::Ease::Linear);
  return tween.SetEase(curve);
}

}  // namespace

void BallController::Awake() {
  // SetPictureColor, SetPictureSprite and OnCustomStart rely on this handle; before Awake they
  // find no picture and leave it unchanged.
  trsAv = gameObject()->GetChild(0);
  fxMoving = GetComponentInChildren<vn::ParticleSystem>(true);
  HideFXMoving();
  Tweens().DelayedCall(0.2f, [self = vn::Ref<BallController>(this)] {
    if (BallController* b = self.Get()) b->ShowFXMoving();
  }).SetTag(this);
}

void BallController::OnDestroy() {
  twMainMove.Kill();
  Tweens().Kill(this);
}

void BallController::ShowFXMoving() {
  if (vn::ParticleSystem* fx = fxMoving.Get()) fx->emissionEnabled = true;
}

void BallController::HideFXMoving() {
  if (vn::ParticleSystem* fx = fxMoving.Get()) fx->emissionEnabled = false;
}

void BallController::UptoFX() {
  if (vn::ParticleSystem* fx = fxMoving.Get()) fx->startLifetime = 1.0f;
}

void BallController::SetPictureColor(vn::Color color) {
  vn::GameObject* picture = trsAv.Get();
  if (auto* sprite = picture ? picture->GetComponent<vn::SpriteRenderer>() : nullptr) sprite->color = color;
}

void BallController::SetPictureSprite(const std::shared_ptr<vn::Sprite>& sprite) {
  vn::GameObject* picture = trsAv.Get();
  if (auto* renderer = picture ? picture->GetComponent<vn::SpriteRenderer>() : nullptr) renderer->sprite = sprite;
}

// Needs Awake to have run, and bGTranslate and levelController to be set. Without a line, dis is 0
// and FixedUpdate leaves the beat still. A host's game mode replaces the authored one.
void BallController::OnCustomStart() {
  rigi = GetComponent<vn::Rigidbody2D>();
  vn::TranslateCursor* cursor = bGTranslate.Get();
  vn::GameObject* line = cursor ? cursor->gameObject() : nullptr;
  bGCurve = line ? line->GetComponent<vn::SplineCurve>() : nullptr;
  gCcMath = line ? line->GetComponent<vn::CurveMath>() : nullptr;
  dis = line ? LineAccess::Length(line) : 0;
  lineClosed = line ? LineAccess::IsClosed(line) : true;
  if (ILevelHost* game = Game()) gameMode = game->GameMode();

  BallLastEndGame();

  LevelController* level = levelController.Get();
  const int32_t stepCount = level ? std::max(1, level->numberStep) : 1;
  // Splits the line and the lap time evenly: with dis 10, a level moveTime of 2 and 4 steps, the
  // ends are 2.5, 5, 7.5 and 10 and each step takes 0.5 s. A numberStep below 1 counts as 1, which
  // keeps the divisions off zero.
  auto fillSteps = [&] {
    moveTime = (level ? level->moveTime : 0) / static_cast<float>(stepCount);
    steps.assign(stepCount, 0);
    float sum = 0;
    for (int32_t i = 0; i < stepCount; ++i) {
      sum += dis / static_cast<float>(stepCount);
      steps[i] = sum;
    }
    steps.back() = dis;  // the running sum may fall a rounding short of the end
  };
  vn::GameObject* picture = trsAv.Get();
  auto* pictureRenderer = picture ? picture->GetComponent<vn::SpriteRenderer>() : nullptr;
  switch (gameMode) {
    case EGameMode::NORMAL:
      if (pictureRenderer) pictureRenderer->SetEnabled(true);
      break;
    case EGameMode::WORM_V1: {
      if (pictureRenderer) pictureRenderer->SetEnabled(false);
      vn::GameObject* trailNode = gameObject()->GetChild(1);
      if (auto* trail = trailNode ? trailNode->GetComponent<vn::TrailRenderer>() : nullptr) trail->SetEnabled(true);
      fillSteps();
      const float d = cursor ? LineAccess::Distance(cursor) : 0;
      nextStep = 0;
      // Picks the first end strictly ahead of the cursor: with ends 2.5, 5, 7.5 and 10, a beat at
      // 2.5 gets index 1, not a first step of no length.
      for (int32_t i = 0; i < stepCount; ++i)
        if (d < steps[i]) {
          nextStep = i;
          break;
        }
      break;
    }
    case EGameMode::WORM_V2:
      if (pictureRenderer) pictureRenderer->SetEnabled(false);
      fillSteps();
      nextStep = 0;
      distanceMainWorm.assign(std::max(0, lenghtMainWorm), 0);
      distanceMainWormShow.assign(std::max(0, lenghtMainWormShow), 0);
      // DrawWorm writes the distances of both lines here, so it takes the longer length; negative
      // authored lengths count as 0.
      distanceWorm.assign(std::max({0, lenghtMainWorm, lenghtMainWormShow}), 0);
      disHead.assign(std::max(0, lenghtHeadWorm), 0);
      if (vn::LineRenderer* head = headRenderer.Get()) head->SetPositionCount(lenghtHeadWorm);
      CreateMainWorm();
      break;
  }
}

// Scheduled at the start of each beat, but isBallLast is tested only when the delay runs out, so
// the flag may still be set in between. Nothing follows once the stage is END_GAME; with no host
// that test is skipped.
void BallController::BallLastEndGame() {
  Tweens().DelayedCall(ConfigVariables::TIME_DEYLAY_COUNT_WIN, [self = vn::Ref<BallController>(this)] {
    BallController* b = self.Get();
    if (!b || !b->isBallLast) return;
    ILevelHost* game = Game();
    if (game && game->CurrentGameStage() == EGameStage::END_GAME) return;
    vn::Log::Debug("BallLastEndGame");
    b->ProcessEndLineMoveNormal();
  }).SetTag(this);
}

// Reached at the end of each lap of a worm beat as well as from BallLastEndGame, so the
// isCountingDownToWin test holds back further requests while a countdown runs.
void BallController::ProcessEndLineMoveNormal() {
  LevelController* level = levelController.Get();
  if (level && level->isFullBall && !level->isCountingDownToWin) level->ShowAndCountDownToWin();
}

// Call after OnCustomStart, which fills steps. In the worm modes one call is enough, as each step
// starts the next; a second call would run another chain beside the first.
void BallController::MoveBall() {
  switch (gameMode) {
    case EGameMode::WORM_V2:
      MoveStep_V2();
      break;
    case EGameMode::WORM_V1:
      MoveStep_V1();
      break;
    case EGameMode::NORMAL:
      if (lineClosed) {
        detal = ConfigVariables::DETAL_MOVE;
        allowMoveForward = true;
      } else {
        MovePingPong();
      }
      break;
  }
}

void BallController::MovePingPong() {
  detal = ConfigVariables::DETAL_MOVE;
  allowMovePingPong = true;
}

// Continuous movement counts physics steps, not seconds: a lap is moveTime / DETAL_MOVE steps whatever the
// step's real length. Nothing here allocates.
void BallController::FixedUpdate() {
  if (!isAllowMove || (!allowMoveForward && !allowMovePingPong)) return;
  vn::TranslateCursor* cursor = bGTranslate.Get();
  LevelController* level = levelController.Get();
  if (!cursor || !level || level->moveTime <= 0 || dis <= 0) return;
  float d = LineAccess::Distance(cursor);
  if (allowMoveForward) {
    moveTimeMoveForward = level->moveTime;
    // With dis 10, moveTime 2 and a detal of 0.02, the speed is 5 and each call adds 0.1, so a lap
    // takes 100 calls.
    moveSpeed = dis / level->moveTime;
    float next = d + moveSpeed * detal;
    if (next > dis) {
      // The overshoot carries into the next lap: 10.3 on a line of 10 becomes 0.3. One subtraction
      // is enough while detal is below the level's moveTime.
      next -= dis;
      isDoneMoveForward = true;
    }
    LineAccess::SetDistance(cursor, next);
    return;
  }
  // Each direction gets half the time, so going there and back takes as long as one lap of a
  // closed line.
  moveTimeMovePingPong = 0.5f * level->moveTime;
  moveSpeed = dis / moveTimeMovePingPong;
  d += detal * moveSpeed * static_cast<float>(dir);
  if (d >= dis || d <= 0) {
    // Clamping drops the overshoot, and the reversed dir leads away from the end on the next call,
    // so one arrival turns the beat once.
    d = std::clamp(d, 0.0f, dis);
    isDoneMovePingPong = true;
    dir = -dir;
    if (autoRotate && !closedLine)
      if (vn::GameObject* picture = trsAv.Get()) {
        // Negating y, not setting it, lets every second turn restore the picture.
        const vn::Vec3 s = picture->transform.LocalScale();
        picture->transform.SetLocalScale({s.x, -s.y, s.z});
      }
  }
  LineAccess::SetDistance(cursor, d);
}

// Resumes the WORM_V1 step that MoveStep_V1 leaves paused on a beat that is not a captain.
void BallController::StartWormMove() { twMainMove.Play(); }
void BallController::StopWormMoving() { twMainMove.Pause(); }

// Call when a step has finished and before the next one reads nextStep and the cursor. With 4
// steps, index 3 becomes 4 and wraps to 0; the cursor must go back to 0 with it, or the next tween
// would run backwards from dis to steps[0].
void BallController::ProcessEndLineMoveStep() {
  ++nextStep;
  if (nextStep >= static_cast<int32_t>(steps.size())) {
    nextStep = 0;
    if (vn::TranslateCursor* cursor = bGTranslate.Get()) LineAccess::SetDistance(cursor, 0);
    ProcessEndLineMoveNormal();
  }
}

// Runs one step as a tween from the cursor's place to steps[nextStep], then calls itself from the
// completion, so a single call keeps the beat going lap after lap.
void BallController::MoveStep_V1() {
  LevelController* level = levelController.Get();
  if (isCaptainBall_V2 && level) level->StartWormsMove();
  vn::TranslateCursor* cursor = bGTranslate.Get();
  if (!cursor || steps.empty()) return;
  vn::Ref<BallController> self(this);
  vn::Ref<vn::TranslateCursor> cursorRef(cursor);
  const float from = LineAccess::Distance(cursor);
  const float to = steps[std::clamp<int32_t>(nextStep, 0, static_cast<int32_t>(steps.size()) - 1)];
  twMainMove = Tweens().Value(from, to, moveTime, [cursorRef](float x) {
    if (vn::TranslateCursor* c = cursorRef.Get()) LineAccess::SetDistance(c, x);
  });
  WithEase(twMainMove, curve).SetTag(this).OnComplete([self] {
    BallController* b = self.Get();
    if (!b) return;
    if (b->isCaptainBall_V2)
      if (LevelController* lv = b->levelController.Get()) lv->StopWormsMoving();
    b->ProcessEndLineMoveStep();
    b->MoveStep_V1();
  });
  // A follower's new step waits here until StartWormMove plays it, while a captain's runs at once;
  // this is what holds the followers to the captain's pace.
  if (!isCaptainBall_V2) twMainMove.Pause();
}

// Each round starts two timelines: the head stretch at once, lasting 0.8 s, and the step after a
// 0.2 s delay. Only the step's completion starts the next round, so a round lasts 0.2 s plus
// moveTime, and with a moveTime under 0.6 s the old stretch is still running when the new one
// begins.
void BallController::MoveStep_V2() {
  vn::GameObject* trailNode = gameObject()->GetChild(1);
  vn::TrailRenderer* trail = trailRenderer.Get();
  if (!trail && trailNode) trail = trailNode->GetComponent<vn::TrailRenderer>();
  if (trail) {
    trail->time = disPerMain;
    trail->SetEnabled(false);
  }
  LevelController* level = levelController.Get();
  if (isCaptainBall_V2 && level) level->StartWormsMove();
  isDoneScale = false;

  vn::Ref<BallController> self(this);
  Tweens().Value(0, lenghtScaleHeadWorm, 0.8f, [self](float h) {
    if (BallController* b = self.Get()) b->StretchHead(h);
  }).SetEase(vn::Ease::Linear).SetTag(this).OnComplete([self] {
    if (BallController* b = self.Get()) b->isDoneScale = true;
  });

  Tweens().DelayedCall(0.2f, [self] {
    BallController* b = self.Get();
    vn::TranslateCursor* cursor = b ? b->bGTranslate.Get() : nullptr;
    if (!cursor || b->steps.empty()) return;
    // Start and target are read when the delay ends, not when it is scheduled, so the step begins
    // wherever the cursor is by then.
    const float from = LineAccess::Distance(cursor);
    const float to = b->steps[std::clamp<int32_t>(b->nextStep, 0, static_cast<int32_t>(b->steps.size()) - 1)];
    vn::Tween step = b->Tweens().Value(from, to, b->moveTime, [self](float x) {
      BallController* bb = self.Get();
      vn::TranslateCursor* c = bb ? bb->bGTranslate.Get() : nullptr;
      if (!c) return;
      LineAccess::SetDistance(c, x);
      bb->DrawWorm(x);
    });
    WithEase(step, b->curve).SetTag(b).OnComplete([self] {
      BallController* bb = self.Get();
      if (!bb) return;
      if (bb->isCaptainBall_V2)
        if (LevelController* lv = bb->levelController.Get()) lv->StopWormsMoving();
      bb->ProcessEndLineMoveStep();
      bb->MoveStep_V2();
    });
  }).SetTag(this);
}

// The body's distances are kept relative to the cursor, so the worm is drawn around the beat wherever its
// line's cursor starts.
void BallController::CreateMainWorm() {
  indexPos = 0;
  isCreate = lenghtMainWorm > 0;
  vn::TranslateCursor* cursor = bGTranslate.Get();
  startDistance_ = cursor ? LineAccess::Distance(cursor) : 0;
  // About half the body lies behind the beat: 8 points spaced 0.1 apart get offsets from -0.4 to
  // 0.3.
  createS_ = -disPerMain * static_cast<float>(lenghtMainWorm / 2);
  vn::Ref<BallController> self(this);
  // The tween serves only as a clock. Its value is ignored and each update lays one point, until
  // indexPos reaches lenghtMainWorm and isCreate turns later updates away.
  Tweens().Value(0, 1, moveTime / 6.0f, [self](float) {
    BallController* b = self.Get();
    if (!b || !b->isCreate) return;
    if (vn::LineRenderer* body = b->mainRenderer.Get()) {
      body->SetPositionCount(b->indexPos + 1);
      body->SetPosition(b->indexPos, LineAccess::PositionAt(b->gCcMath.Get(), b->startDistance_ + b->createS_));
    }
    b->distanceMainWorm[b->indexPos] = b->createS_;
    // Where the point is drawn, as DrawWorm keeps it: the head reads it before the first step moves.
    b->distanceWorm[b->indexPos] = b->startDistance_ + b->createS_;
    b->createS_ += b->disPerMain;
    ++b->indexPos;
    if (b->indexPos >= b->lenghtMainWorm) b->isCreate = false;
  }).SetEase(vn::Ease::Linear).SetTag(this).OnComplete([self] {
    if (BallController* b = self.Get()) b->CreateMainWormShow(2);
  });
}

// Copies a slice of the body's offsets, so the body has to be laid out first. With start 2 and the
// default lengths it takes points 2 to 5, offsets -0.2 to 0.1; an index past the body gives 0.
void BallController::CreateMainWormShow(int start) {
  vn::LineRenderer* show = mainShowRenderer.Get();
  if (show) show->SetPositionCount(lenghtMainWormShow);
  for (int32_t i = 0; i < lenghtMainWormShow; ++i) {
    int32_t from = start + i;
    distanceMainWormShow[i] = from < lenghtMainWorm ? distanceMainWorm[from] : 0;
    // Seeded with the drawn distance: StretchHead draws the head from it before the first step's DrawWorm,
    // and a cursor that does not start at 0 would otherwise put the head away from the beat.
    distanceWorm[i] = startDistance_ + distanceMainWormShow[i];
    if (show) show->SetPosition(i, LineAccess::PositionAt(gCcMath.Get(), distanceWorm[i]));
  }
}

// The line's matrix is read once per redraw, not once per point of the worm. The distances are play state;
// the points are only looks, worked out while something draws the worm (a headless run never does). The
// tween calls this once a frame, and every call redraws the whole body, so being drawn again catches up.
void BallController::DrawWorm(float x) {
  const vn::CurveMath* math = gCcMath.Get();
  vn::LineRenderer* body = mainRenderer.Get();
  vn::LineRenderer* show = mainShowRenderer.Get();
  // Both marks are taken every frame, so neither carries an old draw into a later frame.
  const bool bodySeen = body && body->TakeDrawn();
  const bool showSeen = show && show->TakeDrawn();
  const bool seen = bodySeen || showSeen;
  uint64_t stamp = 0;
  const vn::Mat4 toWorld = math && seen ? math->transform().LocalToWorld(stamp) : vn::Mat4{};
  if (body) {
    // While CreateMainWorm is still adding points the line holds fewer than lenghtMainWorm, hence
    // the smaller count.
    const int32_t count = std::min<int32_t>(body->positionCount(), lenghtMainWorm);
    for (int32_t k = 0; k < count; ++k) {
      // x is the cursor's distance: at 3, offsets from -0.4 to 0.3 put the body between 2.6 and
      // 3.3.
      const float d = distanceMainWorm[k] + x;
      if (seen) body->SetPosition(k, LineAccess::PositionAt(math, d, toWorld));
      distanceWorm[k] = d;
    }
  }
  // Has to follow the body loop. Both write the first entries of distanceWorm, and StretchHead
  // needs the values of the show line there.
  if (show) {
    const int32_t count = std::min<int32_t>(show->positionCount(), lenghtMainWormShow);
    for (int32_t i = 0; i < count; ++i) {
      const float d = distanceMainWormShow[i] + x;
      if (seen) show->SetPosition(i, LineAccess::PositionAt(math, d, toWorld));
      distanceWorm[i] = d;
    }
  }
}

// Moves only the last point of the show line. h is added to the stored distance without changing
// it, so repeated calls do not pile up: an offset of 0.1 and an h of 0.4 put the tip 0.5 ahead of
// the cursor.
void BallController::StretchHead(float h) {
  vn::LineRenderer* show = mainShowRenderer.Get();
  if (!show || show->positionCount() == 0 || distanceWorm.empty()) return;
  const int32_t last = std::min<int32_t>(show->positionCount(), static_cast<int32_t>(distanceWorm.size())) - 1;
  show->SetPosition(last, LineAccess::PositionAt(gCcMath.Get(), distanceWorm[last] + h));
}

// Lifts the beat by 0.8 and shifts it sideways by up to 1.5 over 0.25 s, then makes its body
// dynamic and pushes it down. rigi is set in OnCustomStart; without it the beat only makes the
// hop.
void BallController::OnDrop() {
  try {
    vn::GameObject* go = gameObject();
    const float y = go->transform.LocalPosition().y + 0.8f;
    std::uniform_real_distribution<float> offset(-1.5f, 1.5f);
    vn::TweenEngine* engine = scene() ? scene()->tweens() : nullptr;
    const float dx = engine ? offset(engine->random()) : 0.0f;
    Tweens().LocalMoveY(go, y, 0.25f).SetEase(vn::Ease::InBounce).SetTag(this);
    vn::Ref<BallController> self(this);
    Tweens().LocalMoveX(go, go->transform.LocalPosition().x + dx, 0.25f)
        .SetEase(vn::Ease::Linear)
        .SetTag(this)
        .OnComplete([self] {
          BallController* b = self.Get();
          vn::Rigidbody2D* body = b ? b->rigi.Get() : nullptr;
          if (!body) return;
          body->SetBodyType(vn::RigidbodyType2D::Dynamic);
          body->AddForce({0, -300});
        });
  } catch (...) {
    // The drop is decoration; a beat that cannot fall stays where it stopped.
  }
}
