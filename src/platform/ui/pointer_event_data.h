#pragma once
#include <cstdint>

#include "platform/core/math.h"
#include "platform/scene/game_object.h"

namespace vn::ui {

enum class PointerButton : uint8_t { Left, Right, Middle };

/// What the event system knows about one pointer, handed to every pointer handler. Positions are window
/// pixels (origin top-left, y down). Copies are safe to keep: objects are held by safe handles.
struct PointerEventData {
  int pointerId = 0;
  PointerButton button = PointerButton::Left;
  Vec2 position;       ///< now
  Vec2 delta;          ///< movement since the previous frame
  Vec2 pressPosition;  ///< where the pointer went down
  Vec2 scrollDelta;    ///< wheel movement, for scroll handlers
  int clickCount = 0;  ///< 1 for a single click, 2 for a double click, ...
  double clickTime = 0;  ///< unscaled time of the last press
  bool eligibleForClick = false;  ///< cleared once a drag starts
  bool dragging = false;
  bool useDragThreshold = true;  ///< a potential-drag handler may clear it to drag from the first pixel
  bool used = false;             ///< a handler may mark the event as consumed

  Ref<GameObject> pointerEnter;          ///< object the pointer is over (deepest one that got enter)
  Ref<GameObject> pointerPress;          ///< object that took the press (receives up and click)
  Ref<GameObject> rawPointerPress;       ///< object hit by the press, whether it handles it or not
  Ref<GameObject> pointerDrag;           ///< object that receives the drag events
  Ref<GameObject> pointerCurrentRaycast; ///< topmost raycast target under the pointer now
  Ref<GameObject> pointerPressRaycast;   ///< topmost raycast target when the pointer went down
};

}  // namespace vn::ui
