#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/key_code.h"

namespace vn {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;  ///< window pixels, origin top-left, y down
  TouchPhase phase = TouchPhase::Began;
};

/// Keys, the pointer (mouse buttons 0 primary, 1 secondary, 2 middle) and touches of the current frame, of
/// one game (GameSystems owns it; a component reads its game's through Input()).
/// The backend (or a test) calls BeginFrame() before feeding a frame's events; "down"/"up" flags then hold
/// for that whole frame. A press and release within one frame reads as both down and up. Touch finger 0
/// also drives pointer button 0, so taps and clicks read the same. Main thread only.
class Input {
 public:
  static constexpr int BUTTON_COUNT = 3;

  // Feeding.
  void BeginFrame();
  void InjectKey(KeyCode key, bool down);
  void InjectPointer(int button, bool down, Vec2 position);
  void InjectPointerMove(Vec2 position);
  void InjectScroll(Vec2 delta);
  void InjectTouch(int fingerId, TouchPhase phase, Vec2 position);
  void InjectText(std::string_view utf8) { typed_ += utf8; }
  /// Releases everything (focus lost): held keys and buttons read as up this frame.
  void ReleaseAll();
  /// Forgets all state, including this frame's flags.
  void Reset();

  // Queries.
  bool IsKeyDown(KeyCode key) const { return Flag(keysDown_, key); }
  bool IsKeyHeld(KeyCode key) const { return Flag(keysHeld_, key); }
  bool IsKeyUp(KeyCode key) const { return Flag(keysUp_, key); }
  bool AnyKeyDown() const;
  bool IsButtonDown(int b) const { return ValidButton(b) && buttonsDown_[b]; }
  bool IsButtonHeld(int b) const { return ValidButton(b) && buttonsHeld_[b]; }
  bool IsButtonUp(int b) const { return ValidButton(b) && buttonsUp_[b]; }
  Vec2 PointerPosition() const { return pointer_; }
  Vec2 ScrollDelta() const { return scroll_; }
  const std::vector<Touch>& Touches() const { return touches_; }
  const std::string& TypedText() const { return typed_; }

 private:
  static constexpr size_t KEY_COUNT = static_cast<size_t>(KeyCode::Count);
  using KeySet = std::array<bool, KEY_COUNT>;
  static bool Flag(const KeySet& set, KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < KEY_COUNT && set[i];
  }
  static bool ValidButton(int b) { return b >= 0 && b < BUTTON_COUNT; }

  KeySet keysDown_{}, keysHeld_{}, keysUp_{};
  std::array<bool, BUTTON_COUNT> buttonsDown_{}, buttonsHeld_{}, buttonsUp_{};
  Vec2 pointer_;
  Vec2 scroll_;
  std::vector<Touch> touches_;
  std::string typed_;
};

}  // namespace vn
