/*
 * Plays pointer gestures by queueing input events on the backend and stepping the host, so a
 * gesture is over when its call returns. Press, MoveTo, Release and Wheel each queue one event and
 * step one frame, and Click and Drag are built from them. The backend must be the one the host
 * polls, or the events stay queued.
 */
#include "app/pointer_script.h"

#include <functional>

#include "app/scripted_backend.h"
#include "platform/backend/game_host.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace app {

namespace {

// A finger going down or up (touch 0), or the mouse moved there and its primary button changing.
std::function<void(vn::Input&)> ButtonEvent(vn::Vec2 at, bool finger, bool pressed) {
  return [at, finger, pressed](vn::Input& input) {
    if (finger) return input.InjectTouch(0, pressed ? vn::TouchPhase::Began : vn::TouchPhase::Ended, at);
    input.InjectPointerMove(at);
    input.InjectPointer(0, pressed, at);
  };
}

}  // namespace

void PointerScript::Frame() { host_.Step(1.0 / 60.0, false); }

void PointerScript::Press(vn::Vec2 at) {
  backend_.Queue(ButtonEvent(at, touch, true));
  Frame();
}

void PointerScript::MoveTo(vn::Vec2 at) {
  backend_.Queue([at, finger = touch](vn::Input& input) {
    if (finger) return input.InjectTouch(0, vn::TouchPhase::Moved, at);
    input.InjectPointerMove(at);
  });
  Frame();
}

void PointerScript::Release(vn::Vec2 at) {
  backend_.Queue(ButtonEvent(at, touch, false));
  Frame();
}

void PointerScript::Wheel(vn::Vec2 at, vn::Vec2 delta) {
  backend_.Queue([at, delta](vn::Input& input) {
    input.InjectPointerMove(at);
    input.InjectScroll(delta);
  });
  Frame();
}

vn::Vec2 PointerScript::CenterOf(const vn::GameObject& object) {
  // Where the player sees it: the layout as the next frame draws it, with this frame's changes.
  for (const vn::GameObject* up = &object; up; up = up->parent())
    if (auto* canvas = up->GetComponent<vn::ui::Canvas>()) canvas->UpdateLayout();
  const auto* rect = object.GetComponent<vn::ui::RectTransform>();
  return rect ? rect->ScreenBounds().Center() : vn::Vec2{};
}

void PointerScript::Click(const vn::GameObject& object) {
  // Taken once, so press and release share a point even if the press moves the object.
  const vn::Vec2 at = CenterOf(object);
  Press(at);
  Release(at);
}

void PointerScript::Drag(vn::Vec2 from, vn::Vec2 to, int moves) {
  Press(from);
  // With 4 moves the pointer stops at 1/4, 2/4, 3/4 and 4/4 of the way, so it is at `to` before
  // the release.
  for (int i = 1; i <= moves; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
  Release(to);
}

}  // namespace app
