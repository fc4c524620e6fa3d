/*
 * Adds turns to a board one at a time, keeping a turn only when the solver finds release times for
 * it after the taps already chosen. Grow then removes unused lines, replays the pauses and gives
 * back last turns until the replay wins. The simulator is held by reference and plays whatever
 * Load put there last, so a changed spec must be loaded before it is sampled or replayed.
 * spec.turns, taps, pauses and shares stay in step, one entry per turn.
 */
#include "levels/level_grower.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "levels/level_generator.h"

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

LevelGrower::Grown LevelGrower::Grow(const LevelParams& params, int tracks, LevelRandom& rng, LevelSpec& spec,
                                     std::vector<vn::Vec2>& markers) {
  Grown out;
  const int count = static_cast<int>(spec.lines.size());
  std::vector<int> uses(static_cast<size_t>(count) + 1, 0);
  auto closed = [&](int n) { return IsClosedKind(spec.lines[static_cast<size_t>(n - 1)].kind); };
  const int maxBeats = std::max(params.beats, 1);
  int beats = 0;
  LevelSolver solver(sim_, options_);
  spec.turns.clear();
  while (beats < maxBeats && spec.turns.size() < 24) {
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
    // The stable sort puts the least used lines first and keeps the shuffled order among equals.
    std::stable_sort(again.begin(), again.end(), [&](int a, int b) { return uses[static_cast<size_t>(a)] < uses[static_cast<size_t>(b)]; });
    std::vector<std::vector<int32_t>> options;
    std::vector<int> pool = fresh;
    pool.insert(pool.end(), again.begin(), again.end());
    // A pair is tried before single lines, which remain as fallbacks. Chance comes last so that a
    // number is drawn only when a pair is possible; reordering the tests would change the random
    // sequence.
    if (params.turnSize >= 2 && pool.size() >= 2 && beats + 2 <= maxBeats && rng.Chance(0.35))
      options.push_back({pool[0], pool[1]});
    for (int n : pool) {
      if (options.size() >= 8) break;
      options.push_back({n});
    }
    bool grew = false;
    for (const auto& turn : options) {
      spec.turns.push_back(turn);
      if (!Load(spec, markers, tracks)) {
        out.why = "the level does not load";
        return out;
      }
      LevelSolver::TurnSample sample = solver.Sample(out.taps, static_cast<int>(spec.turns.size()) - 1, false);
      if (sample.good.empty()) {
        spec.turns.pop_back();
        continue;
      }
      const LevelSolver::Release& best = sample.good.front();
      out.taps.push_back(best.tap);
      out.pauses.push_back(best.pause);
      out.shares.push_back(sample.Share());
      // A share of 0.5 adds 1 bit, 0.25 adds 2. Subtracting from 0.0 keeps a share of 1 at plain
      // 0, where a unary minus would give -0.
      out.difficulty += 0.0 - std::log2(sample.Share());
      for (int n : turn) ++uses[static_cast<size_t>(n)];
      beats += static_cast<int>(turn.size());
      grew = true;
      break;
    }
    if (!grew) break;  // no room for another beat
  }
  if (spec.turns.empty()) {
    out.why = "no beat can be released on this board";
    return out;
  }
  // The last turn must win, not just survive: give back turns until the replay does.
  DropUnused(spec, markers);
  for (;;) {
    Load(spec, markers, tracks);
    // Replays times rebuilt from the pauses, because the pauses are what the level stores.
    out.replay = LevelSolver::Replay(sim_, LevelSolver::TapsFromPauses(out.pauses), options_.countdown);
    if (out.replay.outcome == ERunOutcome::WIN && out.replay.margin >= options_.threshold && out.replay.errors.empty()) break;
    if (spec.turns.size() <= 1) {
      out.why = std::string("the replay gives ") + OutcomeName(out.replay.outcome);
      return out;
    }
    spec.turns.pop_back();
    out.taps.pop_back();
    out.pauses.pop_back();
    // Must read the last share before it is popped.
    out.difficulty -= 0.0 - std::log2(out.shares.back());
    out.shares.pop_back();
    DropUnused(spec, markers);
  }
  spec.music = LevelGenerator::MusicTurns(static_cast<int>(spec.turns.size()), tracks);
  out.taps = LevelSolver::TapsFromPauses(out.pauses);
  out.margin = out.replay.margin;
  out.winShare = 1;
  for (double s : out.shares) out.winShare *= s;
  // Replaces the running sum: shares 0.5 and 0.25 give winShare 0.125 and difficulty 3.
  out.difficulty = out.winShare > 0 ? 0.0 - std::log2(out.winShare) : 0.0;
  out.ok = true;
  return out;
}

}  // namespace levels
