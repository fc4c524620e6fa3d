/*
 * Overwrites an object's scale evenly on screens narrower than 9:16 and leaves it untouched
 * otherwise; aspect 0.45 gives 0.8 on each axis.
 */
#include "ui/ui_helper_v3.h"

#include "config/config_variables.h"
#include "platform/scene/field_table.h"
#include "ui/screen_aspect.h"

void UIHelper_V3::Reflect(vn::FieldTable<UIHelper_V3>&) {}
VN_DEFINE_COMPONENT(UIHelper_V3)

void UIHelper_V3::Awake() { Fit(ScreenAspect::Current()); }

void UIHelper_V3::Fit(float screenAspect) {
  if (screenAspect >= ConfigVariables::ASPECT_HD) return;
  const float k = screenAspect / ConfigVariables::ASPECT_HD;
  transform().SetLocalScale({k, k, k});
}
