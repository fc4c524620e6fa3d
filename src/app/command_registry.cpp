/*
 * Keeps the setup functions in a function-local static, created on first use, so static
 * initializers may register in any order.
 */
#include "app/command_registry.h"

namespace app {

namespace {
std::vector<CommandRegistry::Setup>& Setups() {
  static std::vector<CommandRegistry::Setup> setups;
  return setups;
}
}  // namespace

bool CommandRegistry::Add(Setup setup) {
  Setups().push_back(std::move(setup));
  return true;
}

const std::vector<CommandRegistry::Setup>& CommandRegistry::All() { return Setups(); }

}  // namespace app
