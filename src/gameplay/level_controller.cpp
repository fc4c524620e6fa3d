/*
 * Runs one level: prepares its lines and markers, releases beats turn by turn and counts down to
 * the win. OnCustomStart comes first, because the other steps work on the lists it fills. A
 * release goes from TouchInScreenToSpawnNextBall to StartCurrentTurn, which puts a beat on a copy
 * of each line of the turn and advances two counters: currentTurn, the turns used up, and
 * nextTurnPointIndex, the turn whose markers show. Shadow beats take the same path but stay in a
 * list of their own until BallDraftToLive keeps them or ClearAllBallDraft removes them.
 */
#include "gameplay/level_controller.h"

#include <algorithm>
#include <string>

#include "audio/sound_controller.h"
#include "config/config_variables.h"
#include "config/m_cache_data.h"
#include "gameplay/ball_controller.h"
#include "gameplay/e_tag_name.h"
#include "gameplay/i_level_host.h"
#include "gameplay/line_access.h"
#include "gameplay/line_controller.h"
#include "gameplay/line_hight_light.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "platform/spline/rotate_cursor.h"
#include "platform/spline/translate_cursor.h"
#include "platform/tween/tweens.h"

void LevelController::Reflect(vn::FieldTable<LevelController>& f) {
  f.Field("isLevelHint", &LevelController::isLevelHint)
      .Field("trsPointGroup", &LevelController::trsPointGroup)
      .Field("trsLineGroup", &LevelController::trsLineGroup)
      .Field("trsMoveLine", &LevelController::trsMoveLine)
      .Field("idWorld", &LevelController::idWorld)
      .Field("id", &LevelController::id)
      .Field("musicID", &LevelController::musicID)
      .Field("isAllCircle", &LevelController::isAllCircle)
      .Field("isAllEllipse", &LevelController::isAllEllipse)
      .Field("isAllSquareNormal", &LevelController::isAllSquareNormal)
      .Field("isAllTriangleNormal", &LevelController::isAllTriangleNormal)
      .Field("isAllRhombus", &LevelController::isAllRhombus)
      .Field("isAllLines", &LevelController::isAllLines)
      .Field("isCustom", &LevelController::isCustom)
      .Field("moveTime", &LevelController::moveTime)
      .Field("numberStep", &LevelController::numberStep)
      .Field("timeWin", &LevelController::timeWin)
      .Field("turns", &LevelController::turns)
      .Field("lineBallsAuto", &LevelController::lineBallsAuto)
      .Field("lineBallsAutoForHint", &LevelController::lineBallsAutoForHint)
      .Field("linesRotate", &LevelController::linesRotate)
      .Field("posSpawnBall", &LevelController::posSpawnBall);
}
VN_DEFINE_COMPONENT(LevelController)

namespace {

ILevelHost* Game() { return ILevelHost::Instance(); }
}  // namespace

// Files the level under its id. emplace does not overwrite, so of two levels with one id the first
// stays and the second gets TAKEN.
ICacheTemplate::EFiled LevelController::FileIn(MCacheData& cache, EKind kind) {
  if (kind == EKind::BEAT) return EFiled::NOT_THIS_KIND;
  auto& into = kind == EKind::LEVEL ? cache.levels : cache.levelsHint;
  return into.emplace(id, this).second ? EFiled::FILED : EFiled::TAKEN;
}

