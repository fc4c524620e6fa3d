#pragma once

namespace vn {
class GameObject;
class Scene;
}  // namespace vn

namespace vn::ui {

/// A small canvas that shows the controls working together: buttons (one locked), two on/off switches, a
/// slider, and a scrolling list of 30 rows with a scrollbar; a status line reports what was used. For
/// looking at layout offscreen and trying the pointer in the window.
class UiDemo {
 public:
  /// Adds the canvas and an event system that reads the pointer to `scene`; returns the canvas object.
  static GameObject* Build(Scene& scene);
};

}  // namespace vn::ui
