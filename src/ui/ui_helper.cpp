/*
 * Fits an object to the screen once, on Awake, by scaling it with the ratio of the screen's aspect
 * to ASPECT_HD. The flags fixWidth and fixHeight choose the axes.
 */
#include "ui/ui_helper.h"

#include "config/config_variables.h"
#include "platform/scene/field_table.h"
#include "ui/screen_aspect.h"

void UIHelper::Reflect(vn::FieldTable<UIHelper>& f) {
  f.Field("fixWidth", &UIHelper::fixWidth).Field("fixHeight", &UIHelper::fixHeight).Field("isL", &UIHelper::isL);
}
VN_DEFINE_COMPONENT(UIHelper)

void UIHelper::Awake() { Fit(ScreenAspect::Current()); }

void UIHelper::Fit(float screenAspect) {
  aspect = screenAspect;
  const bool taller = screenAspect < ConfigVariables::ASPECT_HD;
  // Against a 9:16 reference, aspect 0.45 gives 0.45 / 0.5625 = 0.8.
  const float k = screenAspect / ConfigVariables::ASPECT_HD;
  vn::Vec3 scale = transform().LocalScale();
  if (fixWidth && taller) {
    scale.x = k;
    scale.z = k;
  }
  if (!fixWidth && !fixHeight) {
    if (taller) scale = {k, k, k};
    else if (isL && screenAspect > ConfigVariables::ASPECT_HD) scale = {screenAspect, screenAspect, screenAspect};
  }
  // Also after the width step when both flags are set.
  if (fixHeight && taller) {
    // With both flags x, y and z all end at k; z is assigned again, not multiplied twice.
    scale.y = k;
    scale.z = k;
  }
  transform().SetLocalScale(scale);
  ratio = scale.x;
}