namespace {
// What level play looks up by key; null without a game controller.
const MCacheData* Assets() {
  ILevelHost* game = Game();
  return game ? game->Resources() : nullptr;
}

EGameStage Stage() {
  ILevelHost* game = Game();
  return game ? game->CurrentGameStage() : EGameStage::PRE;
}

// Line numbers in the level data are 1-based; a number outside the level is a content fault that is logged
// and skipped rather than read out of bounds.
template <class T>
T* At(const std::vector<vn::Ref<T>>& list, int index1, const LevelController& level, const char* what) {
  // With four entries, numbers 1 to 4 map to slots 0 to 3, while 0 and 5 are logged and give null.
  // A valid number can still give null when the object behind the handle is gone.
  if (index1 < 1 || index1 > static_cast<int>(list.size())) {
    vn::Log::Error("LevelController " + std::to_string(level.id) + ": " + what + " " + std::to_string(index1) +
                   " is outside 1.." + std::to_string(list.size()));
    return nullptr;
  }
  return list[index1 - 1].Get();
}

}  // namespace

// The first flag set wins, so the order counts if a level carries several. Ellipse levels share
// the CIRCLE type, and a level without a flag is CUSTOM, for which InitAllLine expects a highlight
// already on each line.
ELineType LevelController::LineTypeOfLevel() const {
  if (isAllCircle || isAllEllipse) return ELineType::CIRCLE;
  if (isAllSquareNormal) return ELineType::SQUARE;
  if (isAllTriangleNormal) return ELineType::TRIANGLE;
  if (isAllRhombus) return ELineType::RHOMBUS;
  if (isAllLines) return ELineType::LINE;
  return ELineType::CUSTOM;
}

void LevelController::AddLineHightLight() {
  isCustom = true;
  isAllRhombus = isAllCircle = isAllEllipse = isAllSquareNormal = isAllTriangleNormal = false;
  if (vn::GameObject* group = trsLineGroup.Get())
    for (const auto& line : group->children()) line->AddComponent<LineHightLight>();
}

// Order matters here: the lists are sized first, InitAllLine fills lines, and only then can
// SpawnBallsAuto copy them. `ball` is the skin template whose picture auto beats of a hint level
// may borrow; null leaves their look alone.
void LevelController::OnCustomStart(BallBase* ball) {
  skinTemplate_ = ball;
  shadowSkillOn = false;
  trsBG = gameObject()->GetChild(1);
  if (isLevelHint) {
    if (vn::GameObject* bg = trsBG.Get()) bg->SetActive(false);
    transform().SetLocalPosition({0, 0, ConfigVariables::DISTANCE_HINT_LEVEl_Z});
  } else if (vn::GameObject* bg = trsBG.Get()) {
    bg->transform.SetLocalScale(vn::Vec3::One());
  }

  vn::GameObject* pointGroup = trsPointGroup.Get();
  vn::GameObject* lineGroup = trsLineGroup.Get();
  // Slots are sized from the groups' child counts, so line number n in the level data is child n -
  // 1 of its group.
  points.assign(pointGroup ? pointGroup->childCount() : 0, {});
  lines.assign(lineGroup ? lineGroup->childCount() : 0, {});
  ballsActive.clear();
  ballsActiveDraft.clear();
  autoBallsActive.clear();
  for (size_t i = 0; i < points.size(); ++i) {
    vn::GameObject* point = pointGroup->GetChild(i);
    points[i] = point;
    point->SetActive(false);
  }

  vn::GameObject* content = gameObject()->CreateChild("trsContentShowLine");
  content->transform.SetLocalPosition({0, 0, -2});
  InitAllLine(LineTypeOfLevel(), content);

  SpawnBallsAuto([this](std::vector<BallController*>& balls) { StartBallsAuto(balls); });
  ShowPoints(nextTurnPointIndex);
  // Spinning lines are set up last, when the auto beats already have their copies, so those copies
  // hold no marker. Copies made for later turns do, and CopyLine hides it.
  AddLinesRotate();
}

