#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/e_end_game_stage.h"

namespace vn {
class GameHost;
}
class GameController;

namespace app {

/// Plays the game scene without a player: runs the start-up into the main menu, starts levels through the
/// game controller, taps at a level's stored hint pauses (or given times) and answers the popups a player
/// would. Used by the headless game, `vornelle autoplay`, the benchmarks and the flow tests.
///
/// While a level plays, frames last exactly one fixed step and taps land between frames, so a tap comes
/// after the same number of fixed steps from the level's preparation as in the level tools' runs.
class FlowDriver {
 public:
  explicit FlowDriver(vn::GameHost& host);
  ~FlowDriver();
  FlowDriver(const FlowDriver&) = delete;
  FlowDriver& operator=(const FlowDriver&) = delete;

  /// Adds the game scene to the host's scene; false with `error` set when it cannot be read.
  bool LoadScene(std::string* error);
  /// LoadScene, then RunStartup: the game from nothing to its main menu.
  bool StartGame(double maxSeconds, std::string* error);
  /// Frames of 1/60 s until the start-up has shown the main menu and handled the sign-in (at most
  /// `maxSeconds` of game time); false with `error` set when it does not get there.
  bool RunStartup(double maxSeconds, std::string* error);

  struct LevelResult {
    int level = 0;
    bool ended = false;
    EEndGameStage result = EEndGameStage::LOSE;
    bool starEarned = false;
    double seconds = 0;  ///< game time from the level's preparation to its result
    int turnsReleased = 0;
    int turnCount = 0;
    std::string error;   ///< why the level did not play (no template, music missing, ...)
  };
  /// Starts level `level` through GotoBattleGame and plays it (see PlayStarted).
  LevelResult PlayLevel(int level, const std::vector<double>* taps = nullptr, double timeout = 20);
  /// Plays the level the controller is starting or has started: waits for it to be built, taps at `taps`
  /// (seconds after preparation; null: the level's stored hint pauses) and runs until its result or
  /// `timeout` seconds after the last tap. Answers a rate prompt with CANCEL.
  LevelResult PlayStarted(const std::vector<double>* taps = nullptr, double timeout = 20);

  /// After a win: on to the level the win advanced to, as the win popup's next button does, and plays it.
  LevelResult PlayNextLevel(const std::vector<double>* taps = nullptr, double timeout = 20);

  /// The level's hint pauses as tap times after preparation (empty when the level has none).
  static std::vector<double> HintTaps(int level);
  /// Presses CANCEL on the open confirm popup (the rate prompt a level start may bring); true when it did.
  bool DismissPrompt();

  /// Frames of `frameSeconds` for `seconds` of game time.
  void Run(double seconds, double frameSeconds = 1.0 / 60.0);
  GameController* Game() const;
  /// Game seconds since the driver was made.
  double Now() const;

 private:
  bool WaitForLevelBuilt(double maxSeconds, std::string* error);

  vn::GameHost& host_;
  uint64_t fixedSteps_ = 0;
  int stepHook_ = 0;
};

}  // namespace app
