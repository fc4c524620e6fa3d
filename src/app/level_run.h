#pragma once
#include <memory>
#include <string>
#include <vector>

namespace vn {
class GameHost;
}

namespace app {

class LevelPlayer;

/// Plays the packaged levels one after another in the game window: a win moves on to the next level, a loss
/// retries the same one. Stands in for the menus until the game's screens exist.
class LevelRun {
 public:
  explicit LevelRun(int firstLevel);
  ~LevelRun();
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  /// Builds the first level and installs the per-frame watch; false with `error` set when it cannot start.
  bool Start(vn::GameHost& host, std::string* error);
  /// Without a player: each level taps itself at its stored hint pauses.
  void SetAutoPlay(bool on) { autoPlay_ = on; }
  /// Removes the level and the watch; call before the host goes away.
  void Stop();
  int CurrentLevel() const { return level_; }
  int LevelsWon() const { return won_; }
  int LevelsLost() const { return lost_; }
  std::string Summary() const;

  /// The packaged template file of a level ("Prefabs/Levels/Level_<id>.json" under the data folder).
  static std::string LevelFile(int id);

 private:
  bool Build(std::string* error);
  void Watch();

  vn::GameHost* host_ = nullptr;
  std::unique_ptr<LevelPlayer> player_;
  int level_;
  int won_ = 0;
  int lost_ = 0;
  double endedAt_ = -1;
  bool autoPlay_ = false;
  std::vector<double> autoTaps_;  // seconds after the level was prepared
  size_t nextAutoTap_ = 0;
  double preparedAt_ = 0;
  int hook_ = 0;
};

}  // namespace app
