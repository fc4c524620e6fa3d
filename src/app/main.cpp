// vornelle: the game in a window, plus the tools' subcommands.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/app_components.h"
#include "app/command_registry.h"
#include "app/flow_driver.h"
#include "app/window_runner.h"
#include "config/m_cache.h"
#include "flow/game_components.h"
#include "flow/game_controller.h"
#include "platform/backend/game_host.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/log.h"
#include "platform/core/process_memory.h"
#include "platform/engine/platform_components.h"
#include "platform/time/frame_loop.h"

namespace {

// Game seconds the headless start-up may take before it counts as stuck.
constexpr double kStartupLimit = 30;

// Steps the driver through start-up, prints the state reached and then plays the level when one
// was asked for (0 means none). Returns 1 when start-up fails or the level breaks off with an
// error; a level that is played to its end returns 0 even when it is lost.
int RunHeadless(app::FlowDriver& driver, int level) {
  std::string error;
  if (!driver.RunStartup(kStartupLimit, &error)) {
    std::fprintf(stderr, "vornelle: %s\n", error.c_str());
    return 1;
  }
  GameController* game = driver.Game();
  MCache* cache = MCache::Instance();
  std::printf("headless: main menu shown after %.2f s of game time; current level %d, %d stars\n", driver.Now(),
              game->CurrentIDLevel(), cache ? cache->UserData().StarNumber() : 0);
  if (level == 0) return 0;
  // Without a player the level plays itself from its stored hint pauses.
  app::FlowDriver::LevelResult result = driver.PlayLevel(level);
  // An error message alone is not a failure: once the level has ended, its result is printed
  // below.
  if (!result.error.empty() && !result.ended) {
    std::fprintf(stderr, "vornelle: level %d: %s\n", level, result.error.c_str());
    return 1;
  }
  std::printf("headless: level %d %s after %.3f s, turns %d/%d\n", level,
              result.result == EEndGameStage::WIN ? "WIN" : "LOSE", result.seconds, result.turnsReleased,
              result.turnCount);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vn::ProcessMemory::ReturnLargeBlocksWhenFreed();
  // Component types are registered before parsing because a subcommand builds and runs its scene
  // from inside parse().
  vn::RegisterPlatformComponents();
  RegisterGameComponents();
  app::RegisterAppComponents();
  CLI::App cli{"Vornelle - a music puzzle game"};
  // At most one subcommand; with none the game itself starts.
  cli.require_subcommand(0, 1);
  bool debug = false;
  cli.add_flag("--debug", debug, "Write debug log lines");
  app::WindowRunner::Options window;
  cli.add_option("--frames", window.frames, "Close the window after this many frames");
  cli.add_option("--capture", window.capturePath, "Save the last frame shown to this PNG file");
  int firstLevel = 0;
  cli.add_option("--level", firstLevel, "Go straight into this level once the game has started")
      ->check(CLI::Range(1, 200));
  // Set before parsing: subcommands run from inside parse().
  cli.parse_complete_callback([&] { vn::Log::SetDebugEnabled(debug); });
  // Each registered setup adds its subcommand here, so that the parser knows them all before it
  // reads the arguments.
  for (const auto& setup : app::CommandRegistry::All()) setup(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // Subcommands report their exit status by throwing CLI::RuntimeError, which is a ParseError
    // too, so their code also leaves through here, as do --help and usage errors.
    return cli.exit(e);
  }
  // The subcommand has already done its work in its callback.
  if (!cli.get_subcommands().empty()) return 0;

  // Shared by the callbacks below: the build callback creates it, the headless one plays with it,
  // and the last one destroys it while the host it was made from is still alive.
  std::unique_ptr<app::FlowDriver> driver;
  int startHook = 0;
  window.headless = [&](vn::GameHost&) { return RunHeadless(*driver, firstLevel); };
  try {
    return app::WindowRunner::Run(
        window,
        [&](vn::GameHost& host) {
          driver = std::make_unique<app::FlowDriver>(host);
          std::string error;
          // Leaves WindowRunner::Run as an exception and ends in the catch below with exit code 1.
          if (!driver->LoadScene(&error)) throw std::runtime_error(error);
          // Headless, RunHeadless plays the level itself.
          if (firstLevel == 0 || dynamic_cast<vn::HeadlessBackend*>(&host.backend())) return;
          // In the window, --level waits for the start-up to finish and then starts the level as the play
          // button would.
          vn::FrameLoop* loop = &host.loop();
          // Checked after every late update until start-up is done, then removed so that the level
          // is started only once. An id of 0 means that no hook is installed.
          startHook = loop->AddHook(vn::FrameLoop::Phase::AfterLateUpdate, [&, loop] {
            GameController* game = GameController::Instance();
            if (!game || !game->StartupDone() || startHook == 0) return;
            loop->RemoveHook(startHook);
            startHook = 0;
            game->SetCurrentIDLevel(firstLevel);
            game->GotoBattleGame();
          });
        },
        [&](vn::GameHost&) { return std::string(); },
        [&](vn::GameHost& host) {
          // Still set when the window closes before start-up has finished.
          if (startHook) host.loop().RemoveHook(startHook);
          driver.reset();
        });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vornelle: %s\n", e.what());
    return 1;
  }
}