// Prepares each original line and makes one hidden, highlighted copy of it under `parent`.
// lineHightLights is filled in the same order as lines, so ShowPoints can use one line number for
// both the marker and the highlight.
void LevelController::InitAllLine(ELineType type, vn::GameObject* parent) {
  vn::GameObject* group = trsLineGroup.Get();
  if (!group) return;
  lineHightLights.clear();
  for (size_t i = 0; i < group->childCount(); ++i) {
    vn::GameObject* line = group->GetChild(i);
    lines[i] = line;
    LineAccess::DrawCurve(line);
    vn::Vec3 world = line->transform.Position();
    line->transform.SetPosition({world.x, world.y, 0});
    if (vn::TranslateCursor* cursor = LineAccess::Translate(line))
      if (LineAccess::DistanceRatio(cursor) == 1.0f) LineAccess::SetDistanceRatio(cursor, 0);

    LineHightLight* highLight = line->GetComponent<LineHightLight>();
    if (type != ELineType::CUSTOM) {
      // A line that already carries a highlight (a level turned custom and back) gets its type set rather
      // than a second component that its copies would not find.
      if (!highLight) highLight = line->AddComponent<LineHightLight>();
      highLight->lineType = type;
    } else if (!highLight) {
      vn::Log::Error("LevelController " + std::to_string(id) + ": custom line " + std::to_string(i + 1) +
                     " has no LineHightLight; it is drawn as a circle");
      highLight = line->AddComponent<LineHightLight>();
    }
    highLight->OnCustomStart();
    highLight->OffHighlight();

    vn::GameObject* copy = vn::Instantiate(*line, parent);
    LineHightLight* copyLight = copy->GetComponent<LineHightLight>();
    copyLight->OnCustomStart();
    copyLight->OnHighlight();
    copy->SetActive(false);
    lineHightLights.push_back(copyLight);
  }
}

void LevelController::AddLinesRotate() {
  for (const LineRotate& entry : linesRotate) {
    vn::GameObject* line = At(lines, entry.lineNumber, *this, "spinning line");
    if (!line) continue;
    auto* spin = line->AddComponent<LineController>();
    spin->lineRotateData = entry;
    spin->hasRotateData = true;
    if (vn::GameObject* point = At(points, entry.lineNumber, *this, "marker of spinning line"))
      point->SetParent(line, true);
  }
}

vn::GameObject* LevelController::CopyLine(int lineIndex) {
  vn::GameObject* line = lines[lineIndex].Get();
  vn::GameObject* copy = vn::Instantiate(*line, trsMoveLine.Get() ? trsMoveLine.Get() : gameObject());
  LineAccess::SetLineVisible(copy, false);
  // A spinning line carries its marker; the beat's copy must not show a second one.
  if (vn::GameObject* point = points[lineIndex].Get())
    if (point->parent() == line) copy->GetChild(point->GetSiblingIndex())->SetActive(false);
  return copy;
}

void LevelController::SpawnLineAutoBall(int indexLine, const std::function<void(vn::TranslateCursor*)>& onLine) {
  if (!At(lines, indexLine, *this, "auto-beat line")) return;
  vn::GameObject* copy = CopyLine(indexLine - 1);
  copy->AddComponent<LineController>();
  onLine(LineAccess::Translate(copy));
}

void LevelController::SpawnBallsAuto(const std::function<void(std::vector<BallController*>&)>& onStartBalls) {
  std::vector<BallController*> balls;
  balls.reserve(lineBallsAuto.size());
  for (int32_t line : lineBallsAuto) {
    SpawnLineAutoBall(line, [&](vn::TranslateCursor* cursor) {
      BallController* ball = SpawnBall(cursor, nullptr, true);
      if (!ball) return;
      autoBallsActive.push_back(ball);
      ball->OnCustomStart();
      ball->gameObject()->layer = 8;
      if (isLevelHint) {
        ball->gameObject()->tag = TagText(ETagName::PlayerDraft);
        bool keepsLook = std::find(lineBallsAutoForHint.begin(), lineBallsAutoForHint.end(), line) !=
                         lineBallsAutoForHint.end();
        if (!keepsLook && skinTemplate_) {
          auto* skin = skinTemplate_->GetComponentInChildren<vn::SpriteRenderer>(true);
          vn::GameObject* picture = ball->gameObject()->GetChild(0);
          auto* own = picture ? picture->GetComponent<vn::SpriteRenderer>() : nullptr;
          if (skin && own) own->sprite = skin->sprite;
        }
      }
      balls.push_back(ball);
    });
  }
  onStartBalls(balls);
}

