#include "levels/level_grower.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "levels/level_generator.h"
#include "levels/level_rules.h"

namespace levels {

bool LevelGrower::Load(const LevelSpec& spec, const std::vector<vn::Vec2>& markers, int tracks) {
  std::string error;
  if (!sim_.SetLevel(spec.ToPrefab(markers), "level " + std::to_string(spec.id), &error)) return false;
  // The track schedule depends on the number of turns, so it is rebuilt at each load; spec.music
  // is filled in only when Grow succeeds.
  sim_.SetMusic(spec.musicId, LevelGenerator::MusicTurns(static_cast<int>(spec.turns.size()), tracks), tracks);
  return true;
}

void LevelGrower::DropUnused(LevelSpec& spec, std::vector<vn::Vec2>& markers) {
  const int count = static_cast<int>(spec.lines.size());
  std::vector<int> renumber(static_cast<size_t>(count) + 1, 0);
  std::vector<bool> used(static_cast<size_t>(count) + 1, false);
  for (const auto& turn : spec.turns)
    for (int n : turn) used[static_cast<size_t>(n)] = true;
  for (int n : spec.autoLines) used[static_cast<size_t>(n)] = true;
  LevelSpec kept = spec;
  kept.lines.clear();
  std::vector<vn::Vec2> keptMarkers;
  for (int n = 1; n <= count; ++n) {
    if (!used[static_cast<size_t>(n)]) continue;
    kept.lines.push_back(spec.lines[static_cast<size_t>(n - 1)]);
    if (static_cast<size_t>(n - 1) < markers.size()) keptMarkers.push_back(markers[static_cast<size_t>(n - 1)]);
    renumber[static_cast<size_t>(n)] = static_cast<int>(kept.lines.size());
  }
  for (auto& turn : kept.turns)
    for (int& n : turn) n = renumber[static_cast<size_t>(n)];
  for (int& n : kept.autoLines) n = renumber[static_cast<size_t>(n)];
  kept.spins.clear();
  for (LineRotate spin : spec.spins)
    if (used[static_cast<size_t>(spin.lineNumber)]) {
      spin.lineNumber = renumber[static_cast<size_t>(spin.lineNumber)];
      kept.spins.push_back(spin);
    }
  spec = std::move(kept);
  markers = std::move(keptMarkers);
}

bool LevelGrower::KeepsWindows(const std::vector<double>& taps, double need) const {
  // Every earlier tap moved half the window either way (the later ones with it) must still survive.
  const double half = std::floor(need / 2 / LevelSimulator::FixedStep()) * LevelSimulator::FixedStep();
  for (size_t k = 0; k + 1 < taps.size(); ++k)
    for (double delta : {-half, half}) {
      RunRequest request;
      request.taps = taps;
      for (size_t j = k; j < taps.size(); ++j) request.taps[j] += delta;
      request.until = request.taps.back() + sim_.Period();
      RunReport r = sim_.Run(request);
      if (r.outcome == ERunOutcome::LOSE || r.turnsReleased != static_cast<int>(taps.size())) return false;
    }
  return true;
}

void LevelGrower::Centre(std::vector<float>& pauses) const {
  const double step = LevelSimulator::FixedStep();
  for (int sweep = 0; sweep < 3; ++sweep) {
    bool moved = false;
    for (size_t k = 0; k < pauses.size(); ++k) {
      const std::vector<double> taps = LevelSolver::TapsFromPauses(pauses);
      const LevelRules::Window w = LevelRules::MeasureWindow(sim_, taps, k, options_.countdown);
      const double shift = std::round(w.Offset() / step) * step;
      if (w.Centred() || shift == 0) continue;
      const double before = k ? taps[k - 1] : 0.0;
      pauses[k] = static_cast<float>(std::round((LevelSimulator::AlignToStep(taps[k] + shift - step / 2) - before) * 1e4) / 1e4);
      moved = true;
    }
    if (!moved) break;
  }
}

LevelGrower::Grown LevelGrower::Grow(const LevelParams& params, int tracks, LevelRandom& rng, LevelSpec& spec,
                                     std::vector<vn::Vec2>& markers) {
  Grown out;
  const int count = static_cast<int>(spec.lines.size());
  std::vector<int> uses(static_cast<size_t>(count) + 1, 0);
  auto closed = [&](int n) { return IsClosedKind(spec.lines[static_cast<size_t>(n - 1)].kind); };
  const int maxBeats = std::max(params.beats, 1);
  const int maxTurns = std::min(LevelRules::MAX_TURNS, tracks);
  // A release is timed by eye: it sits in the middle of an unbroken run of surviving times at least as long
  // as the window the level check asks for (which the finished level is then measured against).
  const double need = LevelRules::MinWindow(params.id);
  int beats = 0;
  LevelSolver solver(sim_, options_);
  spec.turns.clear();
  while (beats < maxBeats && static_cast<int>(spec.turns.size()) < maxTurns) {
    // Hard enough once every line has had a beat (lines left over are dropped), or once well past it.
    const bool covered = std::all_of(uses.begin() + 1, uses.end(), [](int u) { return u > 0; });
    if (out.difficulty >= params.target && (covered || out.difficulty >= params.target + 1.5)) break;
    std::vector<int> fresh, again;
    for (int n = 1; n <= count; ++n) {
      if (uses[static_cast<size_t>(n)] == 0) fresh.push_back(n);
      else if (closed(n)) again.push_back(n);  // an open line holds one beat: two on it always meet
    }
    rng.Shuffle(fresh);
    rng.Shuffle(again);
    std::stable_sort(again.begin(), again.end(), [&](int a, int b) { return uses[static_cast<size_t>(a)] < uses[static_cast<size_t>(b)]; });
    std::vector<std::vector<int32_t>> options;
    std::vector<int> pool = fresh;
    pool.insert(pool.end(), again.begin(), again.end());
    if (params.turnSize >= 2 && pool.size() >= 2 && beats + 2 <= maxBeats && rng.Chance(0.35))
      options.push_back({pool[0], pool[1]});
    for (int n : pool) {
      if (options.size() >= 8) break;
      options.push_back({n});
    }
    // The first option that fits is taken, unless it would finish the level: then the one that ends it
    // nearest the wanted difficulty (or none, when stopping here is nearer).
    struct Choice {
      std::vector<int32_t> turn;
      LevelSolver::Release release;
      double share = 0;
    };
    std::vector<Choice> viable;
    bool grew = false;
    for (const auto& turn : options) {
      spec.turns.push_back(turn);
      if (!Load(spec, markers, tracks)) {
        out.why = "the level does not load";
        return out;
      }
      LevelSolver::TurnSample sample = solver.Sample(out.taps, static_cast<int>(spec.turns.size()) - 1, false);
      spec.turns.pop_back();
      std::vector<LevelSolver::Release> roomy;
      for (const auto& r : sample.good)
        if (r.run >= need) roomy.push_back(r);
      std::stable_sort(roomy.begin(), roomy.end(), [](const auto& a, const auto& b) {
        return a.run != b.run ? a.run > b.run : a.fromMiddle < b.fromMiddle;
      });
      for (size_t i = 0; i < roomy.size() && i < 3; ++i) {
        std::vector<double> taps = out.taps;
        taps.push_back(roomy[i].tap);
        if (!KeepsWindows(taps, need)) continue;
        viable.push_back({turn, roomy[i], sample.Share()});
        break;
      }
      // Enough when it neither finishes the level nor falls behind the bits each turn left must bring.
      if (viable.empty()) continue;
      const double bits = 0.0 - std::log2(viable.back().share);
      const int left = maxTurns - static_cast<int>(spec.turns.size());
      const double perTurn = (params.target - out.difficulty) / std::max(left, 1);
      if (viable.size() == 1 && out.difficulty + bits < params.target - 0.25 && bits >= perTurn - 1e-9) break;
    }
    size_t pick = 0;
    double gapOfPick = 1e9;
    const bool finishes = std::any_of(viable.begin(), viable.end(), [&](const Choice& c) {
      return out.difficulty - std::log2(c.share) >= params.target - 0.25;
    });
    for (size_t i = 0; i < viable.size(); ++i) {
      const double total = out.difficulty - std::log2(viable[i].share);
      // Finishing: the turn that ends nearest the target. Behind: the hardest turn there is.
      const double gap = finishes ? std::abs(total - params.target) : -total;
      if (gap < gapOfPick) {
        gapOfPick = gap;
        pick = i;
      }
    }
    if (!finishes) gapOfPick = 1e9;
    const bool stopHere = covered && !spec.turns.empty() && std::abs(out.difficulty - params.target) <= gapOfPick;
    if (!viable.empty() && !stopHere) {
      const Choice& c = viable[pick];
      spec.turns.push_back(c.turn);
      out.taps.push_back(c.release.tap);
      out.pauses.push_back(c.release.pause);
      out.shares.push_back(c.share);
      out.difficulty += 0.0 - std::log2(c.share);
      for (int n : c.turn) ++uses[static_cast<size_t>(n)];
      beats += static_cast<int>(c.turn.size());
      grew = true;
    }
    if (!grew) break;  // no room for another beat, or done
  }
  if (spec.turns.empty()) {
    out.why = "no beat can be released on this board";
    return out;
  }
  // The last turn must win, not just survive, and every turn's window must hold with its pause in the middle
  // of it: give back turns until both do.
  DropUnused(spec, markers);
  for (;;) {
    Load(spec, markers, tracks);
    std::string why;
    out.replay = LevelSolver::Replay(sim_, LevelSolver::TapsFromPauses(out.pauses), options_.countdown);
    if (out.replay.outcome == ERunOutcome::WIN && out.replay.errors.empty()) {
      Centre(out.pauses);
      out.replay = LevelSolver::Replay(sim_, LevelSolver::TapsFromPauses(out.pauses), options_.countdown);
      const bool won = out.replay.outcome == ERunOutcome::WIN && out.replay.margin >= options_.threshold && out.replay.errors.empty();
      if (won) {
        std::vector<LevelRules::Window> windows;
        const std::vector<double> taps = LevelSolver::TapsFromPauses(out.pauses);
        for (size_t k = 0; k < taps.size(); ++k) windows.push_back(LevelRules::MeasureWindow(sim_, taps, k, options_.countdown));
        why = LevelRules::CheckWindows(windows, params.id, &out.narrowestWindow);
        if (why.empty()) break;
      } else {
        why = std::string("the replay of the centred pauses gives ") + OutcomeName(out.replay.outcome);
      }
    } else {
      why = std::string("the replay gives ") + OutcomeName(out.replay.outcome);
    }
    if (spec.turns.size() <= 1) {
      out.why = why;
      return out;
    }
    spec.turns.pop_back();
    out.taps.pop_back();
    out.pauses.pop_back();
    out.shares.pop_back();
    DropUnused(spec, markers);
  }
  spec.music = LevelGenerator::MusicTurns(static_cast<int>(spec.turns.size()), tracks);
  Load(spec, markers, tracks);
  // The bits as the level check counts them: each turn sampled after the stored (centred) taps before it.
  out.shares = solver.Shares(LevelSolver::TapsFromPauses(out.pauses));
  spec.music = LevelGenerator::MusicTurns(static_cast<int>(spec.turns.size()), tracks);
  out.taps = LevelSolver::TapsFromPauses(out.pauses);
  out.margin = out.replay.margin;
  out.winShare = 1;
  for (double s : out.shares) out.winShare *= s;
  out.difficulty = LevelSolver::Bits(out.shares);
  out.ok = true;
  return out;
}

}  // namespace levels
