#pragma once
#include <string>

namespace app {

/// While it lives, the player's files (profile, preferences, journey, caches) are kept in a folder of their
/// own: the one given, or a new temporary one that is removed afterwards, so that a run starts as a first start.
class PlayerFolder {
 public:
  /// Empty `folder`: a new temporary folder. Ok() tells whether the folder is there.
  explicit PlayerFolder(const std::string& folder = "");
  /// Points the files back at the usual folder.
  ~PlayerFolder();
  PlayerFolder(const PlayerFolder&) = delete;
  PlayerFolder& operator=(const PlayerFolder&) = delete;

  bool Ok() const { return !path_.empty(); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool temporary_ = false;
};

}  // namespace app
