#pragma once
#include <string>
#include <vector>

/// Loads the eight data files of a folder through AvConfigManager and reports each table: its name and
/// row count, or its "Load Config Error:" line, or why the start-up would refuse it (a level id or text key
/// twice, turns that do not parse). An empty table fails too: the game needs every one. Replaces the
/// manager's table slots.
class TablesCheck {
 public:
  struct Result {
    std::vector<std::string> lines;  ///< one per table, in load order
    bool ok = false;                 ///< every table loaded, has rows and passes the start-up checks
  };

  /// `folder` holds the files by name (items_shop.txt, ...), as data/Resources/Datas does, or is a
  /// resources folder with a Datas folder in it.
  static Result Run(const std::string& folder);
};
