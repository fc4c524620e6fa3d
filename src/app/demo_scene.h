#pragma once
#include <vector>

namespace vn {
class Scene;
class GameObject;
}

namespace app {

class SandboxBeat;

/// The sandbox: a camera and a few lines (circle, square, triangle, ellipse, a straight line) whose beats
/// travel on them, with trails and particles, and trigger colliders that log when two beats touch.
class DemoScene {
 public:
  /// Adds the sandbox objects to `scene`; returns the beats.
  static std::vector<SandboxBeat*> Build(vn::Scene& scene);
  /// Contacts begun so far, summed over `beats` (each contact counts once per beat that saw it).
  static int ContactCount(const std::vector<SandboxBeat*>& beats);
};

}  // namespace app
