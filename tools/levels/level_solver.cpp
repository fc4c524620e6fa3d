/*
 * Finds tap times that win a level by a depth-first search over its turns, with the simulator as
 * judge of each attempt. Solve reads the level's turn count and period, then starts Search, which
 * asks Sample for candidate releases of the current turn and recurses on a few of them. The
 * winning pauses are summed back into taps and replayed, and that replay has the final say on
 * whether the level counts as solved. The run counter and the per-turn shares are members that
 * Sample and Search update as they go, so Solve resets them first.
 */
#include "levels/level_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/level_controller.h"

namespace levels {

namespace {

// Keeps four decimals, the same precision PausesText prints, so 1.23456 becomes 1.2346 before it
// is simulated and not only when it is written out.
float RoundPause(double seconds) { return static_cast<float>(std::round(seconds * 1e4) / 1e4); }

}  // namespace

LevelSolver::LevelSolver(const LevelSimulator& simulator, SolveOptions options)
    : sim_(simulator), options_(options) {}

std::string LevelSolver::PausesText(const std::vector<float>& pauses) {
  std::string text;
  for (size_t i = 0; i < pauses.size(); ++i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(pauses[i]));
    std::string s = buf;
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    // The fixed four decimals guarantee a point that stops the zero trimming: "0.5000" becomes
    // "0.5", while "10.0000" becomes "10." and then "10", keeping its own zero.
    if (s.back() == '.') s.pop_back();
    if (i) text += '|';
    text += s;
  }
  return text;
}

std::vector<double> LevelSolver::TapsFromPauses(const std::vector<float>& pauses) {
  std::vector<double> taps;
  double t = 0;
  // Adds each float pause in double, the same sum Sample forms from the previous tap, so the
  // replayed taps equal the searched ones exactly.
  for (float p : pauses) taps.push_back(t += static_cast<double>(p));
  return taps;
}

RunReport LevelSolver::Replay(const LevelSimulator& simulator, const std::vector<double>& taps, double countdown) {
  RunRequest request;
  request.taps = taps;
  request.until = (taps.empty() ? 0 : taps.back()) + std::max(simulator.Period(), countdown);
  request.measureAfterWin = true;
  return simulator.Run(request);
}

Solution LevelSolver::Solve() {
  Solution out;
  LevelController* level = sim_.Template();
  if (!level) {
    out.reason = "no level";
    return out;
  }
  Prepare();
  if (turnCount_ == 0) {
    out.reason = "the level has no turns: taps release nothing and the win countdown never starts";
    return out;
  }
  // Written as a negation so that a NaN period is rejected too.
  if (!(period_ > 0)) {
    out.reason = "the level's moveTime must be above 0";
    return out;
  }
  runs_ = 0;
  firstTurnLoses_ = false;
  shares_.assign(static_cast<size_t>(turnCount_), 0.0);
  std::vector<double> taps;
  std::vector<float> pauses;
  out.solved = Search(taps, pauses);
  out.runs = runs_;
  out.shares = shares_;
  if (!out.solved) {
    if (firstTurnLoses_)
      out.reason = "the level cannot be won: every release of the first turn ends in a collision";
    else if (runs_ >= options_.maxRuns)
      out.reason = "no winning taps found within " + std::to_string(options_.maxRuns) + " runs";
    else
      out.reason = "no winning taps found: every way tried ends in a collision or a gap under the threshold";
    return out;
  }
  out.pauses = pauses;
  out.taps = TapsFromPauses(pauses);
  out.replay = Replay(sim_, out.taps, options_.countdown);
  out.margin = out.replay.margin;
  // Shares of 0.5 and 0.25 give a win share of 0.125, which is 3 bits of difficulty.
  out.winShare = 1;
  for (double s : shares_) out.winShare *= s;
  out.difficulty = out.winShare > 0 ? 0.0 - std::log2(out.winShare) : 0.0;  // 0, not -0, for a free level
  if (out.replay.outcome != ERunOutcome::WIN) {
    out.solved = false;
    out.reason = std::string("the replay of the found pauses gave ") + OutcomeName(out.replay.outcome);
  }
  return out;
}

void LevelSolver::Prepare() {
  LevelController* level = sim_.Template();
  turnCount_ = level ? level->TurnCount() : 0;
  period_ = sim_.Period();
}

