/*
 * Runs one level through a fixed series of checks and gathers the findings as text in one list,
 * which ends up in a JSON report. The stages share one simulator: loading puts the template into
 * it, the music stage adds the turns, and the replay and the window measurements then play games
 * in it, so their order matters. A failed load, or a replay that could not be started, ends the
 * check early. The tap windows are measured only after a win in which the game logged no error.
 */
#include "levels/level_checker.h"

#include <chrono>
#include <cmath>
#include <set>

#include "config/config_variables.h"
#include "config/hint_skill_data.h"
#include "gameplay/level_controller.h"
#include "gameplay/line_hight_light.h"
#include "config/music_levels_data.h"
#include "levels/hint_level_builder.h"
#include "levels/level_geometry.h"
#include "levels/level_rules.h"
#include "levels/level_solver.h"
#include "platform/core/log_capture.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/spline_curve.h"
#include "platform/spline/translate_cursor.h"

namespace levels {

namespace {

// snprintf cuts off what does not fit, so a huge value is shortened and cannot overrun buf.
std::string Num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// The template's own invariants.
void CheckTemplate(const LevelController& level, int32_t id, std::vector<std::string>& problems) {
  // Recording a fault does not stop the check, so one pass can report several. The one early
  // return is for missing groups, which the code below it dereferences.
  auto fault = [&](const std::string& text) { problems.push_back(text); };
  if (level.id != id) fault("the template carries id " + std::to_string(level.id));
  // Ids count from 1 and worlds from 0, ten levels to a world: level 10 gives 9 / 10 = 0, level 11
  // gives 10 / 10 = 1.
  if (level.idWorld != (id - 1) / 10) fault("idWorld is " + std::to_string(level.idWorld) + ", not " + std::to_string((id - 1) / 10));
  vn::GameObject* lineGroup = level.trsLineGroup.Get();
  vn::GameObject* pointGroup = level.trsPointGroup.Get();
  if (!lineGroup || !pointGroup || !level.trsMoveLine.Get()) {
    fault("trsLineGroup, trsPointGroup and trsMoveLine must name children of the level");
    return;
  }
  if (!level.gameObject()->GetChild(1)) fault("the level has no child 1 (its background)");
  const int lines = static_cast<int>(lineGroup->childCount());
  if (lines == 0) fault("the level has no lines");
  if (static_cast<int>(pointGroup->childCount()) != lines)
    fault(std::to_string(pointGroup->childCount()) + " markers for " + std::to_string(lines) + " lines");
  // Written as a negated comparison so that NaN fails too; `moveTime <= 0` would let it pass.
  if (!(level.moveTime > 0)) fault("moveTime must be above 0");
  // Line numbers in the data count from 1, while the children of lineGroup count from 0. A number
  // out of range is reported, and the caller goes on using it.
  auto inRange = [&](int n, const std::string& what) {
    if (n < 1 || n > lines) fault(what + " names line " + std::to_string(n) + ", outside 1.." + std::to_string(lines));
  };
  if (level.turns.empty()) fault("the level has no turns");
  for (size_t k = 0; k < level.turns.size(); ++k) {
    const auto& numbers = level.turns[k].lineNumber;
    if (numbers.empty()) fault("turn " + std::to_string(k + 1) + " releases nothing");
    // A new set for each turn: a line may come back in a later turn, but not twice in the same
    // one.
    std::set<int> seen;
    for (int n : numbers) {
      inRange(n, "turn " + std::to_string(k + 1));
      if (!seen.insert(n).second) fault("turn " + std::to_string(k + 1) + " releases two beats on line " + std::to_string(n));
    }
  }
  // Filled before the auto beats are looked at, because their loop asks it whether a line spins.
  std::set<int> spinning;
  for (const LineRotate& spin : level.linesRotate) {
    inRange(spin.lineNumber, "a spin");
    if (!(spin.rotateTime > 0)) fault("the spin of line " + std::to_string(spin.lineNumber) + " has no rotateTime");
    spinning.insert(spin.lineNumber);
  }
  for (int n : level.lineBallsAuto) {
    inRange(n, "lineBallsAuto");
    if (spinning.count(n)) fault("line " + std::to_string(n) + " spins and carries an auto beat, whose copy of it does not spin");
  }
  // Below the tutorial level auto beats are a fault, on it at least one is required, and above it
  // both are accepted.
  if (id < ConfigVariables::LEVEL_TUTORIAL_2 && !level.lineBallsAuto.empty())
    fault("auto beats before level " + std::to_string(ConfigVariables::LEVEL_TUTORIAL_2) + ", whose tutorial brings them in");
  if (id == ConfigVariables::LEVEL_TUTORIAL_2 && level.lineBallsAuto.empty())
    fault("the auto-beat tutorial level has no auto beat");
  const bool custom = level.LineTypeOfLevel() == ELineType::CUSTOM;
  for (int i = 0; i < lines; ++i) {
    vn::GameObject* line = lineGroup->GetChild(static_cast<size_t>(i));
    const std::string name = "line " + std::to_string(i + 1);
    // `math` may be null here. The chain below tests it before the branch that calls Length(), so
    // keep that order.
    auto* math = line->GetComponent<vn::CurveMath>();
    if (!line->GetComponent<vn::SplineCurve>() || !math || !line->GetComponent<vn::TranslateCursor>() ||
        !line->GetComponent<vn::LineRenderer>())
      fault(name + " needs a SplineCurve, CurveMath, TranslateCursor and LineRenderer");
    else if (!(math->Length() > 0))
      fault(name + " has an empty curve");
    // Stands outside the chain above, so a line can be reported both for a missing part and for
    // its missing highlight.
    if (custom && !line->GetComponent<LineHightLight>()) fault(name + " of a custom-shape level has no LineHightLight");
  }
}

}  // namespace

// data_ is a reference, so the GameLevelData must outlive the checker. Of the options only the
// mode goes to the simulator; the stages read the others from options_.
LevelChecker::LevelChecker(const GameLevelData& data, Options options) : data_(data), options_(options) {
  LevelSimulator::Options sim;
  sim.mode = options.mode;
  sim_.SetOptions(sim);
}

nlohmann::json LevelChecker::Check(int32_t id) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::string> problems;
  nlohmann::json out = {{"level", id}};
  // Captures by reference, so each return path reports the problems and the time as they stand
  // when it is called.
  auto finish = [&] {
    out["ok"] = problems.empty();
    out["problems"] = problems;
    out["seconds"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return out;
  };
  nlohmann::json level;
  // Without a loaded template there is no controller for the later stages to read.
  if (!LoadTemplate(id, level, problems)) return finish();
  const LevelController& controller = *sim_.Template();
  CheckTemplate(controller, id, problems);
  out["turns"] = controller.turns.size();
  // musicRule_ is a member and CheckMusicRow sets it only for a known song, so text from the level
  // checked before would otherwise show up here.
  musicRule_.clear();
  CheckMusicRow(id, controller, problems);
  std::vector<double> taps;
  RunReport game;
  // True means that the game was played, not that it was won; the outcome is in `game`.
  const bool replay = ReplayHintPauses(id, controller.turns.size(), taps, game, out, problems);
  // Rules of the board and its timing, after the replay so that they are measured together.
  const std::string lines = LevelRules::CheckLines(LevelGeometry::Of(controller), (id - 1) / 10);
  if (!lines.empty()) problems.push_back(lines);
  // Held back until now because ReplayHintPauses refuses to play while `problems` has an entry.
  // Pushed earlier, a broken line or music rule would suppress the replay and all that follows
  // from it.
  if (!musicRule_.empty()) problems.push_back(musicRule_);
  if (!replay) return finish();
  CheckHintTemplate(id, level, taps, game, out, problems);
  // The windows are measured around the stored taps, which takes a game that those taps win.
  if (game.outcome == ERunOutcome::WIN && game.errors.empty()) CheckTiming(id, taps, out, problems);
  return finish();
}

bool LevelChecker::LoadTemplate(int32_t id, nlohmann::json& level, std::vector<std::string>& problems) {
  std::string error;
  // The beats are loaded once per checker and serve all its levels. The flag is set after success,
  // so a failed load is tried again at the next Check.
  if (!beatsLoaded_) {
    if (!sim_.LoadBeats(data_.resources, GameLevelData::BeatsFolder(), &error)) {
      problems.push_back(error);
      return false;
    }
    beatsLoaded_ = true;
  }
  auto levelFile = data_.levelFiles.find(id);
  if (levelFile == data_.levelFiles.end()) {
    problems.push_back("no template in " + GameLevelData::LevelsFolder());
    return false;
  }
  level = GameLevelData::ReadJson(levelFile->second);
  // A picture or reference the template names but the resources lack only warns when loading: here it fails.
  vn::LogCapture capture(false);
  // is_discarded() comes first, so that text which did not parse does not reach SetLevel. The same
  // test then picks the message.
  if (level.is_discarded() || !sim_.SetLevel(level, levelFile->second, &error)) {
    problems.push_back(level.is_discarded() ? levelFile->second + " is not JSON" : error);
    return false;
  }
  // A warning becomes a problem but the method still returns true: the other checks go on, while
  // the replay is held back.
  for (const auto& line : capture.Lines())
    if (line.level >= vn::LogLevel::Warning) problems.push_back("loading the template: " + line.text);
  return true;
}

// The music-levels row, as the game parses it.
void LevelChecker::CheckMusicRow(int32_t id, const LevelController& controller, std::vector<std::string>& problems) {
  const size_t turns = controller.turns.size();
  auto music = data_.musicRows.find(id);
  if (music == data_.musicRows.end()) {
    problems.push_back("no music-levels row");
    return;
  }
  MusicLevelsData row;
  try {
    // After a parse error the method carries on with the turns the row holds by then, so the
    // checks below still run.
    row.ConverToTurns(music->second.turns);
  } catch (const std::exception& e) {
    problems.push_back(std::string("the music-levels TURNS do not parse: ") + e.what());
  }
  const SongCatalog::Song* song = data_.songs.Find(music->second.idMusic);
  // The music list and the song catalog are looked up separately, since an id can be missing from
  // either one.
  if (!data_.musicList.count(music->second.idMusic)) problems.push_back("music " + std::to_string(music->second.idMusic) + " is not in the music list");
  if (!song) {
    problems.push_back("music " + std::to_string(music->second.idMusic) + " has no known tracks");
  } else {
    if (row.turns.size() < turns)
      problems.push_back("the music-levels row has " + std::to_string(row.turns.size()) + " turns for " + std::to_string(turns));
    // Collects distinct ids, so comparing its size with the track count shows whether each track
    // is opened: for 4 tracks, {1, 2, 3, 4} passes and {1, 2, 4} fails. An id out of range counts
    // as well, but has been reported by then.
    std::set<int> opened;
    for (const auto& t : row.turns)
      for (int beat : t) {
        if (beat < 1 || beat > song->tracks)
          problems.push_back("beat id " + std::to_string(beat) + " is outside the " + std::to_string(song->tracks) + " tracks of " + song->name);
        opened.insert(beat);
      }
    if (static_cast<int>(opened.size()) != song->tracks) problems.push_back("the turns do not open every track of " + song->name);
    // Only the turns the level plays are put to the rules. The min keeps the end iterator inside a
    // row that is too short.
    std::vector<std::vector<int32_t>> played(row.turns.begin(), row.turns.begin() + static_cast<long>(std::min(turns, row.turns.size())));
    musicRule_ = LevelRules::CheckMusicTurns(played);
  }
  if (controller.musicID != music->second.idMusic) problems.push_back("the template's musicID differs from the row's ID_MUSIC");
  // An unknown song is handed over with 0 tracks. No replay plays it, as its problem is already
  // recorded.
  sim_.SetMusic(music->second.idMusic, row.turns, song ? song->tracks : 0);
}

// The stored hint pauses must win. Nothing is replayed while any problem stands.
bool LevelChecker::ReplayHintPauses(int32_t id, size_t turns, std::vector<double>& taps, RunReport& game,
                                    nlohmann::json& out, std::vector<std::string>& problems) {
  auto hintRow = data_.hintRows.find(id);
  if (hintRow == data_.hintRows.end()) {
    problems.push_back("no hint row");
    return false;
  }
  HintSkillData hint;
  try {
    hint.ConverToTurns(hintRow->second);
  } catch (const std::exception& e) {
    problems.push_back(std::string("the hint TURNS do not parse: ") + e.what());
    return false;
  }
  // Gets one entry per hint turn, even for a faulty one, so that the count compared with the
  // level's turns stays true.
  std::vector<float> pauses;
  for (const auto& t : hint.turns) {
    // The negated comparison catches NaN as well as negative pauses, and isfinite catches
    // infinity.
    if (t.size() != 1 || !(t[0] >= 0) || !std::isfinite(t[0])) problems.push_back("a hint turn must hold one pause of 0 s or more");
    pauses.push_back(t.empty() ? 0.0f : t[0]);
  }
  if (pauses.size() != turns) problems.push_back("the hint row has " + std::to_string(pauses.size()) + " pauses for " + std::to_string(turns) + " turns");
  // The list also holds what the earlier stages found, so a template or music fault stops the
  // replay here too.
  if (!problems.empty()) return false;
  taps = LevelSolver::TapsFromPauses(pauses);
  game = HintLevelBuilder::TraceGame(sim_, taps);
  out["margin"] = std::isfinite(game.margin) ? game.margin : 99.0f;  // JSON has no infinity
  for (const std::string& e : game.errors) problems.push_back("the game logged: " + e);
  // The gap is compared with the threshold only for a win; another outcome is reported by name, a
  // loss with its time.
  if (game.outcome != ERunOutcome::WIN)
    problems.push_back(std::string("replaying the hint pauses gives ") + OutcomeName(game.outcome) +
                       (game.outcome == ERunOutcome::LOSE ? " at " + Num(game.resultTime) + " s" : ""));
  else if (game.margin < options_.threshold)
    problems.push_back("the replay leaves a gap of " + Num(game.margin) + " at " + Num(game.marginTime) + " s, under " + Num(options_.threshold));
  // True even for a lost game: `taps` and `game` are filled, and the hint template can still be
  // compared with them.
  return true;
}

void LevelChecker::CheckHintTemplate(int32_t id, const nlohmann::json& level, const std::vector<double>& taps,
                                     const RunReport& game, nlohmann::json& out, std::vector<std::string>& problems) {
  auto hintFile = data_.hintFiles.find(id);
  if (hintFile == data_.hintFiles.end()) {
    problems.push_back("no hint template in " + GameLevelData::HintsFolder());
    return;
  }
  const nlohmann::json hintLevel = GameLevelData::ReadJson(hintFile->second);
  if (hintLevel.is_discarded()) {
    problems.push_back(hintFile->second + " is not JSON");
    return;
  }
  // Gets the taps and the game of the replay stage, so that the template is held against that same
  // run.
  HintLevelBuilder::Check hc = HintLevelBuilder::Verify(sim_, level, hintLevel, taps, options_.hintTolerance, &game);
  // The key stays out of the report when nothing was compared, so a reader must allow for its
  // absence.
  if (hc.compared) out["hintError"] = hc.maxError;
  if (!hc.problem.empty()) problems.push_back("hint template: " + hc.problem);
}

// A player times each tap by eye: every turn must win over a window wide enough for that, the stored pause at
// its middle. With `difficulty` asked, also the level's bits as the generator counts them.
void LevelChecker::CheckTiming(int32_t id, const std::vector<double>& taps, nlohmann::json& out,
                               std::vector<std::string>& problems) {
  std::vector<LevelRules::Window> windows;
  nlohmann::json widths = nlohmann::json::array();
  for (size_t k = 0; k < taps.size(); ++k) {
    windows.push_back(LevelRules::MeasureWindow(sim_, taps, k, options_.countdown));
    // Rounded to four decimals for the report, 0.123456 becoming 0.1235. The rules get the
    // unrounded windows.
    widths.push_back(std::round(windows.back().Width() * 1e4) / 1e4);
  }
  double narrowest = 0;
  const std::string problem = LevelRules::CheckWindows(windows, id, &narrowest);
  if (!problem.empty()) problems.push_back(problem);
  out["windows"] = widths;
  out["narrowestWindow"] = narrowest;
  if (options_.difficulty) {
    // Uses the replay's threshold, so the solver and the replay ask for the same gap between
    // beats.
    SolveOptions solve;
    solve.threshold = options_.threshold;
    LevelSolver solver(sim_, solve);
    out["difficulty"] = LevelSolver::Bits(solver.Shares(taps));
  }
}

}  // namespace levels