void LevelController::StartBallsAuto(std::vector<BallController*>& balls) {
  for (BallController* ball : balls) ball->MoveBall();
}

// Clones a beat template, attaches it to the cursor of a copied line and records both. A missing
// template, cursor or BallController is logged and gives null, which callers must skip. Starting
// the beat with OnCustomStart and MoveBall is left to the caller.
BallController* LevelController::SpawnBall(vn::TranslateCursor* translate, vn::RotateCursor* rotate, bool isAutoBeat) {
  // Auto beats use template 10, others the chosen skin. The fallback 1 only reaches the log, since
  // without a host Assets() is null too and no prefab is found.
  int32_t templateId = isAutoBeat ? 10 : (Game() ? Game()->CurrentIdBall() : 1);
  const MCacheData* assets = Assets();
  BallBase* prefab = assets ? assets->GetBallTemplate(templateId) : nullptr;
  if (!prefab || !translate) {
    vn::Log::Error("LevelController " + std::to_string(id) + ": no beat template with id " +
                   std::to_string(templateId) + (translate ? "" : " or no cursor on the line"));
    return nullptr;
  }
  vn::GameObject* go = vn::Instantiate(*prefab->gameObject(), gameObject());
  auto* ball = go->GetComponent<BallController>();
  if (!ball) {
    vn::Log::Error("LevelController: beat template " + std::to_string(templateId) + " has no BallController");
    vn::Destroy(go);
    return nullptr;
  }
  // Each beat is placed 100 further along x before the cursor takes hold of it: starting from x =
  // 0 the first stands at 100 and the second at 200, so no two share a starting spot.
  posSpawnBall.x += 100;
  go->transform.SetPosition(posSpawnBall);
  LineAccess::Attach(translate, go);
  if (rotate && prefab->autoRotate) {
    if (LineAccess::IsClosed(translate->gameObject())) {
      LineAccess::OrientAlongCurve(rotate, go->GetChild(0));
    } else {
      ball->closedLine = false;
    }
  }
  bGCcsActive.push_back(translate);
  ball->levelController = this;
  ball->bGTranslate = translate;
  go->name = translate->gameObject()->name;
  go->SetActive(true);
  return ball;
}

void LevelController::TouchInScreenToSpawnNextBall(bool isDraft) {
  vn::Log::Debug("LevelController TouchInScreenToSpawnNextBall");
  if (shadowSkillOn) return;
  ILevelHost* game = Game();
  if (!game || game->CurrentGameStage() != EGameStage::PLAYING || currentTurn >= TurnCount() || isLevelHint ||
      game->IsPopupOpen())
    return;
  if (SoundController* sound = SoundController::Instance()) sound->PlayEffect(EIDSoundEffect::Release_Beat, -1, 1);
  // Must be saved before StartCurrentTurn advances the counter, because ClearAllBallDraft returns
  // to this turn.
  if (isDraft) indexDraftCurrentTurn = currentTurn;
  if (currentTurn == 0) PlayMuteAllBeat();
  StartCurrentTurn(isDraft);
}

