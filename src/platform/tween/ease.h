#pragma once

namespace vn {

/// Shapes of a tween's progress over one cycle (the classic Penner set).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// The ease of a tween that sets none: a gentle stop at the end.
constexpr Ease DefaultEase = Ease::OutQuad;

/// Eased progress for `t` in 0..1 (clamped). Exactly 0 at t = 0 and 1 at t = 1; elastic and back eases
/// overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace vn
