// vornelle: the game in a window, plus the tools' subcommands.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/command_registry.h"
#include "app/level_run.h"
#include "app/window_runner.h"
#include "platform/backend/game_host.h"
#include "platform/backend/headless_backend.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
  CLI::App cli{"Vornelle - a music puzzle game"};
  cli.require_subcommand(0, 1);
  bool debug = false;
  cli.add_flag("--debug", debug, "Write debug log lines");
  app::WindowRunner::Options window;
  cli.add_option("--frames", window.frames, "Close the window after this many frames");
  cli.add_option("--capture", window.capturePath, "Save the last frame shown to this PNG file");
  int firstLevel = 1;
  cli.add_option("--level", firstLevel, "Start at this level")->check(CLI::Range(1, 200));
  // Set before parsing: subcommands run from inside parse().
  cli.parse_complete_callback([&] { vn::Log::SetDebugEnabled(debug); });
  for (const auto& setup : app::CommandRegistry::All()) setup(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (!cli.get_subcommands().empty()) return 0;

  // Until the menus exist the game plays its levels in order: a win moves on, a loss retries.
  app::LevelRun run(firstLevel);
  window.headlessSeconds = 60;
  return app::WindowRunner::Run(
      window,
      [&](vn::GameHost& host) {
        std::string error;
        // Without a display the levels play themselves from their stored solutions.
        run.SetAutoPlay(dynamic_cast<vn::HeadlessBackend*>(&host.backend()) != nullptr);
        if (!run.Start(host, &error)) throw std::runtime_error(error);
      },
      [&](vn::GameHost&) { return "headless: " + run.Summary(); }, [&](vn::GameHost&) { run.Stop(); });
}
