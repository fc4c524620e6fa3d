#pragma once
#include <functional>
#include <vector>

namespace CLI {
class App;
}

namespace app {

/// Each subcommand file registers a setup function that adds its subcommand to the command line.
class CommandRegistry {
 public:
  using Setup = std::function<void(CLI::App&)>;
  static bool Add(Setup setup);
  static const std::vector<Setup>& All();
};

}  // namespace app

#define VORNELLE_APP_COMMAND(setupFunction) \
  static const bool vornelleCommandRegistered_##setupFunction = ::app::CommandRegistry::Add(setupFunction)
