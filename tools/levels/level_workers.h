#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace levels {

/// Runs one job per level in worker processes (the game's scene and singletons are process-wide, so levels
/// run side by side in processes, not threads). Workers are forked once and handed levels one at a time
/// as they finish; each job's result comes back as one JSON line. With one job it all runs in this process.
class LevelWorkers {
 public:
  using Job = std::function<nlohmann::json(int level)>;
  /// Results by level. A job that throws or a worker that dies yields {"error": "..."} for its level.
  /// `onResult` (optional) is called in this process as each result arrives.
  static std::map<int, nlohmann::json> Run(const std::vector<int>& levels, int jobs, const Job& job,
                                           const std::function<void(int, const nlohmann::json&)>& onResult = {});
  /// The processor count this process may use (its affinity mask), at least 1.
  static int AvailableCores();
};

}  // namespace levels
