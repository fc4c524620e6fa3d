#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "levels/game_level_data.h"
#include "levels/level_simulator.h"

namespace levels {

/// Checks one level as the game holds it: the template's invariants (line numbers in range, one marker per
/// line, the parts every line needs, auto beats from the tutorial level on and never on a spinning line),
/// its music-levels row (enough turns, track ids within the song, the song complete at the last turn), that
/// replaying the stored hint pauses wins with every gap at least the threshold and the game logging no error,
/// that the hint template replays that game, the line and music rules of LevelRules and every turn's window.
class LevelChecker {
 public:
  struct Options {
    EGameMode mode = EGameMode::NORMAL;
    float threshold = 0.1f;      ///< smallest gap between beats the replay may leave
    float hintTolerance = 0.1f;  ///< farthest a hint beat may stray from its beat
    double countdown = 3.6;      ///< the win countdown a replay watches past the last tap
    bool difficulty = false;     ///< also count the level's difficulty (for the curve)
  };

  LevelChecker(const GameLevelData& data, Options options);
  /// {"ok": bool, "problems": [...], "margin": gap, "hintError": distance, "turns": n, "seconds": s}
  nlohmann::json Check(int32_t level);

 private:
  // The stages of a check, in order; those returning false end it. Each adds what it finds to `problems`.
  bool LoadTemplate(int32_t id, nlohmann::json& level, std::vector<std::string>& problems);  // beats, then the template into the simulator
  void CheckMusicRow(int32_t id, const LevelController& controller, std::vector<std::string>& problems);  // also hands the row to the simulator
  bool ReplayHintPauses(int32_t id, size_t turns, std::vector<double>& taps, RunReport& game, nlohmann::json& out,
                        std::vector<std::string>& problems);  // the game played from the hint row's pauses
  void CheckHintTemplate(int32_t id, const nlohmann::json& level, const std::vector<double>& taps, const RunReport& game,
                         nlohmann::json& out, std::vector<std::string>& problems);  // the hint template against that game

  void CheckTiming(int32_t id, const std::vector<double>& taps, nlohmann::json& out, std::vector<std::string>& problems);

  const GameLevelData& data_;
  Options options_;
  LevelSimulator sim_;
  bool beatsLoaded_ = false;
  std::string musicRule_;  ///< the row's turns against LevelRules, reported after the replay
};

}  // namespace levels
