/*
 * Adapts one menu layout to extreme screen shapes: Awake reads the aspect once and Fit takes a
 * narrow branch, a wide branch or neither, so between the two thresholds the scene's own layout
 * stays.
 */
#include "ui/ui_helper_v4.h"

#include "config/config_variables.h"
#include "platform/scene/field_table.h"
#include "ui/screen_aspect.h"

void UIHelper_V4::Reflect(vn::FieldTable<UIHelper_V4>& f) {
  f.Field("trsBtnLeaderBoard", &UIHelper_V4::trsBtnLeaderBoard)
      .Field("trsBtnShop", &UIHelper_V4::trsBtnShop)
      .Field("trsBtnSetting", &UIHelper_V4::trsBtnSetting)
      .Field("trsBtnAchievement", &UIHelper_V4::trsBtnAchievement)
      .Field("trsSpace", &UIHelper_V4::trsSpace)
      .Field("trsBGDown", &UIHelper_V4::trsBGDown)
      .Field("trsBGGlow", &UIHelper_V4::trsBGGlow)
      .Field("scrollWorld", &UIHelper_V4::scrollWorld);
}
VN_DEFINE_COMPONENT(UIHelper_V4)

void UIHelper_V4::Awake() { Fit(ScreenAspect::Current()); }

namespace {
// An unassigned reference is skipped, so a scene may leave out one of these objects without
// stopping the others.
void Place(const vn::Ref<vn::GameObject>& object, vn::Vec3 position) {
  if (vn::GameObject* go = object.Get()) go->transform.SetLocalPosition(position);
}
}  // namespace

void UIHelper_V4::Fit(float screenAspect) {
  if (screenAspect < ConfigVariables::ASPECT_HD) {
    const float k = screenAspect / ConfigVariables::ASPECT_HD;
    transform().SetLocalScale({k, k, k});
    if (vn::ui::RectTransform* bgDown = trsBGDown.Get()) bgDown->SetSize({1536, 2800});
    Place(trsBGGlow, {0, -2400, 0});
    if (vn::ui::RectTransform* world = scrollWorld.Get()) world->SetSize({1080, 1450});
  } else if (screenAspect > ConfigVariables::ASPECT_IPAD) {
    // The two columns mirror each other at x 480 and -480 and share the heights -115 and -320;
    // change both sides together to keep the rows level.
    Place(trsBtnSetting, {480, -115, 0});
    Place(trsBtnAchievement, {480, -320, 0});
    Place(trsBtnLeaderBoard, {-480, -115, 0});
    Place(trsBtnShop, {-480, -320, 0});
  }
}
