/*
 * Redirects the persistent data root to a given or freshly made folder and reopens the preferences
 * there; path_ stays empty on failure, which makes the destructor leave the root alone.
 */
#include "app/player_folder.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/storage/persistent_data.h"
#include "platform/storage/preferences.h"

namespace app {

PlayerFolder::PlayerFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (folder.empty()) {
    std::string name = (fs::temp_directory_path(ec) / "vornelle-player-XXXXXX").string();
    // mkdtemp replaces the X characters inside name itself, so name holds the real path
    // afterwards.
    if (!::mkdtemp(name.data())) return;
    path_ = name;
    temporary_ = true;
  } else {
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return;
    path_ = folder;
  }
  vn::PersistentData::SetRoot(path_);
  vn::Preferences::Instance().Open("");
}

PlayerFolder::~PlayerFolder() {
  if (path_.empty()) return;
  vn::PersistentData::SetRoot("");
  std::error_code ec;
  if (temporary_) std::filesystem::remove_all(path_, ec);
}

}  // namespace app
