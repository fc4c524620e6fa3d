/*
 * Turns a solved level into a hint level that plays itself: beats released by taps become auto
 * beats, placed at the start so that they later run where the solved game had them. Build traces
 * the solved game, works out a starting phase for each released beat, lets Assemble add line
 * copies for them, then replays the result and corrects the phases. Verify compares the templates
 * and both traces. The simulator is shared state: Build and Verify load templates into it and
 * finish by asking it to load the level again.
 */
#include "levels/hint_level_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "config/config_variables.h"
#include "gameplay/level_controller.h"
#include "levels/level_solver.h"

namespace levels {

namespace {

using nlohmann::json;

// Returns a reference into the template, so writing through it edits the caller's JSON. That is
// also why callers holding a const template make a copy first.
json& LevelFields(json& prefab) {
  for (json& c : prefab["components"])
    if (c.value("type", std::string()) == "LevelController") return c["fields"];
  throw std::invalid_argument("no LevelController on the template's root");
}

json& Child(json& prefab, const std::string& name) {
  for (json& c : prefab["children"])
    if (c.value("name", std::string()) == name) return c;
  throw std::invalid_argument("the template has no child '" + name + "'");
}

json& ComponentOf(json& object, const std::string& type) {
  for (json& c : object["components"])
    if (c.value("type", std::string()) == type) return c;
  throw std::invalid_argument("line has no " + type);
}

// Distance a beat covers in one fixed step on a line of `length`.
double StepLength(const BeatState& s, float moveTime) {
  // The move time covers a full loop on a closed line, or the way there and back on an open one.
  // With length 10 and a move time of 4, a beat covers 2.5 a second on a closed line and 10 / 2 =
  // 5 on an open one.
  const double seconds = s.closed ? moveTime : 0.5 * moveTime;
  return s.length / seconds * static_cast<double>(ConfigVariables::DETAL_MOVE);
}

double Period(const BeatState& s) { return s.closed ? s.length : 2.0 * s.length; }

// Brings a position into [0, period). The remainder keeps the sign of its input, so Wrap(-3, 10)
// is first -3 and then 7. The period must not be zero.
double Wrap(double u, double period) {
  u = std::fmod(u, period);
  return u < 0 ? u + period : u;
}

// Where a beat is in its cycle: along a closed line; there and back on an open one (0..2 length).
double Unfolded(const BeatState& s, bool reversed) {
  if (s.closed) return Wrap(s.distance, s.length);
  double x = s.distance;
  int dir = s.dir;
  // A reversed copy measures from the other end. With length 10, a beat 7 along the copy going
  // forwards is at 3 on the original going back, which unfolds to 20 - 3 = 17.
  if (reversed) {
    x = s.length - x;
    dir = -dir;
  }
  return dir > 0 ? x : 2.0 * s.length - x;
}

// Works on its own copy of the curve, so the level's line is untouched.
json ReversedCurve(json curve) {
  json& f = curve["fields"];
  const std::string shape = f.value("shape", std::string("custom"));
  if (shape == "line") {
    std::swap(f["from"], f["to"]);
  } else if (f.contains("points")) {
    std::reverse(f["points"].begin(), f["points"].end());
    // Running the points backwards turns each arriving handle into a leaving one, so the two
    // change places; a missing one counts as (0, 0).
    for (json& p : f["points"])
      if (p.is_object() && (p.contains("in") || p.contains("out"))) {
        json in = p.value("in", json::array({0, 0})), out = p.value("out", json::array({0, 0}));
        p["in"] = out;
        p["out"] = in;
      }
  }
  return curve;
}

// Where one released beat must start. The list keeps the order of the beats in the solved game,
// which also decides the numbers of the line copies.
struct Stand {
  int line;       // the level's line
  double phase;   // unfolded start in [0, period)
  double period;
  bool closed;
};

// Starts from the untouched level on each call, so repeated calls with corrected phases do not
// pile up copies. With three lines and two stands it adds Line_4 and Line_5, with a matching point
// for each.
json Assemble(const json& level, const std::vector<Stand>& stands, const std::vector<LineRotate>& spins) {
  json hint = level;
  json& fields = LevelFields(hint);
  json& lines = Child(hint, "Lines")["children"];
  json& points = Child(hint, "Points")["children"];
  // Copies are taken from this snapshot, because the live array grows inside the loop.
  const json originalLines = lines;
  const json originalPoints = points;
  const int count = static_cast<int>(originalLines.size());
  std::vector<int> autos = fields.value("lineBallsAuto", std::vector<int>());
  // The level's own auto-beat lines without repeats, collected before the numbers of the copies
  // join the list.
  std::vector<int> keepLook;
  for (int a : autos)
    if (std::find(keepLook.begin(), keepLook.end(), a) == keepLook.end()) keepLook.push_back(a);
  for (size_t j = 0; j < stands.size(); ++j) {
    const Stand& s = stands[j];
    const int number = count + static_cast<int>(j) + 1;
    json line = originalLines.at(static_cast<size_t>(s.line - 1));
    line["name"] = "Line_" + std::to_string(number);
    // On an open line of length 10 the period is 20. Phase 4 gives 0.4 on a plain copy; phase 17
    // gives (17 - 10) / 10 = 0.7 on a reversed one.
    double ratio = s.phase / (s.closed ? s.period : s.period / 2);
    if (!s.closed && s.phase > s.period / 2) {  // on its way back: ride a reversed copy forwards
      for (json& c : line["components"])
        if (c.value("type", std::string()) == "SplineCurve") c = ReversedCurve(c);
      ratio = (s.phase - s.period / 2) / (s.period / 2);
    }
    // Keeps the start below the end of the line, also after rounding to six decimals.
    ratio = std::clamp(ratio, 0.0, 0.999999);
    // Replaces the whole field set, so other cursor settings of the copied line are dropped.
    ComponentOf(line, "TranslateCursor")["fields"] = {{"distanceRatio", std::round(ratio * 1e6) / 1e6}};
    ComponentOf(line, "LineRenderer")["enabled"] = false;  // lies on its line: drawn once is enough
    for (const LineRotate& spin : spins)
      if (spin.lineNumber == s.line)  // copies made for auto beats only spin when their line carries the spin
        line["components"].push_back({{"type", "LineController"},
                                       {"fields", {{"lineRotateData", {{"lineNumber", number}, {"rotateTime", spin.rotateTime}, {"isRight", spin.isRight}}},
                                                   {"hasRotateData", true}}}});
    lines.push_back(line);
    json point = originalPoints.at(static_cast<size_t>(s.line - 1));
    point["name"] = "Point_" + std::to_string(number);
    points.push_back(point);
    autos.push_back(number);
  }
  fields["isLevelHint"] = true;
  fields["turns"] = json::array();
  // Own auto beats first, then the copies in stand order. Build pairs beats by index and relies on
  // this.
  fields["lineBallsAuto"] = autos;
  fields["lineBallsAutoForHint"] = keepLook;
  hint["name"] = level.value("name", std::string("Level")) + "_Hint";
  return hint;
}

// Largest distance between the hint's beats and the solved game's over the steps both traced.
float TraceError(const RunReport& game, const RunReport& hint) {
  float worst = 0;
  for (size_t i = 0; i < game.trace.size(); ++i) {
    // The traces may begin at different steps, so they are matched by absolute step: a game from
    // step 0 and a hint from step 2 are first compared at step 2.
    const uint64_t step = game.traceFromStep + i;
    if (step < hint.traceFromStep) continue;
    const size_t h = static_cast<size_t>(step - hint.traceFromStep);
    if (h >= hint.trace.size()) break;
    const auto& a = game.trace[i];
    const auto& b = hint.trace[h];
    // With different beat counts there is nothing to pair; infinity exceeds any finite tolerance.
    if (a.size() != b.size()) return std::numeric_limits<float>::infinity();
    for (size_t k = 0; k < a.size(); ++k) worst = std::max(worst, std::hypot(a[k].x - b[k].x, a[k].y - b[k].y));
  }
  return worst;
}

RunReport Trace(const LevelSimulator& sim, const std::vector<double>& taps, double until) {
  RunRequest request;
  request.taps = taps;
  request.until = until;
  request.trace = true;
  return sim.Run(request);
}

}  // namespace

// The simulator must already hold this level, since its template, period and first trace are read
// before anything is loaded. The last tap must come last in the list, as it sets the length of the
// run.
json HintLevelBuilder::Build(LevelSimulator& sim, const json& level, const std::vector<double>& taps, Check& check) {
  LevelController* original = sim.Template();
  const float moveTime = original ? original->moveTime : 4.0f;
  // Copied by value, because loading the hint further down may replace the template it comes from.
  const std::vector<LineRotate> spins = original ? original->linesRotate : std::vector<LineRotate>();
  // Leaves at least 3.6 s after the last tap, or a full period if that is longer: a last tap at 5
  // with period 2 runs to 8.6.
  const double until = (taps.empty() ? 0 : taps.back()) + std::max(sim.Period(), 3.6);
  const RunReport game = Trace(sim, taps, until);
  std::vector<Stand> stands;
  const bool continuous = sim.GetOptions().mode == EGameMode::NORMAL;
  for (const BeatState& s : game.beats) {
    // The level's own auto beats are already part of the template and need no copy.
    if (s.isAuto) continue;
    Stand stand{s.lineNumber, 0, Period(s), s.closed};
    if (continuous) {
      // Runs the beat backwards from its final place to step zero. With period 20, an end at 5
      // after 100 steps of 0.5 gives 5 - 50 = -45, which wraps to 15.
      stand.phase = Wrap(Unfolded(s, false) - static_cast<double>(game.steps) * StepLength(s, moveTime), stand.period);
    } else {  // the stepped modes cannot be replayed by beats that start together: show where the game ends
      stand.phase = Unfolded(s, false);
    }
    stands.push_back(stand);
  }
  json hint = Assemble(level, stands, spins);
  if (continuous) {
    // An open line's ends cost a beat part of a step each time it turns; measure and correct.
    std::string error;
    for (int pass = 0; pass < 3; ++pass) {
      // A hint that does not load ends the correction; Verify then reports the reason.
      if (!sim.SetLevel(hint, "hint", &error)) break;
      RunReport run = Trace(sim, {}, until);
      bool changed = false;
      size_t j = 0;
      for (size_t b = 0; b < run.beats.size() && b < game.beats.size(); ++b) {
        // Skipping the same beats as above keeps j in step with the stands.
        if (game.beats[b].isAuto) continue;
        const BeatState& real = game.beats[b];
        const BeatState& mine = run.beats[b];
        Stand& stand = stands[j++];
        // Read before the phase is corrected, since it has to describe the copy that this replay
        // was made with.
        const bool reversed = !stand.closed && stand.phase > stand.period / 2;
        // The two runs may end on different steps, so the replayed beat is moved on by the
        // difference before comparing.
        const double ahead = static_cast<double>(game.steps) - static_cast<double>(run.steps);
        double diff = Unfolded(real, false) - (Unfolded(mine, reversed) + ahead * StepLength(real, moveTime));
        // Takes the shorter way round the cycle: with period 20, a difference of 19 becomes -1.
        diff = Wrap(diff + stand.period / 2, stand.period) - stand.period / 2;
        // Tiny differences are left alone, so the loop can end before its third pass.
        if (std::abs(diff) > 1e-4) {
          stand.phase = Wrap(stand.phase + diff, stand.period);
          changed = true;
        }
      }
      if (!changed) break;
      hint = Assemble(level, stands, spins);
    }
    // The passes leave the hint loaded; the level goes back in before the check.
    sim.SetLevel(level, "level", &error);
  }
  check = Verify(sim, level, hint, taps, 0.1f, &game);
  return hint;
}

// Runs for the same time as Verify does, so the report can be handed to Verify as the known game.
RunReport HintLevelBuilder::TraceGame(const LevelSimulator& sim, const std::vector<double>& taps) {
  return Trace(sim, taps, (taps.empty() ? 0 : taps.back()) + std::max(sim.Period(), 3.6));
}

// Compares the templates first and simulates only if they agree. The first fault found fills the
// problem text and ends the check; an empty text means that none was found.
HintLevelBuilder::Check HintLevelBuilder::Verify(LevelSimulator& sim, const json& level, const json& hint,
                                                 const std::vector<double>& taps, float tolerance,
                                                 const RunReport* known) {
  Check check;
  std::string error;
  try {
    json l = level, h = hint;
    const json& lf = LevelFields(l);
    const json& hf = LevelFields(h);
    // The two defaults for a missing id differ, so two templates without an id do not count as
    // matching.
    if (!hf.value("isLevelHint", false)) check.problem = "the hint template is not marked isLevelHint";
    else if (hf.value("id", -1) != lf.value("id", -2)) check.problem = "the hint template has another id";
    else if (!hf.value("turns", json::array()).empty()) check.problem = "the hint template has turns (it is never tapped)";
    if (!check.problem.empty()) return check;
    const json& levelLines = Child(l, "Lines")["children"];
    const json& hintLines = Child(h, "Lines")["children"];
    // The hint may have more lines, but the level's own must come first and be unchanged.
    for (size_t i = 0; i < levelLines.size(); ++i)
      if (i >= hintLines.size() || hintLines[i] != levelLines[i]) {
        check.problem = "line " + std::to_string(i + 1) + " of the hint differs from the level's";
        return check;
      }
    const std::vector<int> autos = lf.value("lineBallsAuto", std::vector<int>());
    const std::vector<int> hintAutos = hf.value("lineBallsAuto", std::vector<int>());
    std::vector<int> keep = hf.value("lineBallsAutoForHint", std::vector<int>());
    std::vector<int> want = autos;
    // Order does not matter here and repeats in the level's list count once: 3, 1, 3 asks for 1
    // and 3.
    std::sort(keep.begin(), keep.end());
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    if (keep != want) {
      check.problem = "lineBallsAutoForHint must list the level's own auto-beat lines";
      return check;
    }
    if (hintAutos.size() < autos.size() || !std::equal(autos.begin(), autos.end(), hintAutos.begin())) {
      check.problem = "the hint must start with the level's own auto beats";
      return check;
    }
    // Counts beats and not turns: turns on lines [1, 2] and [3] release three, so with one own
    // auto beat the hint must list four.
    size_t released = 0;
    for (const json& turn : lf.value("turns", json::array())) released += turn.value("lineNumber", json::array()).size();
    if (hintAutos.size() != autos.size() + released) {
      check.problem = "the hint replays " + std::to_string(hintAutos.size() - autos.size()) + " beats, the level releases " +
                      std::to_string(released);
      return check;
    }
  } catch (const std::exception& e) {
    // Missing parts and fields of the wrong type throw above; here they become an ordinary problem
    // text.
    check.problem = std::string("malformed template: ") + e.what();
    return check;
  }
  if (!sim.SetLevel(level, "level", &error)) {
    check.problem = error;
    return check;
  }
  const double until = (taps.empty() ? 0 : taps.back()) + std::max(sim.Period(), 3.6);
  RunReport fresh;
  if (!known) fresh = Trace(sim, taps, until);
  // A known report must come from this same level and these taps; without one the game is
  // simulated afresh.
  const RunReport& game = known ? *known : fresh;
  if (!sim.SetLevel(hint, "hint", &error)) {
    check.problem = "the hint template does not load: " + error;
    // This call may overwrite the error text, so the problem is composed before it.
    sim.SetLevel(level, "level", &error);
    return check;
  }
  const RunReport replay = Trace(sim, {}, until);
  sim.SetLevel(level, "level", &error);
  // Stored for the stepped modes too, although their beat paths are not compared.
  check.hintGap = replay.autoGap;
  if (sim.GetOptions().mode != EGameMode::NORMAL) return check;
  check.compared = true;
  check.maxError = TraceError(game, replay);
  // A beat turning at the end of an open line loses part of a step, at a point that depends on where its
  // steps fall: a replaying beat may run up to a couple of steps off its beat there.
  float stride = 0;
  // The longest move of a beat between neighbouring trace entries, used as the size of one step.
  for (size_t i = 1; i < game.trace.size(); ++i)
    for (size_t k = 0; k < game.trace[i].size() && k < game.trace[i - 1].size(); ++k)
      stride = std::max(stride, std::hypot(game.trace[i][k].x - game.trace[i - 1][k].x, game.trace[i][k].y - game.trace[i - 1][k].y));
  // A stride of 0.08 raises a tolerance of 0.1 to 0.2; a stride of 0.03 gives 0.075 and leaves it
  // at 0.1.
  tolerance = std::max(tolerance, 2.5f * stride);
  if (!(check.maxError <= tolerance)) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "a hint beat strays %.3f from the solved game (more than %.2f)",
                  static_cast<double>(check.maxError), static_cast<double>(tolerance));
    check.problem = buf;
  }
  return check;
}

}  // namespace levels
