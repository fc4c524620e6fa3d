#pragma once
#include <string>

namespace vn {

/// The folder where the game keeps what it writes (profile, preferences, journey, caches).
/// Files go under it as Path() + "/UserProfile.data".
class PersistentData {
 public:
  /// SetRoot value, else the setting "persistentDataPath", else $XDG_DATA_HOME/vornelle, else
  /// ~/.local/share/vornelle. Not created here; AtomicFile::WriteAtomic creates it on the first write.
  static std::string Path();
  /// Tests point the folder at a temporary one; an empty root goes back to the normal rule.
  static void SetRoot(const std::string& root);
};

}  // namespace vn
