// vornelle: the game in a window, plus the tools' subcommands.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

#include "app/command_registry.h"
#include "app/demo_scene.h"
#include "app/sandbox_overlay.h"
#include "app/window_runner.h"
#include "platform/backend/game_host.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
  CLI::App cli{"Vornelle - a music puzzle game"};
  cli.require_subcommand(0, 1);
  bool debug = false;
  cli.add_flag("--debug", debug, "Write debug log lines");
  app::WindowRunner::Options window;
  cli.add_option("--frames", window.frames, "Close the window after this many frames");
  cli.add_option("--capture", window.capturePath, "Save the last frame shown to this PNG file");
  // Set before parsing: subcommands run from inside parse().
  cli.parse_complete_callback([&] { vn::Log::SetDebugEnabled(debug); });
  for (const auto& setup : app::CommandRegistry::All()) setup(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  if (!cli.get_subcommands().empty()) return 0;

  // The game scene joins here once it exists; until then the window shows the sandbox.
  std::vector<app::SandboxBeat*> beats;
  return app::WindowRunner::Run(
      window,
      [&](vn::GameHost& host) {
        beats = app::DemoScene::Build(host.scene());
        app::SandboxOverlay::Install(host, beats);
      },
      [&](vn::GameHost& host) {
        return "headless: " + std::to_string(host.loop().time().frameCount) + " frames, " +
               std::to_string(beats.size()) + " beats, " + std::to_string(app::DemoScene::ContactCount(beats) / 2) +
               " contacts";
      });
}
