/*
 * Plays a level headless through the game's own controllers and reports the outcome and how close
 * the beats came. Callers load the beats, set a level, then set its music; after that they can run
 * it repeatedly with different tap times, since each run builds a new scene from the kept
 * template. During a run the frame loop advances time and taps fall between its frames, while a
 * hook measures gaps after each fixed step. Runs of one simulator share its registry of beats,
 * songs and music rows.
 */
#include "levels/level_simulator.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "config/m_cache_data.h"
#include "flow/game_controller.h"
#include "gameplay/ball_controller.h"
#include "gameplay/level_controller.h"
#include "gameplay/level_template_file.h"
#include "gameplay/line_access.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/log.h"
#include "platform/engine/game_systems.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/resources/resource_store.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene.h"
#include "platform/spline/translate_cursor.h"
#include "platform/time/frame_loop.h"

namespace levels {

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();

struct Body {
  vn::Vec2 centre;
  float radius;
};

// Takes the circle from the collider's world shape, so gaps are measured on what physics tests. A
// beat without a collider counts as a point of radius 0.
Body BodyOf(BallController* ball) {
  auto* collider = ball->gameObject()->GetComponent<vn::CircleCollider2D>();
  if (!collider) {
    vn::Vec3 p = ball->gameObject()->transform.Position();
    return {{p.x, p.y}, 0};
  }
  vn::Shape2D shape = collider->WorldShape();
  return {shape.center, shape.radius};
}

// Distance between edges, negative on overlap: centres 3 apart with radii 1 and 1.5 leave 0.5.
float Gap(const Body& a, const Body& b) {
  return std::hypot(a.centre.x - b.centre.x, a.centre.y - b.centre.y) - a.radius - b.radius;
}

// Appends without clearing, so callers empty reused buffers first and can join two lists in a
// chosen order. References that yield null are skipped.
void Collect(const std::vector<vn::Ref<BallController>>& list, std::vector<BallController*>& out) {
  for (const auto& ball : list)
    if (BallController* b = ball.Get()) out.push_back(b);
}

// The stages of one run, sharing the run's state: the game under test and the report it fills.
struct Playthrough {
  // These members refer to locals of Run and to objects in its scene, so a Playthrough must not
  // outlive either.
  const RunRequest& request;
  RunReport& report;
  GameController& game;
  LevelController& level;
  vn::FrameLoop& loop;
  std::vector<float>& stepGaps;  // smallest gap at each fixed step (index = step - 1)
  size_t next = 0;               // the first tap not yet made
  std::vector<BallController*> players{}, autos{};  // buffers reused from step to step
  std::vector<Body> playerBodies{}, autoBodies{};

  double Now() const { return loop.time().time; }

  // After each fixed step, once physics has judged the contacts: the gaps at the positions it saw.
  void MeasureStep() {
    ++report.steps;
    players.clear();
    autos.clear();
    Collect(level.ballsActive, players);
    Collect(level.autoBallsActive, autos);
    playerBodies.clear();
    autoBodies.clear();
    for (BallController* b : players) playerBodies.push_back(BodyOf(b));
    for (BallController* b : autos) autoBodies.push_back(BodyOf(b));
    // Pairs with a player beat go into `gap`; pairs of two auto beats go only into autoGap. With
    // no such pair on the board the gap stays infinite.
    float gap = INF;
    for (size_t i = 0; i < playerBodies.size(); ++i) {
      for (size_t j = i + 1; j < playerBodies.size(); ++j) gap = std::min(gap, Gap(playerBodies[i], playerBodies[j]));
      for (const Body& a : autoBodies) gap = std::min(gap, Gap(playerBodies[i], a));
    }
    for (size_t i = 0; i < autoBodies.size(); ++i)
      for (size_t j = i + 1; j < autoBodies.size(); ++j)
        report.autoGap = std::min(report.autoGap, Gap(autoBodies[i], autoBodies[j]));
    // Pushed even when infinite, so that entry s always belongs to step s + 1.
    stepGaps.push_back(gap);
    // The strict comparison keeps the first moment at which the smallest gap occurred.
    if (gap < report.margin) {
      report.margin = gap;
      report.marginTime = loop.time().fixedTime;
    }
    // Tracing begins once the last tap is made, or at the first step when there are no taps. Entry
    // i then belongs to step traceFromStep + i.
    if (request.trace && next == request.taps.size()) {
      if (report.trace.empty()) report.traceFromStep = report.steps;
      std::vector<vn::Vec2> centres;
      centres.reserve(autoBodies.size() + playerBodies.size());
      for (const Body& a : autoBodies) centres.push_back(a.centre);
      for (const Body& p : playerBodies) centres.push_back(p.centre);
      report.trace.push_back(std::move(centres));
    }
  }

