#pragma once
#include <cstdint>

namespace vn::ui {

/// Where text sits in its box, and where a layout group puts its children when they leave room.
enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

/// 0, 0.5 or 1 across (left to right) for the anchor's column.
constexpr float AnchorFractionX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
/// 0, 0.5 or 1 down (top to bottom) for the anchor's row.
constexpr float AnchorFractionDown(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace vn::ui
