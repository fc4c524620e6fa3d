#pragma once
#include <string>
#include <vector>

#include "levels/level_simulator.h"

namespace levels {

struct SolveOptions {
  int samples = 48;          ///< release times tried over one period for each turn
  double firstPause = 0.5;   ///< no first tap before this many seconds
  double minPause = 0.35;    ///< shortest pause between two taps
  float threshold = 0.1f;    ///< smallest gap between beats a chosen release may leave (world units)
  float comfort = 0.5f;      ///< gaps above this count as equal: the earliest such release is preferred
  int branch = 3;            ///< releases tried per turn before backing up
  int maxRuns = 4000;        ///< runs of the level before the search gives up
  double countdown = 3.6;    ///< the last release is watched at least this long (the win countdown)
};

/// What the solver found. The pauses are the hint row: pause k is the time from the previous tap (the level's
/// preparation for the first) to tap k, rounded to 0.1 ms; `taps` are their running sums, exactly as a replay
/// of the stored row computes them.
struct Solution {
  bool solved = false;
  std::string reason;           ///< why not, when not solved
  std::vector<double> taps;
  std::vector<float> pauses;
  float margin = 0;             ///< smallest gap between beats over the replay, to a period after the last tap
  std::vector<double> shares;   ///< per turn: share of the sampled release times that do not lose
  double winShare = 0;          ///< product of the shares: the chance that taps at random times win
  double difficulty = 0;        ///< -log2(winShare): bits of timing the player has to get right
  int runs = 0;                 ///< level runs the search used
  RunReport replay;             ///< the run of the stored pauses
};

/// Finds tap times that win a level by playing it through the simulator (the game's own movement and
/// collision code): for each turn it tries release times spread over one period after the previous tap,
/// keeps those that survive a full period with every gap at least the threshold, goes deeper from the
/// roomiest ones and backs up when a later turn has no way through.
class LevelSolver {
 public:
  /// A release time that survives with room to spare.
  struct Release {
    double tap;    ///< seconds after preparation
    float pause;   ///< from the previous tap, as the hint row stores it
    float margin;  ///< smallest gap it leaves over the period it was watched
    double run = 0;     ///< seconds spanned by the unbroken run of surviving releases it belongs to
    double fromMiddle = 0;  ///< its distance from that run's middle
  };
  /// The release times tried for one turn: those that leave room, best first, and how many survived at all.
  struct TurnSample {
    std::vector<Release> good;
    int tried = 0;
    int survived = 0;
    double Share() const { return tried ? static_cast<double>(survived) / tried : 0.0; }
  };

  LevelSolver(const LevelSimulator& simulator, SolveOptions options = {});
  Solution Solve();
  /// Tries release times for turn `turn` spread over a period after the previous tap (`taps` are the turns
  /// before it). An ordinary release must survive a period; the last one (`last`) must win.
  TurnSample Sample(const std::vector<double>& taps, int turn, bool last);
  int Runs() const { return runs_; }
  /// Each turn's share of surviving release times with the turns before it tapped at `taps` (as the
  /// generator counts them while it grows a level).
  std::vector<double> Shares(const std::vector<double>& taps);
  /// -log2 of the product of the shares (0 for a free level).
  static double Bits(const std::vector<double>& shares);

  /// The hint row text: one pause per turn in seconds with four decimals, '|' between turns.
  static std::string PausesText(const std::vector<float>& pauses);
  /// Running sums of the pauses of a parsed hint row (the first value of each turn).
  static std::vector<double> TapsFromPauses(const std::vector<float>& pauses);
  /// Plays the taps and watches a period (at least the win countdown) past the last one.
  static RunReport Replay(const LevelSimulator& simulator, const std::vector<double>& taps, double countdown = 3.6);

 private:
  bool Search(std::vector<double>& taps, std::vector<float>& pauses);
  void Prepare();

  const LevelSimulator& sim_;
  SolveOptions options_;
  double period_ = 0;
  int turnCount_ = 0;
  int runs_ = 0;
  bool firstTurnLoses_ = false;
  std::vector<double> shares_;
};

}  // namespace levels
