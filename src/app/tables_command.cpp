// vornelle tables check DIR: loads the data files of DIR through the config engine, one line per table.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <memory>
#include <string>

#include "app/command_registry.h"
#include "config/tables_check.h"

namespace {

void SetupTablesCommand(CLI::App& cli) {
  CLI::App* tables = cli.add_subcommand("tables", "Data table tools");
  tables->require_subcommand(1);
  CLI::App* check = tables->add_subcommand("check", "Load the data files of a folder and report each table");
  auto folder = std::make_shared<std::string>();
  check
      ->add_option("DIR", *folder,
                   "Folder holding the data files (data/Resources/Datas), or a resources folder with Datas/ in it")
      ->required();
  check->callback([folder] {
    TablesCheck::Result result = TablesCheck::Run(*folder);
    for (const auto& line : result.lines) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    if (!result.ok) throw CLI::RuntimeError(1);  // exit status 1, nothing more printed
  });
}

}  // namespace

VORNELLE_APP_COMMAND(SetupTablesCommand);