  // Records the board and taps, for every tap that is due now.
  void TapWhenDue() {
    const std::vector<double>& taps = request.taps;
    // A loop, because several taps may fall on one moment; the small tolerance absorbs rounding in
    // the summed frame times.
    while (next < taps.size() && taps[next] <= Now() + 1e-9) {
      // Steps finished before the tap. After 50 steps this stores 50, which as an index into
      // stepGaps is step 51, the first one the new beat can take part in.
      report.tapSteps.push_back(report.steps);
      // Read before the touch below, so the board does not yet include the beat this tap releases.
      std::vector<vn::Vec2> board;
      std::vector<BallController*> on;
      Collect(level.autoBallsActive, on);
      Collect(level.ballsActive, on);
      for (BallController* b : on) board.push_back(BodyOf(b).centre);
      report.atTaps.push_back(std::move(board));
      game.TouchInScreenToSpawnNextBall();
      ++next;
    }
  }

  // Frames up to `until`, each cut short at the next tap; stops at a loss, or at a win unless measuring on.
  void Play(double frameSeconds) {
    const std::vector<double>& taps = request.taps;
    while (Now() < request.until - 1e-9) {
      TapWhenDue();
      double dt = std::min(frameSeconds, request.until - Now());
      // Shortens the frame to land on the tap: at 1.000 with a tap at 1.010, a 0.016 frame becomes
      // 0.010. The floor of 1e-6 keeps time moving when the tap is only just ahead.
      if (next < taps.size()) dt = std::min(dt, std::max(taps[next] - Now(), 1e-6));
      loop.Advance(dt);
      if (game.CurrentGameStage() == EGameStage::END_GAME) {
        // Only the first result is recorded, so measuring on after a win cannot change it. If time
        // runs out first, the outcome stays NONE.
        if (report.outcome == ERunOutcome::NONE) {
          report.outcome = game.EEndGame() == EEndGameStage::WIN ? ERunOutcome::WIN : ERunOutcome::LOSE;
          report.resultTime = Now();
        }
        if (report.outcome == ERunOutcome::LOSE || !request.measureAfterWin) break;
      }
    }
  }

