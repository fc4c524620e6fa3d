#pragma once
#include <memory>
#include <string>

#include "gameplay/e_end_game_stage.h"
#include "gameplay/e_game_mode.h"

namespace vn {
class FrameLoop;
class GameObject;
class Input;
class ResourceStore;
class Scene;
}  // namespace vn
class GameController;
class LevelController;
class MCache;
class MCacheData;

namespace app {

/// One level template played on its own, as a battle start prepares it: the game and sound controllers, a
/// shaking camera, line materials, beat templates and the level. Shared by `vornelle sandbox --level` and
/// `vornelle autoplay`. The scene's loop must already have its tween engine, physics and audio.
class LevelPlayer {
 public:
  struct Options {
    std::string levelFile;
    std::string beatsFolder;  ///< empty: the "beats" folder beside the level's folder
    int gameMode = -1;        ///< -1: the mode the file names, else NORMAL
    int skin = 1;
    /// Load the packaged resources through the resource cache first: the level's song, the beat templates
    /// and the line materials come from there (beatsFolder is then not read).
    bool useCache = false;
  };

  LevelPlayer();
  ~LevelPlayer();
  LevelPlayer(const LevelPlayer&) = delete;
  LevelPlayer& operator=(const LevelPlayer&) = delete;

  /// False with `error` set when the level or its beats cannot be loaded.
  bool Build(vn::Scene& scene, vn::FrameLoop& loop, const Options& options, std::string* error);
  /// A tap on the play area.
  void Tap();
  /// Taps on a mouse click, a touch or Enter, read from `input` each frame.
  void ListenForTaps(vn::FrameLoop& loop, vn::Input& input);

  bool Ended() const;
  EEndGameStage Result() const;
  /// Seconds since the level was prepared when the result came.
  double EndedAfter() const { return endedAfter_; }
  double Elapsed() const;
  int TurnsReleased() const;
  int TurnCount() const;
  /// "WIN 3.167 s, turns 1/1" (or LOSE, or NONE when no result came).
  std::string Summary() const;

 private:
  /// Runs the cache's loading to its end; false with `error` set when it does not get there.
  bool LoadCache(vn::Scene& scene, vn::FrameLoop& loop, std::string* error);

  std::unique_ptr<vn::ResourceStore> store_;
  MCache* cache_ = nullptr;
  std::unique_ptr<MCacheData> ownRegistry_;  ///< without the cache: the beats and level filled by hand
  MCacheData* registry_ = nullptr;           ///< the cache or ownRegistry_
  std::shared_ptr<vn::GameObject> levelTemplate_;
  GameController* game_ = nullptr;
  LevelController* level_ = nullptr;
  vn::FrameLoop* loop_ = nullptr;
  double preparedAt_ = 0;
  double endedAfter_ = -1;
  int watchHook_ = 0;
  int tapHook_ = 0;
};

}  // namespace app
