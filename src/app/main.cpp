// vornelle: the game in a window, plus the tools' subcommands.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/command_registry.h"
#include "platform/core/log.h"

int main(int argc, char** argv) {
  CLI::App cli{"Vornelle - a music puzzle game"};
  cli.require_subcommand(0, 1);
  bool debug = false;
  cli.add_flag("--debug", debug, "Write debug log lines");
  for (const auto& setup : app::CommandRegistry::All()) setup(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  vn::Log::SetDebugEnabled(debug);
  if (cli.get_subcommands().empty()) {
    std::printf("Vornelle: the game window is not built yet; run 'vornelle --help' for the tools.\n");
  }
  return 0;
}