  // The beats as the run left them. Line numbers follow spawn order: auto beats in lineBallsAuto order,
  // player beats turn by turn.
  void RecordBeats() {
    auto state = [&](BallController* ball, bool isAuto, int line, uint64_t spawnStep) {
      BeatState s;
      s.isAuto = isAuto;
      s.lineNumber = line;
      s.dir = ball->dir;
      s.spawnStep = spawnStep;
      s.radius = BodyOf(ball).radius;
      // Without a cursor the distance, length and closed flag keep their defaults.
      if (vn::TranslateCursor* cursor = ball->bGTranslate.Get()) {
        s.distance = LineAccess::Distance(cursor);
        s.length = LineAccess::Length(cursor->gameObject());
        s.closed = LineAccess::IsClosed(cursor->gameObject());
      }
      report.beats.push_back(s);
    };
    autos.clear();
    players.clear();
    Collect(level.autoBallsActive, autos);
    Collect(level.ballsActive, players);
    for (size_t i = 0; i < autos.size() && i < level.lineBallsAuto.size(); ++i)
      state(autos[i], true, level.lineBallsAuto[i], 0);
    size_t p = 0;
    for (int k = 0; k < report.turnsReleased && k < level.TurnCount(); ++k)
      for (int32_t line : level.turns[static_cast<size_t>(k)].lineNumber)
        if (p < players.size()) state(players[p++], false, line, k < static_cast<int>(report.tapSteps.size()) ? report.tapSteps[k] : 0);
  }
};

// The smallest gap from each tap's step on.
void MarginsAfterTaps(const std::vector<float>& stepGaps, RunReport& report) {
  // Gaps of 0.5, 0.2, 0.4 with taps at steps 0 and 2 give 0.2 and 0.4. A tap with no step after it
  // keeps infinity.
  report.marginAfterTap.assign(report.tapSteps.size(), INF);
  for (size_t k = 0; k < report.tapSteps.size(); ++k)
    for (size_t s = report.tapSteps[k]; s < stepGaps.size(); ++s)
      report.marginAfterTap[k] = std::min(report.marginAfterTap[k], stepGaps[s]);
}

}  // namespace

const char* OutcomeName(ERunOutcome outcome) {
  switch (outcome) {
    case ERunOutcome::WIN: return "WIN";
    case ERunOutcome::LOSE: return "LOSE";
    case ERunOutcome::NONE: break;
  }
  return "NONE";
}

LevelSimulator::LevelSimulator() : registry_(std::make_unique<MCacheData>()) {}
LevelSimulator::~LevelSimulator() = default;

// Replaces the registry, which also drops songs and music rows, so SetMusic belongs after this
// call. `error` must not be null, as it is written without a test.
bool LevelSimulator::LoadBeats(const std::string& root, const std::string& folder, std::string* error) {
  registry_ = std::make_unique<MCacheData>();
  store_ = std::make_unique<vn::ResourceStore>(root);
  LevelTemplateFile::LoadBeatTemplates(*store_, folder, *registry_);
  for (int id : {options_.skin, 10})
    if (!registry_->GetBallTemplate(id)) {
      *error = "no beat template with id " + std::to_string(id) + " in " + root + "/" + folder;
      return false;
    }
  return true;
}

bool LevelSimulator::SetLevel(const nlohmann::json& prefab, const std::string& source, std::string* error) {
  // Cleared first, so after a failed load Run reports that there is no level instead of playing
  // the previous one.
  template_.reset();
  std::string problem;
  std::unique_ptr<vn::GameObject> root = vn::Prefab::FromJson(prefab, store_.get(), source, &problem);
  if (!root) {
    *error = source + ": " + problem;
    return false;
  }
  if (!root->GetComponent<LevelController>()) {
    *error = source + " has no LevelController on its root";
    return false;
  }
  template_ = std::shared_ptr<vn::GameObject>(std::move(root));
  source_ = source;
  return true;
}

// Needs a level to be set, because the row is filed under that template's id; without one it does
// nothing.
void LevelSimulator::SetMusic(int idMusic, const std::vector<std::vector<int32_t>>& turns, int tracks) {
  LevelController* level = Template();
  if (!level) return;
  MCacheData& resources = *registry_;
  MusicLevelsData row;
  row.id = level->id;
  row.idMusic = idMusic;
  row.turns = turns;
  // Erased first because emplace would leave an existing entry unchanged.
  resources.musicLevelsData.erase(row.id);
  resources.musicLevelsData.emplace(row.id, std::move(row));
  // Silent tracks: only their number matters here (nothing plays them headless).
  static const auto silence = std::make_shared<vn::AudioClip>("silence", std::vector<float>(2, 0.0f));
  MusicData song(idMusic, "song " + std::to_string(idMusic), {});
  song.audios.assign(static_cast<size_t>(std::max(tracks, 0)), silence);
  resources.musicsData.erase(idMusic);
  resources.musicsData.emplace(idMusic, std::move(song));
}

