#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "gameplay/e_game_mode.h"
#include "platform/core/math.h"

namespace vn {
class GameObject;
class ResourceStore;
}  // namespace vn
class LevelController;

class MCacheData;

namespace levels {

enum class ERunOutcome { NONE, WIN, LOSE };
const char* OutcomeName(ERunOutcome outcome);

/// One beat as a run left it: auto beats first (in spawn order), then the player's in release order.
struct BeatState {
  bool isAuto = false;
  int lineNumber = 0;     ///< 1-based line of the template
  float distance = 0;     ///< cursor distance along the beat's own copy of the line
  int dir = 1;            ///< travel direction on an open line
  float length = 0;       ///< length of the curve
  bool closed = true;
  float radius = 0;       ///< world radius of the collider
  uint64_t spawnStep = 0; ///< fixed steps run before the beat was created
};

struct RunRequest {
  /// Tap times in seconds after the level was prepared, ascending.
  std::vector<double> taps;
  /// Seconds after preparation at which the run stops (earlier on a loss).
  double until = 0;
  /// After a win the beats go on moving: keep measuring gaps until `until`.
  bool measureAfterWin = true;
  /// Record the centre of every beat at each fixed step from the last tap on (auto beats first).
  bool trace = false;
};

struct RunReport {
  ERunOutcome outcome = ERunOutcome::NONE;
  double resultTime = -1;  ///< seconds after preparation when the game reported the result
  int turnsReleased = 0;
  int turnCount = 0;
  std::vector<uint64_t> tapSteps;  ///< fixed steps run before each tap
  /// Smallest gap (centre distance minus both radii) between two beats that can collide (player-player and
  /// player-auto), over the whole run and from each tap on. Infinity when no such pair existed.
  float margin = std::numeric_limits<float>::infinity();
  double marginTime = -1;
  std::vector<float> marginAfterTap;
  /// Smallest gap between two auto beats (they never collide, but overlapping looks broken).
  float autoGap = std::numeric_limits<float>::infinity();
  uint64_t steps = 0;
  uint64_t traceFromStep = 0;
  std::vector<BeatState> beats;
  std::vector<std::vector<vn::Vec2>> trace;  ///< per fixed step from traceFromStep, centres in `beats` order
  /// Centres of the beats on the board just before each tap (auto beats first, then the player's).
  std::vector<std::vector<vn::Vec2>> atTaps;
  std::vector<std::string> errors;           ///< error lines the game logged during the run
};

/// Plays a level template headless through the game's own code: the template is instantiated under a game
/// controller, prepared with OnCustomStart, tapped through TouchInScreenToSpawnNextBall and run on the frame
/// loop with the game's fixed step; beats move and collide as in play. Runs are independent (a fresh scene
/// each). The scene and the game's singletons are process-wide and main-thread only: one simulator runs at a
/// time in a process; run levels in parallel with processes.
class LevelSimulator {
 public:
  struct Options {
    EGameMode mode = EGameMode::NORMAL;
    int skin = 1;
    double frameSeconds = 1.0 / 60.0;  ///< frames are cut short so that each tap lands at its exact time
  };

  LevelSimulator();
  ~LevelSimulator();
  LevelSimulator(const LevelSimulator&) = delete;
  LevelSimulator& operator=(const LevelSimulator&) = delete;

  /// Beat templates: every prefab in `folder` below the resources root `root` (ids 1 and 10 at least).
  bool LoadBeats(const std::string& root, const std::string& folder, std::string* error);
  /// The level template to play, as prefab JSON; replaces the previous one.
  bool SetLevel(const nlohmann::json& prefab, const std::string& source, std::string* error);
  /// The level's music-levels row and the track count of its song, so that the game's own turn and track
  /// checks run as in play (a row the game cannot play shows in RunReport::errors).
  void SetMusic(int idMusic, const std::vector<std::vector<int32_t>>& turns, int tracks);
  void SetOptions(const Options& options) { options_ = options; }
  const Options& GetOptions() const { return options_; }

  /// Null until SetLevel succeeded.
  LevelController* Template() const;
  RunReport Run(const RunRequest& request) const;

  /// Seconds after which every beat is back where it was: the lap of the movement mode, stretched to a common
  /// multiple of the spin periods (up to four laps).
  double Period() const;
  /// The game's fixed step in seconds (as the frame loop holds it).
  static double FixedStep();
  /// The first middle of a fixed step at or after `seconds`: taps there are safe from rounding.
  static double AlignToStep(double seconds);

 private:
  Options options_;
  std::unique_ptr<vn::ResourceStore> store_;
  std::unique_ptr<MCacheData> registry_;  ///< what the runs look up: the beats and the level's song
  std::shared_ptr<vn::GameObject> template_;
  std::string source_;
};

}  // namespace levels
