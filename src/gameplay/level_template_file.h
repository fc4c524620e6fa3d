#pragma once
#include <memory>
#include <string>

#include "gameplay/e_game_mode.h"

class MCacheData;
namespace vn {
class GameObject;
class PrefabAssets;
class ResourceStore;
}  // namespace vn

/// A level template kept as a single file, for the sandbox, headless runs and tests. Besides the prefab, the
/// file may carry the level's music-levels row ("musicTurns": "1,2|3"), the track count of its song
/// ("tracks"; default: the highest track id named) and the movement mode it was made for ("gameMode": 0..2).
class LevelTemplateFile {
 public:
  struct Loaded {
    std::shared_ptr<vn::GameObject> level;  ///< the detached template; null on failure
    EGameMode gameMode = EGameMode::NORMAL;
    bool hasGameMode = false;
    std::string error;
  };

  /// Reads `file` and files its music-levels row and a song of silent tracks in `registry`, unless rows
  /// for the level's id are there already. Never throws.
  static Loaded Load(const std::string& file, vn::PrefabAssets* assets, MCacheData& registry);
  /// The same from the file's text; `file` names it in errors.
  static Loaded FromText(const std::string& text, const std::string& file, vn::PrefabAssets* assets,
                         MCacheData& registry);
  /// Loads every beat template in `folder` of `store` and files it in `registry` under its id (first wins).
  /// Returns how many were filed.
  static int LoadBeatTemplates(vn::ResourceStore& store, const std::string& folder, MCacheData& registry);
};