LevelController* LevelSimulator::Template() const {
  return template_ ? template_->GetComponent<LevelController>() : nullptr;
}

double LevelSimulator::FixedStep() { return static_cast<double>(vn::TimeState{}.fixedDeltaTime); }

double LevelSimulator::AlignToStep(double seconds) {
  const double h = FixedStep();
  return (std::ceil(seconds / h - 0.5) + 0.5) * h;
}

// Looks for the shortest time, up to four laps, after which the beats and all spinning lines are
// back where they began. A lap of 6 with a spin of 4 fails at one lap (1.5 turns) and fits at two
// (3 turns), giving 12.
double LevelSimulator::Period() const {
  LevelController* level = Template();
  if (!level) return 0;
  double lap = level->moveTime;
  if (options_.mode == EGameMode::WORM_V2) lap += 0.2 * level->numberStep;  // a rest before every step
  if (!(lap > 0)) return 0;
  for (int laps = 1; laps <= 4; ++laps) {
    const double period = lap * laps;
    bool common = true;
    for (const LineRotate& spin : level->linesRotate) {
      if (!(spin.rotateTime > 0)) continue;
      const double turns = period / spin.rotateTime;
      // Allows a thousandth of a turn of error, and asks for at least one full turn so that a very
      // slow spin does not pass as zero turns.
      if (std::abs(turns - std::round(turns)) > 1e-3 || std::round(turns) < 1) common = false;
    }
    if (common) return period;
  }
  // Nothing fits within four laps, so the longest single motion stands in, without an exact
  // repeat.
  double longest = lap;
  for (const LineRotate& spin : level->linesRotate) longest = std::max(longest, static_cast<double>(spin.rotateTime));
  return longest;
}

RunReport LevelSimulator::Run(const RunRequest& request) const {
  RunReport report;
  LevelController* original = Template();
  if (!original) {
    report.errors.push_back("no level template to run");
    return report;
  }
  std::vector<std::string> errors;
  // Collects at most eight error messages. The sink refers to the local `errors`, so both ways out
  // after this point remove it.
  const int sink = vn::Log::AddSink([&errors](vn::LogLevel level, const std::string& text) {
    if (level == vn::LogLevel::Error && errors.size() < 8) errors.push_back(text);
  });
  std::vector<float> stepGaps;  // smallest gap at each fixed step (index = step - 1)
  {
    vn::GameSystems systems;  // silent; its end frees the run's objects before the systems go
    vn::Scene& scene = systems.scene();
    vn::FrameLoop& loop = systems.loop();

    vn::GameObject* root = scene.CreateObject("GameController");
    auto* game = root->AddComponent<GameController>();
    game->resources = registry_.get();
    game->gameMode = options_.mode;
    game->SetCurrentIdBall(options_.skin);
    game->SetCurrentGameStage(EGameStage::PLAYING);
    LevelController* level =
        game->BuildLevelObject(*original, registry_->GetBallTemplate(game->CurrentIdBall()));
    if (!level) {
      vn::Log::RemoveSink(sink);
      report.errors = std::move(errors);
      report.errors.push_back(source_ + ": the level could not be built under the game controller");
      return report;
    }
    report.turnCount = level->TurnCount();

    Playthrough run{request, report, *game, *level, loop, stepGaps};
    const int hook = loop.AddHook(vn::FrameLoop::Phase::AfterFixedUpdate, [&run] { run.MeasureStep(); });
    run.Play(options_.frameSeconds);
    // The hook captures `run` by reference, so it is taken off while `run` still exists.
    loop.RemoveHook(hook);
    // Read inside this block, since the level goes when `systems` ends, and before RecordBeats,
    // which uses the count to match beats to turns.
    report.turnsReleased = level->currentTurn;
    run.RecordBeats();
  }
  vn::Log::RemoveSink(sink);
  report.errors = std::move(errors);
  MarginsAfterTaps(stepGaps, report);
  return report;
}

}  // namespace levels
