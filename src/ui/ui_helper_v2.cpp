/*
 * Rescales an object once on Awake when the screen is narrower than 9:16 and keeps the final x
 * scale in ratio. At aspect 0.45, k is 0.45 / 0.5625 = 0.8.
 */
#include "ui/ui_helper_v2.h"

#include "config/config_variables.h"
#include "platform/scene/field_table.h"
#include "ui/screen_aspect.h"

namespace {
constexpr float FREE_AXIS_GROWTH = 0.15f;
}

void UIHelper_V2::Reflect(vn::FieldTable<UIHelper_V2>& f) {
  f.Field("fixWidth", &UIHelper_V2::fixWidth).Field("fixHeight", &UIHelper_V2::fixHeight);
}
VN_DEFINE_COMPONENT(UIHelper_V2)

void UIHelper_V2::Awake() { Fit(ScreenAspect::Current()); }

void UIHelper_V2::Fit(float screenAspect) {
  const bool taller = screenAspect < ConfigVariables::ASPECT_HD;
  const float k = screenAspect / ConfigVariables::ASPECT_HD;
  vn::Vec3 scale = transform().LocalScale();
  if (fixWidth && taller) {
    scale.x = k;
    // Grows from the current scale while x and z are overwritten, so calling Fit again would add
    // another 0.15.
    scale.y += FREE_AXIS_GROWTH;
    scale.z = k;
  }
  if (!fixWidth && !fixHeight && taller) scale = {k, k, k};
  if (fixHeight && taller) {
    scale.x += FREE_AXIS_GROWTH;
    scale.y = k;
    scale.z = k;
  }
  transform().SetLocalScale(scale);
  ratio = scale.x;
}