// Creates the turn's beats first and starts them in a second pass, so the last is on its line
// before the first moves. A shadow release skips sound and board here; BallDraftToLive does both
// if the release is kept.
void LevelController::StartCurrentTurn(bool isDraft) {
  if (!isDraft) {
    PlayOnBeat();
    if (ILevelHost* game = Game()) game->UpdateBoardNextBall(currentTurn);
  }
  std::vector<BallController*> created;
  SpawnLinesInTurn(nextTurnPointIndex, [&](vn::TranslateCursor* translate, vn::RotateCursor* rotate) {
    BallController* ball = SpawnBall(translate, rotate, false);
    if (!ball) return;
    ball->idTurn = currentTurn;
    ball->isBallLast = currentTurn + 1 == TurnCount();
    if (isDraft) ball->gameObject()->tag = TagText(ETagName::PlayerDraft);
    created.push_back(ball);
  });
  for (BallController* ball : created) {
    ball->OnCustomStart();
    // hasCaptainBall is raised only after this loop, so each beat of the first release becomes a
    // captain, not just the first one. Setting the role before MoveBall means it is known when the
    // beat starts to move.
    ball->isCaptainBall_V2 = !hasCaptainBall;
    ball->MoveBall();
    // The tag decides the list, so a live beat relies on its template carrying the tag Player.
    // With any other tag it is tinted gray and filed with the shadow beats.
    if (ball->gameObject()->CompareTag(TagText(ETagName::Player))) {
      ballsActive.push_back(ball);
    } else {
      ball->SetPictureColor(vn::Color::Gray());
      ballsActiveDraft.push_back(ball);
    }
  }
  HideAllPointSpawnBall(false);
  IncreaseAndShowNextPoint();
  // Comes after the loop because it looks at ballsActiveDraft, which a shadow release has just
  // filled.
  IncreaseCurrentTurn();
  hasCaptainBall = true;
}

// Passes on the two cursors of a fresh copy of each line in the turn. An index outside the turns
// does nothing, and a bad line number is skipped while the rest of the turn still spawns.
void LevelController::SpawnLinesInTurn(int nextTurnIndex,
                                       const std::function<void(vn::TranslateCursor*, vn::RotateCursor*)>& onLine) {
  if (nextTurnIndex < 0 || nextTurnIndex >= TurnCount()) return;
  for (int32_t line : turns[nextTurnIndex].lineNumber) {
    if (!At(lines, line, *this, "line")) continue;
    vn::GameObject* copy = CopyLine(line - 1);
    vn::TranslateCursor* translate = LineAccess::Translate(copy);
    vn::RotateCursor* rotate = LineAccess::AddRotate(copy);
    onLine(translate, rotate);
  }
}

// Stops at the last turn instead of running past it: with 4 turns the index goes 0, 1, 2, 3 and
// stays there, so no markers come back after the last release.
void LevelController::IncreaseAndShowNextPoint() {
  if (nextTurnPointIndex < TurnCount() - 1) {
    ++nextTurnPointIndex;
    ShowPoints(nextTurnPointIndex);
  }
}

// Unlike the marker index, currentTurn may reach TurnCount(), meaning no turn is left. The level
// then counts as full only if no shadow beats are pending; otherwise BallDraftToLive calls
// FullBall once they are kept.
void LevelController::IncreaseCurrentTurn() {
  ++currentTurn;
  if (currentTurn == TurnCount() && ballsActiveDraft.empty()) FullBall();
}

void LevelController::FullBall() {
  isFullBall = true;
  if (ILevelHost* game = Game()) game->UnInteractableToolTip();
}

// Missing music data leaves the level playable. Tracks are numbered from 1, as in the music turns,
// so a song with 3 clips starts beats 1, 2 and 3.
void LevelController::PlayMuteAllBeat() {
  SoundController* sound = SoundController::Instance();
  const MCacheData* assets = Assets();
  const MusicLevelsData* music = assets ? assets->GetMusicLevel(id) : nullptr;
  if (!music) {
    vn::Log::Error("LevelController " + std::to_string(id) + ": no music-levels data; the level plays silent");
    return;
  }
  const MusicData* song = assets->GetSong(music->idMusic);
  if (!song) {
    vn::Log::Error("LevelController " + std::to_string(id) + ": song " + std::to_string(music->idMusic) +
                   " is not loaded; the level plays silent");
    return;
  }
  if (!sound) return;
  for (size_t beat = 1; beat <= song->audios.size(); ++beat) sound->PlayMuteBeat(music->idMusic, static_cast<int>(beat));
}

