#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace vn {
class GameHost;
}

namespace app {

/// Runs a scene in the game window, or headless when no display can be opened.
class WindowRunner {
 public:
  struct Options {
    uint64_t frames = 0;        ///< stop after this many frames (0: until the window is closed)
    std::string capturePath;    ///< save the last frame shown as PNG when stopping
    double headlessSeconds = 5;  ///< simulated time of the fallback run without a display
    /// Without a display: runs instead of the simulated seconds and the summary; returns the exit code.
    std::function<int(vn::GameHost&)> headless;
  };
  /// `build` fills the host's scene; `summary` gives the line printed after a headless run.
  /// Returns the process exit code.
  /// `finish`, when given, runs while the host is still alive, after the last frame.
  static int Run(const Options& options, const std::function<void(vn::GameHost&)>& build,
                 const std::function<std::string(vn::GameHost&)>& summary,
                 const std::function<void(vn::GameHost&)>& finish = nullptr);
};

}  // namespace app