// Candidates start at the earliest allowed tap and cover one period. With a previous tap at 2.0, a
// minimum pause of 0.35, a period of 4 and 48 samples, they run from about 2.35 to just under
// 6.35, some 0.083 apart. Each one is a full run of the level from the first tap.
LevelSolver::TurnSample LevelSolver::Sample(const std::vector<double>& taps, int turn, bool last) {
  Prepare();
  TurnSample out;
  if (!(period_ > 0)) return out;
  const double previous = taps.empty() ? 0.0 : taps.back();
  const double base = taps.empty() ? options_.firstPause : previous + options_.minPause;
  const int samples = std::max(options_.samples, 1);
  const double spacing = period_ / samples;
  double lastTap = -1;
  std::vector<double> kept;  // taps of the surviving releases, to find the unbroken runs among them
  std::vector<bool> alive;
  for (int j = 0; j < samples; ++j) {
    // Taps land in the middle of a fixed step, so a rounded pause cannot move a release by a step.
    const double want = LevelSimulator::AlignToStep(base + period_ * j / samples);
    const float pause = RoundPause(want - previous);
    const double tap = previous + static_cast<double>(pause);
    // Step alignment and rounding can map two close samples to one tap. Skipping the repeat keeps
    // it out of the share and leaves the kept taps strictly increasing.
    if (tap <= lastTap + 1e-9) continue;
    lastTap = tap;
    ++out.tried;
    RunRequest request;
    request.taps = taps;
    request.taps.push_back(tap);
    request.until = tap + (last ? std::max(period_, options_.countdown) : period_);
    request.measureAfterWin = true;
    RunReport report = sim_.Run(request);
    ++runs_;
    const bool released = report.turnsReleased == turn + 1;
    const bool ok = released && (last ? report.outcome == ERunOutcome::WIN : report.outcome != ERunOutcome::LOSE);
    // Failed releases are recorded as well, because they are what separates one run of survivors
    // from the next.
    alive.push_back(ok);
    kept.push_back(tap);
    if (!ok) continue;
    ++out.survived;
    // The last release must leave room over the whole game; earlier ones from their own tap on.
    const float margin = last ? report.margin
                              : (static_cast<size_t>(turn) < report.marginAfterTap.size() ? report.marginAfterTap[turn]
                                                                                          : report.margin);
    if (margin >= options_.threshold) out.good.push_back({tap, pause, margin});
  }
  // Runs of neighbouring survivors: a release in the middle of a long one can be timed by eye.
  for (Release& r : out.good) {
    // The exact comparison finds its entry because both lists store the same double. One spacing
    // is added to the span, so a lone survivor has a run of one spacing, and survivors from 1.0 to
    // 1.3 at spacing 0.1 have a run of 0.4.
    const size_t at = static_cast<size_t>(std::find(kept.begin(), kept.end(), r.tap) - kept.begin());
    size_t first = at, lastAlive = at;
    while (first > 0 && alive[first - 1]) --first;
    while (lastAlive + 1 < alive.size() && alive[lastAlive + 1]) ++lastAlive;
    r.run = (kept[lastAlive] - kept[first]) + spacing;
    r.fromMiddle = std::abs(r.tap - (kept[first] + kept[lastAlive]) / 2);
  }
  // Beyond a comfortable gap more room buys nothing: among those, the earliest (a brisk hint).
  const float comfort = std::max(options_.comfort, options_.threshold);
  // With a comfort of 0.5, gaps of 0.9 at 3.0 s and 0.6 at 2.0 s tie, so the tap at 2.0 s comes
  // first; a gap of 0.4 sorts after both.
  std::sort(out.good.begin(), out.good.end(), [comfort](const Release& a, const Release& b) {
    const float ma = std::min(a.margin, comfort), mb = std::min(b.margin, comfort);
    return ma != mb ? ma > mb : a.tap < b.tap;
  });
  return out;
}

std::vector<double> LevelSolver::Shares(const std::vector<double>& taps) {
  std::vector<double> shares;
  for (size_t k = 0; k < taps.size(); ++k) {
    const std::vector<double> before(taps.begin(), taps.begin() + static_cast<long>(k));
    // The final turn is also sampled as an ordinary one here, so its share counts releases that do
    // not lose, whereas Search counts those that win.
    shares.push_back(Sample(before, static_cast<int>(k), false).Share());
  }
  return shares;
}

double LevelSolver::Bits(const std::vector<double>& shares) {
  double product = 1;
  for (double s : shares) product *= s;
  // Subtracting from 0.0 avoids -0 when the product is 1. A zero product also returns 0, since its
  // logarithm is not finite.
  return product > 0 ? 0.0 - std::log2(product) : 0.0;
}

// Both vectors grow and shrink together: on success they hold the whole path, on failure they are
// back as the caller passed them.
bool LevelSolver::Search(std::vector<double>& taps, std::vector<float>& pauses) {
  const int turn = static_cast<int>(taps.size());
  if (turn == turnCount_) return true;
  if (runs_ >= options_.maxRuns) return false;
  TurnSample sample = Sample(taps, turn, turn == turnCount_ - 1);
  // Overwritten on each visit to this depth, so after a success the entries belong to the winning
  // path.
  shares_[static_cast<size_t>(turn)] = sample.Share();
  if (sample.survived == 0 && turn == 0) firstTurnLoses_ = true;
  // Roomiest first, but not neighbours of one window: alternatives lie apart in time.
  std::vector<Release> picks;
  for (const Release& c : sample.good) {
    if (static_cast<int>(picks.size()) >= options_.branch) break;
    // With a period of 4, picks must be at least 0.5 s apart.
    bool apart = std::all_of(picks.begin(), picks.end(),
                             [&](const Release& p) { return std::abs(p.tap - c.tap) >= period_ / 8; });
    if (apart) picks.push_back(c);
  }
  for (const Release& c : picks) {
    taps.push_back(c.tap);
    pauses.push_back(c.pause);
    if (Search(taps, pauses)) return true;
    taps.pop_back();
    pauses.pop_back();
    if (runs_ >= options_.maxRuns) return false;
  }
  return false;
}

}  // namespace levels
