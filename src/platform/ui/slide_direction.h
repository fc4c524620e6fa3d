#pragma once
#include <cstdint>

namespace vn::ui {

/// Which way the value of a scrollbar or slider grows.
enum class SlideDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

constexpr int SlideAxis(SlideDirection d) { return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1; }
constexpr bool SlideReversed(SlideDirection d) { return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom; }

}  // namespace vn::ui

#include "platform/core/math.h"

namespace vn::ui {

/// x for axis 0, y for axis 1.
inline float& AxisOf(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
inline float AxisOf(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

}  // namespace vn::ui