// Reads the row of currentTurn, so callers must run it before they advance that counter. The music
// data has its own turn list, which is range-checked here because its length can differ from the
// level's.
void LevelController::PlayOnBeat() {
  const MCacheData* assets = Assets();
  const MusicLevelsData* music = assets ? assets->GetMusicLevel(id) : nullptr;
  if (!music) return;  // reported when the tracks were started
  if (currentTurn < 0 || currentTurn >= static_cast<int32_t>(music->turns.size())) {
    vn::Log::Error("LevelController " + std::to_string(id) + ": music-levels data has " +
                   std::to_string(music->turns.size()) + " turns, none for turn " + std::to_string(currentTurn));
    return;
  }
  const MusicData* song = assets->GetSong(music->idMusic);
  SoundController* sound = SoundController::Instance();
  for (int32_t beat : music->turns[currentTurn]) {
    if (song && (beat < 1 || beat > static_cast<int32_t>(song->audios.size()))) {
      vn::Log::Error("LevelController " + std::to_string(id) + ": beat " + std::to_string(beat) + " of turn " +
                     std::to_string(currentTurn) + " is outside the " + std::to_string(song->audios.size()) +
                     " tracks of song " + std::to_string(music->idMusic));
      continue;
    }
    if (sound) sound->PlayOnBeat(beat);
  }
}

void LevelController::ShowPoints(int nextTurnIndex) {
  if (turns.empty() || nextTurnIndex < 0 || nextTurnIndex >= TurnCount()) return;
  for (int32_t line : turns[nextTurnIndex].lineNumber) {
    ShowPoint(line);
    if (LineHightLight* copy = At(lineHightLights, line, *this, "highlight of line")) copy->gameObject()->SetActive(true);
  }
}

void LevelController::ShowPoint(int index) {
  if (vn::GameObject* point = At(points, index, *this, "marker")) point->SetActive(true);
}

void LevelController::HideAllPointSpawnBall(bool /*isAutoHide*/) {
  for (const auto& point : points)
    if (vn::GameObject* p = point.Get()) p->SetActive(false);
  for (const auto& copy : lineHightLights)
    if (LineHightLight* c = copy.Get()) c->gameObject()->SetActive(false);
}

void LevelController::ShowAndCountDownToWin() {
  ILevelHost* game = Game();
  if (Stage() == EGameStage::END_GAME) return;
  isCountingDownToWin = true;
  if (game) {
    game->ShowTimeCounter();
    game->HideToolTip();
    game->ShowUIToCountDown();
  }
  timeWin = ConfigVariables::TIME_COUNT_WIN;
  StartCountWin();
}

void LevelController::StartCountWin() { StartCoroutine(CountDownToWin()); }

// Each pass shows the time, waits a second and then judges. Counting from 3, the screen shows 3,
// 2, 1 and the result comes when timeWin reaches 0, which is not shown. Clearing isFullBall
// cancels the run, but this is noticed only after the current wait.
vn::Routine LevelController::CountDownToWin() {
  for (;;) {
    if (ILevelHost* game = Game()) game->UpdateTimeCounter(timeWin);
    co_await vn::WaitForSeconds(1.0f);
    timeWin -= 1;
    if (!isFullBall) {
      isCountingDownToWin = false;
      co_return;
    }
    isCountingDownToWin = true;
    // Fetched again after the wait, since the host may have been destroyed meanwhile and then
    // reads as null.
    ILevelHost* game = Game();
    if (timeWin > 0) {
      if (Stage() == EGameStage::END_GAME) {
        if (game) game->ShowEndGame(EEndGameStage::LOSE);
        co_return;
      }
      continue;
    }
    // A collision in the last second already ended the level: it must stay a loss.
    if (Stage() == EGameStage::END_GAME) {
      if (game) game->ShowEndGame(EEndGameStage::LOSE);
      co_return;
    }
    if (game) game->ShowEndGame(EEndGameStage::WIN);
    for (const auto& copy : lineHightLights)
      if (LineHightLight* c = copy.Get()) c->OnHighlightNoMask();
    co_return;
  }
}

