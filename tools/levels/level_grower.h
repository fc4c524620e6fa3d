#pragma once
#include <string>
#include <vector>

#include "levels/level_descriptions.h"
#include "levels/level_random.h"
#include "levels/level_simulator.h"
#include "levels/level_solver.h"
#include "levels/level_spec.h"

namespace levels {

/// Gives a board its turns by playing it: turn after turn it tries a few lines (unused ones first, then
/// more beats on closed lines, now and then two at once) and keeps the first that can still be released
/// with room to spare, with the solver's best release time. It stops once the level is as hard as wanted
/// (the bits of each turn add up), has its beats, or has no room left for another. Every level it makes is
/// therefore won by the taps it chose. Lines no turn uses (and no auto beat rides) are dropped.
class LevelGrower {
 public:
  struct Grown {
    bool ok = false;
    std::string why;
    std::vector<double> taps;
    std::vector<float> pauses;
    std::vector<double> shares;  ///< per turn: share of the release times tried that survived
    double difficulty = 0;       ///< sum of -log2(share)
    double winShare = 1;
    float margin = 0;
    double narrowestWindow = 0;  ///< seconds: the narrowest turn's winning window
    RunReport replay;            ///< the stored pauses played on the finished level
  };

  LevelGrower(LevelSimulator& sim, SolveOptions options) : sim_(sim), options_(options) {}
  /// `spec` holds the board (lines, autos, spins) and `markers` its release points; on success it holds
  /// the finished level, music row included, and `markers` those of the lines kept.
  Grown Grow(const LevelParams& params, int tracks, LevelRandom& rng, LevelSpec& spec, std::vector<vn::Vec2>& markers);

 private:
  bool Load(const LevelSpec& spec, const std::vector<vn::Vec2>& markers, int tracks);
  /// True when, with tap times `taps`, every tap but the last can still move half of `need` either way.
  /// Moves each pause to the middle of its turn's winning window (the later pauses kept), a few sweeps.
  void Centre(std::vector<float>& pauses) const;
  bool KeepsWindows(const std::vector<double>& taps, double need) const;
  static void DropUnused(LevelSpec& spec, std::vector<vn::Vec2>& markers);

  LevelSimulator& sim_;
  SolveOptions options_;
};

}  // namespace levels
