#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vn {

/// The one way the game writes and reads its own files. A write goes to a temporary file in the same
/// folder, is flushed to disk and then renamed over the target, so a crash or a full disk leaves either
/// the old file or the new one, never half of each.
class AtomicFile {
 public:
  /// Creates missing parent folders. On failure the old file is untouched and `error` (when given) says why.
  static bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);
  /// Whole file into `out`: the one way every data file is read. False (and `error`) when it is missing,
  /// unreadable, not a regular file (a FIFO or device is refused without blocking) or larger than
  /// `maxBytes` (for files that come from outside); `out` is then empty.
  static bool ReadFile(const std::string& path, std::string& out, std::string* error = nullptr,
                       uint64_t maxBytes = UINT64_MAX);
  /// Deletes the temporary files an interrupted WriteAtomic of `path` left in its folder (exactly the
  /// names it makes, regular files only). Call once when a writer opens its file. Returns how many.
  static int RemoveStaleTemporaries(const std::string& path);
  static bool Exists(const std::string& path);
  /// Renames a file that does not parse to "<name>.broken-<UTC timestamp>" so that it is kept for
  /// inspection, and logs a warning with `reason` and what the caller goes on with (`outcome`).
  /// Returns the new path, empty when it could not be moved.
  static std::string SetAside(const std::string& path, std::string_view reason,
                              std::string_view outcome = "started from defaults");
};

}  // namespace vn
