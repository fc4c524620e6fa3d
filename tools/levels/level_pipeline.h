#pragma once
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "gameplay/e_game_mode.h"
#include "levels/level_simulator.h"

namespace levels {

/// The level tools end to end: generate the 200 levels (templates, hint templates, the music-levels and hint
/// rows, a report of difficulty per level) and check them as the game holds them, levels in parallel.
class LevelPipeline {
 public:
  struct Options {
    std::string data;          ///< the data folder (holding Resources/)
    std::string descriptions;  ///< the worlds' descriptions (JSON)
    std::string report;        ///< where the generator writes its report (JSON)
    std::vector<int> levels;   ///< which levels; all 200 when empty
    int jobs = 1;
    EGameMode mode = EGameMode::NORMAL;
    float threshold = 0.1f;
    bool verbose = false;
    bool curve = false;        ///< check: count each level's difficulty and hold the curve to its rules
  };

  /// Returns the process exit status: 0 when every level was made and proved.
  static int Generate(const Options& options, std::FILE* out);
  /// 0 when every level passes; one line per level that does not (all of them when verbose).
  static int Check(const Options& options, std::FILE* out);
  /// The difficulty curve over a check's results (each with its "difficulty"): problems printed and counted.
  static int CheckCurve(const Options& options, const std::map<int, nlohmann::json>& results, std::FILE* out);
  /// One level made from its description, solved and given its hint, as a JSON result. `sim` holds the
  /// beat templates.
  static nlohmann::json MakeLevel(const Options& options, int level, LevelSimulator& sim);
  /// For each world whose ten levels all have choices (candidate difficulties per level), the candidate
  /// index per level that best keeps the difficulty curve near the targets.
  static std::map<int, size_t> ChooseForCurve(const std::map<int, std::vector<double>>& choices,
                                              const std::map<int, double>& targets);
  /// "1-20,25" -> the levels; throws std::invalid_argument on anything else.
  static std::vector<int> ParseLevels(const std::string& text);
  /// An ASCII plot of difficulty per level from a generator report.
  static std::string Plot(const nlohmann::json& report);
};

}  // namespace levels
