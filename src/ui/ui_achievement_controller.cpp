/*
 * Builds and refreshes the achievements list. SpawnItemFromData copies the template for each table
 * row that has no item yet and registers the copy by id in the cache's achievementUI. Show finds
 * the items through that same map, so rows not spawned before it are skipped. Enabling the screen
 * resets the scroll position and, on narrow aspects, the content's size.
 */
#include "ui/ui_achievement_controller.h"

#include "config/achivement_config.h"
#include "config/av_config_manager.h"
#include "config/config_variables.h"
#include "config/m_cache.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"
#include "ui/scroll_content_fill_size.h"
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
      .Field("trsContent", &UIAchievementController::trsContent)
      .Field("contentFillSize", &UIAchievementController::contentFillSize);
}
VN_DEFINE_COMPONENT(UIAchievementController)

void UIAchievementController::OnCustomStart() {
  E::Bind(btnBackToMain, [this] { OnClickBtnBackToMain(); });
}

void UIAchievementController::SpawnItemFromData() {
  E::SetShown(achievenmentItem, false);
  AchievenmentItemController* itemTemplate = achievenmentItem.Get();
  vn::GameObject* holder = trsContent.Get();
  MCache* cache = MCache::Instance();
  // If any of these is missing, nothing is spawned, but the template has already been hidden.
  if (!itemTemplate || !holder || !cache || !AvConfigManager::S_AchivementsConfig) {
    vn::Log::Error("UIAchievementController: the list needs its item template, its holder, the cache and the table");
    return;
  }
  for (const auto& row : AvConfigManager::S_AchivementsConfig->GetAllItem()) {
    // Called again after a return from the leaderboard: an achievement keeps the one item it has.
    if (!row || cache->achievementUI.count(row->ID)) continue;
    vn::GameObject* copy = vn::Instantiate(*itemTemplate->gameObject(), holder);
    AchievenmentItemController* item = copy->GetComponent<AchievenmentItemController>();
    if (!item) continue;
    item->OnCustomStart(*row);
    // Switched on only after its row is filled in; the template it was copied from is hidden.
    copy->SetActive(true);
    // This entry is what makes a later call skip the row, and what Show uses to refresh the item.
    cache->achievementUI[row->ID] = item;
  }
  if (ScrollContentFillSize* fill = contentFillSize.Get()) fill->FillSize(1);
}

void UIAchievementController::Show() {
  MCache* cache = MCache::Instance();
  if (cache && AvConfigManager::S_AchivementsConfig)
    for (const auto& row : AvConfigManager::S_AchivementsConfig->GetAllItem()) {
      // A null row takes the end iterator, so it drops out at the next test just like an id that
      // was never spawned.
      auto item = row ? cache->achievementUI.find(row->ID) : cache->achievementUI.end();
      if (item != cache->achievementUI.end() && item->second) item->second->OnCustomStart(*row);
    }
  // Comes after the refresh, so the list appears with current values.
  UIScreenBase::Show();
}

void UIAchievementController::OnEnable() {
  // Each enabling starts from the same place instead of where the player left the list.
  if (vn::ui::ScrollRect* scroll = scrollMain.Get()) scroll->SetVerticalNormalizedPosition(1);
  // An aspect equal to or above ASPECT_HD keeps the content size it already has.
  if (ScreenAspect::Current() < ConfigVariables::ASPECT_HD)
    if (vn::ui::RectTransform* content = scrollContent.Get()) content->SetSize({1080, 2000});
}

void UIAchievementController::OnClickBtnBackToMain() {
  UISound::Play(EIDSoundEffect::Back_Button);
  if (GameController* controller = GameController::Instance()) controller->ShowUIMainMenu();
}
