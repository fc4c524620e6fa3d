#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/level_simulator.h"

namespace levels {

/// Makes the hint template of a level: a copy of the level marked as a hint, without turns, whose auto beats
/// replay the solved game. Each beat the winning taps release gets an auto beat on a hidden copy of its line,
/// started where that beat would have been at the start had it always been moving, so from the last tap on
/// the hint's beats are where the solved game's are (exactly for the continuous mode; an open line whose
/// beat is coming back is copied reversed). The level's own auto beats keep their lines and are listed in
/// lineBallsAutoForHint, so they keep the auto-beat look; the replaying ones wear the player's skin.
class HintLevelBuilder {
 public:
  struct Check {
    bool compared = false;  ///< positions were compared (continuous mode only)
    float maxError = 0;     ///< farthest a hint beat was from its beat in the solved game after the last tap
    float hintGap = 0;      ///< smallest gap between two beats of the hint
    std::string problem;    ///< empty when consistent
  };

  /// Builds the hint for `level` from the winning `taps`, corrects the start points against a run of the
  /// hint itself, and checks it. `sim` must hold the level (SetLevel) with its music.
  static nlohmann::json Build(LevelSimulator& sim, const nlohmann::json& level, const std::vector<double>& taps,
                              Check& check);
  /// Checks a hint template against the level's solved game: the same lines, the level's auto beats
  /// listed for the auto look, one replaying beat for each released beat, and (continuous mode) every hint
  /// beat within `tolerance` of its beat over a period after the last tap. Leaves `sim` holding the level.
  /// `game` may hold a traced run of the taps already made (RunRequest::trace), to save running it again.
  static Check Verify(LevelSimulator& sim, const nlohmann::json& level, const nlohmann::json& hint,
                      const std::vector<double>& taps, float tolerance = 0.1f, const RunReport* game = nullptr);
  /// A traced run of the taps to a period (at least the win countdown) past the last one.
  static RunReport TraceGame(const LevelSimulator& sim, const std::vector<double>& taps);
};

}  // namespace levels
