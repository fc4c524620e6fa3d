#pragma once
#include "platform/core/math.h"

namespace vn {
class GameHost;
class GameObject;
}

namespace app {

class ScriptedBackend;

/// A finger (the primary mouse button) on a scripted game: each step is one frame of 1/60 s, with the
/// event arriving at the start of that frame. Positions are window pixels.
class PointerScript {
 public:
  PointerScript(vn::GameHost& host, ScriptedBackend& backend) : host_(host), backend_(backend) {}

  /// True: the steps are a finger on a touch screen (touch 0) instead of the mouse.
  bool touch = false;

  void Press(vn::Vec2 at);
  void MoveTo(vn::Vec2 at);
  void Release(vn::Vec2 at);
  void Wheel(vn::Vec2 at, vn::Vec2 delta);
  /// Press and release over the middle of `object`'s rectangle, a frame each.
  void Click(const vn::GameObject& object);
  /// Press at `from`, `moves` frames moving evenly to `to`, release there.
  void Drag(vn::Vec2 from, vn::Vec2 to, int moves = 6);
  /// The middle of `object`'s rectangle in window pixels.
  static vn::Vec2 CenterOf(const vn::GameObject& object);

 private:
  void Frame();
  vn::GameHost& host_;
  ScriptedBackend& backend_;
};

}  // namespace app
