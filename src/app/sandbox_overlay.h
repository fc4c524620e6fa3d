#pragma once
#include <vector>

namespace vn {
class GameHost;
}

namespace app {

class SandboxBeat;

/// The sandbox's screen text: a title and the running contact count, drawn over the world.
class SandboxOverlay {
 public:
  static void Install(vn::GameHost& host, std::vector<SandboxBeat*> beats);
};

}  // namespace app
