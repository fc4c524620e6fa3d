/*
 * Advances the cursor by speed times the fixed time step in each FixedUpdate, with direction as
 * the sign. The curve's ends decide whether the distance wraps or turns round.
 */
#include "app/sandbox_mover.h"

#include <cmath>

#include "platform/scene/field_table.h"
#include "platform/scene/game_object.h"
#include "platform/spline/curve_math.h"
#include "platform/spline/translate_cursor.h"
#include "platform/time/frame_loop.h"

namespace app {

void SandboxMover::Reflect(vn::FieldTable<SandboxMover>& f) {
  f.Field("speed", &SandboxMover::speed).Field("direction", &SandboxMover::direction);
}

void SandboxMover::FixedUpdate() {
  auto* cursor = GetComponent<vn::TranslateCursor>();
  vn::CurveMath* math = cursor ? cursor->Math() : nullptr;
  // Written as a negation so that a NaN length is turned away along with zero.
  if (!math || !(math->Length() > 0)) return;
  float length = math->Length();
  float d = cursor->Distance() + speed * Time().fixedDeltaTime * static_cast<float>(direction);
  if (math->Closed()) {
    // On a length of 10, 10.3 wraps to 0.3 and -0.2 becomes 9.8.
    d = std::fmod(d, length);
    if (d < 0) d += length;
  } else if (d >= length || d <= 0) {
    d = d >= length ? length : 0;
    direction = -direction;
  }
  cursor->SetDistance(d);
}

VN_DEFINE_COMPONENT(SandboxMover)

}  // namespace app
