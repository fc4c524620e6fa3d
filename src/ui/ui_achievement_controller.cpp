/*
 * Resets its list's scroll position on each enable and leads back to the main menu. The button and
 * EventBack both go through OnClickBtnBackToMain, so they behave alike.
 */
#include "ui/ui_achievement_controller.h"

#include "config/config_variables.h"
#include "flow/game_controller.h"
#include "platform/scene/field_table.h"
#include "ui/achievenment_item_controller.h"
#include "ui/screen_aspect.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

using E = UIElements;

void UIAchievementController::Reflect(vn::FieldTable<UIAchievementController>& f) {
  f.Field("btnBackToMain", &UIAchievementController::btnBackToMain)
      .Field("scrollMain", &UIAchievementController::scrollMain)
      .Field("scrollContent", &UIAchievementController::scrollContent)
      .Field("achievenmentItem", &UIAchievementController::achievenmentItem)
      .Field("trsContent", &UIAchievementController::trsContent);
}
VN_DEFINE_COMPONENT(UIAchievementController)

void UIAchievementController::OnCustomStart() {
  // Bind adds a listener without removing earlier ones, so this is meant to run once per screen.
  E::Bind(btnBackToMain, [this] { OnClickBtnBackToMain(); });
}

void UIAchievementController::SpawnItemFromData() { E::SetShown(achievenmentItem, false); }

void UIAchievementController::Show() { UIScreenBase::Show(); }

void UIAchievementController::OnEnable() {
  // Scrolling from an earlier visit would otherwise carry over.
  if (vn::ui::ScrollRect* scroll = scrollMain.Get()) scroll->SetVerticalNormalizedPosition(1);
  // Applies to screens narrower in proportion than the reference. The size is absolute, so
  // repeated enables do not accumulate.
  if (ScreenAspect::Current() < ConfigVariables::ASPECT_HD)
    if (vn::ui::RectTransform* content = scrollContent.Get()) content->SetSize({1080, 2000});
}

void UIAchievementController::OnClickBtnBackToMain() {
  UISound::Play(EIDSoundEffect::Back_Button);
  if (GameController* controller = GameController::Instance()) controller->ShowUIMainMenu();
}
