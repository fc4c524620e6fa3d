#include "platform/input/input.h"

#include <algorithm>

namespace vn {

void Input::BeginFrame() {
  keysDown_.fill(false);
  keysUp_.fill(false);
  buttonsDown_.fill(false);
  buttonsUp_.fill(false);
  scroll_ = {};
  typed_.clear();
  // Ended touches are reported for one frame; the rest carry on as stationary until they move.
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
                 touches_.end());
  for (Touch& t : touches_) t.phase = TouchPhase::Stationary;
}

void Input::InjectKey(KeyCode key, bool down) {
  auto i = static_cast<size_t>(key);
  if (key == KeyCode::None || i >= KEY_COUNT) return;
  if (down) {
    if (!keysHeld_[i]) keysDown_[i] = true;  // key repeat is not a new press
    keysHeld_[i] = true;
  } else if (keysHeld_[i]) {
    keysHeld_[i] = false;
    keysUp_[i] = true;
  }
}

void Input::InjectPointer(int button, bool down, Vec2 position) {
  pointer_ = position;
  if (!ValidButton(button)) return;
  if (down) {
    if (!buttonsHeld_[button]) buttonsDown_[button] = true;
    buttonsHeld_[button] = true;
  } else if (buttonsHeld_[button]) {
    buttonsHeld_[button] = false;
    buttonsUp_[button] = true;
  }
}

void Input::InjectPointerMove(Vec2 position) { pointer_ = position; }

void Input::InjectScroll(Vec2 delta) { scroll_ += delta; }

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 position) {
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == fingerId; });
  if (it == touches_.end()) {
    if (phase != TouchPhase::Began) return;  // a touch we never saw begin
    touches_.push_back({fingerId, position, TouchPhase::Began});
  } else {
    // A touch that began this frame keeps reading as Began until the next frame, unless it already ended.
    if (!(it->phase == TouchPhase::Began && phase == TouchPhase::Moved)) it->phase = phase;
    it->position = position;
  }
  // The first finger is also the primary pointer.
  bool primary = touches_.front().fingerId == fingerId;
  if (!primary) return;
  if (phase == TouchPhase::Began) InjectPointer(0, true, position);
  else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) InjectPointer(0, false, position);
  else InjectPointerMove(position);
}

void Input::ReleaseAll() {
  for (size_t i = 0; i < KEY_COUNT; ++i)
    if (keysHeld_[i]) InjectKey(static_cast<KeyCode>(i), false);
  for (int b = 0; b < BUTTON_COUNT; ++b)
    if (buttonsHeld_[b]) InjectPointer(b, false, pointer_);
  for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
}

void Input::Reset() { *this = Input{}; }

bool Input::AnyKeyDown() const {
  return std::any_of(keysDown_.begin(), keysDown_.end(), [](bool b) { return b; }) ||
         std::any_of(buttonsDown_.begin(), buttonsDown_.end(), [](bool b) { return b; });
}

}  // namespace vn