// Hides the counter at once; a running countdown ends at its next check, where it also clears
// isCountingDownToWin.
void LevelController::StopCountWin() {
  if (ILevelHost* game = Game()) game->HideTimeCounter();
  isFullBall = false;
}

void LevelController::StartWormsMove() {
  for (const auto& ball : ballsActive)
    if (BallController* b = ball.Get()) b->StartWormMove();
}

void LevelController::StopWormsMoving() {
  for (const auto& ball : ballsActive)
    if (BallController* b = ball.Get()) b->StopWormMoving();
}

// The cursors let go first, so that OnDrop acts on beats their lines no longer carry. bGCcsActive
// also holds the cursors of shadow beats, which are detached but not dropped here.
void LevelController::ProcessGameLose() {
  for (const auto& cursor : bGCcsActive)
    if (vn::TranslateCursor* c = cursor.Get()) LineAccess::Detach(c);
  for (const auto& ball : ballsActive)
    if (BallController* b = ball.Get()) b->OnDrop();
  for (const auto& ball : autoBallsActive)
    if (BallController* b = ball.Get()) b->OnDrop();
}

void LevelController::ProcessGameWin() {
  for (const auto& ball : ballsActive)
    if (BallController* b = ball.Get()) b->UptoFX();
}

void LevelController::HideActiveBall() {
  for (const auto& ball : ballsActive)
    if (BallController* b = ball.Get()) b->gameObject()->SetActive(false);
  for (const auto& ball : autoBallsActive)
    if (BallController* b = ball.Get()) b->gameObject()->SetActive(false);
}

// Covers the same two lists as HideActiveBall; the pair must stay matched, or beats hidden there
// would not come back.
void LevelController::ShowActiveBall() {
  for (const auto& ball : ballsActive)
    if (BallController* b = ball.Get()) b->gameObject()->SetActive(true);
  for (const auto& ball : autoBallsActive)
    if (BallController* b = ball.Get()) b->gameObject()->SetActive(true);
}

void LevelController::ClearAllBallDraft() {
  shadowSkillOn = false;
  vn::Log::Info("currentTurn => " + std::to_string(currentTurn));
  vn::Log::Info("nextTurnIndex => " + std::to_string(nextTurnPointIndex));
  HideAllPointSpawnBall(false);
  // Both counters return to the turn of the shadow release. With 4 turns, a release of turn 3
  // leaves the marker index at 3 and currentTurn at 4; after this both are 3 and that turn can be
  // released again.
  nextTurnPointIndex = indexDraftCurrentTurn;
  currentTurn = indexDraftCurrentTurn;
  ShowPoints(nextTurnPointIndex);
  for (const auto& ball : ballsActiveDraft)
    if (BallController* b = ball.Get()) vn::Destroy(b->gameObject());
  ballsActiveDraft.clear();
  // The cancelled beats may have been the only captains (a shadow release as the level's first): then the
  // next release hands the role out again, so the lock-step mode always has a leader.
  bool anyCaptain = std::any_of(ballsActive.begin(), ballsActive.end(),
                                [](const vn::Ref<BallController>& b) { return b && b->isCaptainBall_V2; });
  if (!anyCaptain) hasCaptainBall = false;
  if (ILevelHost* game = Game()) game->ShowBtnShadown();
}

