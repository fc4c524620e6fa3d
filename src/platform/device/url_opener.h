#pragma once
#include <functional>
#include <string>
#include <vector>

namespace vn {

/// Opens web pages and mail drafts in the desktop's browser and mail client through xdg-open.
/// The URL is passed as one argument to the program (fork + execvp); no shell ever sees it.
class UrlOpener {
 public:
  /// Runs argv[0] with argv; true when it was started.
  using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

  /// Accepts http, https, mailto and file URLs without control characters; anything else is refused
  /// with a warning. True when the opener was started (not whether a window appeared).
  static bool Open(const std::string& url);
  /// Why `url` would be refused; empty when it is acceptable.
  static std::string Check(const std::string& url);

  /// Tests record argv instead of launching; null restores the real launcher.
  static void SetLauncherForTests(Launcher launcher);
  /// fork + execvp of argv, detached (the program is not waited for).
  static bool Launch(const std::vector<std::string>& argv);
};

}  // namespace vn