void LevelController::BallDraftToLive() {
  if (ballsActiveDraft.empty()) return;
  // The shadow release has already counted this turn, so the counter steps back for PlayOnBeat to
  // read the right row: after turn 2 was released currentTurn is 3, the sounds of 2 play, and 3 is
  // restored.
  --currentTurn;
  PlayOnBeat();
  ++currentTurn;
  if (ILevelHost* game = Game()) game->UpdateBoardNextBall(currentTurn - 1);
  for (const auto& ball : ballsActiveDraft) {
    BallController* b = ball.Get();
    if (!b) continue;
    b->gameObject()->tag = TagText(ETagName::Player);
    b->SetPictureColor(vn::Color::White());
    // Called once the beat carries the Player tag. A last-turn beat asks for the countdown 0.15 s
    // later, by which time FullBall below has run.
    b->BallLastEndGame();
    ballsActive.push_back(ball);
  }
  ballsActiveDraft.clear();
  if (ILevelHost* game = Game()) game->ShowBtnShadown();
  if (currentTurn == TurnCount()) FullBall();
}

void LevelController::SkipTurn() {
  if (Stage() != EGameStage::PLAYING || currentTurn >= TurnCount()) return;
  if (currentTurn == 0) PlayMuteAllBeat();
  StartSkipTurn();
  IncreaseCurrentTurn();
  // A skipped last turn has no beat that could ask for the countdown, so it starts here, unless
  // one is already running.
  if (isFullBall && !isCountingDownToWin) ShowAndCountDownToWin();
}

// Must run before IncreaseCurrentTurn, because the sound and the board both use the number of the
// turn being skipped.
void LevelController::StartSkipTurn() {
  PlayOnBeat();
  if (ILevelHost* game = Game()) game->UpdateBoardNextBall(currentTurn);
  HideAllPointSpawnBall(false);
  IncreaseAndShowNextPoint();
}

// Gives beats already released the look of the chosen skin without respawning them, so their
// movement goes on undisturbed. Shadow and auto beats keep theirs.
void LevelController::SynchronizeBall() {
  ILevelHost* game = Game();
  const MCacheData* assets = Assets();
  if (!game || !assets) return;
  BallBase* skin = nullptr;
  for (const auto& [key, prefab] : assets->playerBalls) {
    vn::Log::Info("id " + std::to_string(game->CurrentIdBall()) + "->" + (prefab ? prefab->gameObject()->name : ""));
    // Matches the template's own id rather than the map key, and passes over null entries.
    if (prefab && prefab->id == game->CurrentIdBall()) skin = prefab;
  }
  if (!skin) return;
  auto* renderer = skin->GetComponentInChildren<vn::SpriteRenderer>(true);
  if (!renderer) return;
  vn::Log::Info("sprite.name " + (renderer->sprite ? renderer->sprite->name : std::string()));
  vn::GameObject* decoration = skin->gameObject()->GetChild(4);
  // A skin's trail and particles are drawn in its picture's colour: a new picture alone would leave the
  // old skin's colour behind the beat.
  const auto* skinTrail = skin->GetComponentInChildren<vn::TrailRenderer>(true);
  const auto* skinFx = skin->GetComponentInChildren<vn::ParticleSystem>(true);
  for (const auto& ball : ballsActive) {
    BallController* b = ball.Get();
    if (!b) continue;
    b->SetPictureSprite(renderer->sprite);
    if (auto* trail = b->GetComponentInChildren<vn::TrailRenderer>(true); trail && skinTrail)
      trail->color = skinTrail->color;
    if (auto* fx = b->GetComponentInChildren<vn::ParticleSystem>(true); fx && skinFx) fx->startColor = skinFx->startColor;
    if (vn::GameObject* own = b->gameObject()->GetChild(4)) own->SetActive(false);
    if (decoration) vn::Instantiate(*decoration, b->gameObject());
  }
}

void LevelController::OnDestroy() {
  // Stops tweens tagged with this level, so that none of their callbacks runs on a destroyed
  // object.
  Tweens().Kill(this);
}
