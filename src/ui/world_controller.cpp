/*
 * Fills a world card of the level map with copies of the level item templates held by MCache.
 * UpdateWorld puts the last item in the bottom holder and the others in the level group, then
 * files them by level id in the cache's levelsUI. The templates must be in levelsUItem before that
 * call. Awake separately fits the card to the screen's aspect.
 */
#include "ui/world_controller.h"

#include "config/config_variables.h"
#include "config/m_cache.h"
#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "ui/level_item.h"
#include "ui/screen_aspect.h"
#include "ui/ui_elements.h"

using E = UIElements;

namespace {
constexpr vn::Vec2 TALL_CARD_SIZE{1080, 1280};
constexpr float TALL_BOTTOM_MARGIN = 400;
}  // namespace

void WorldController::Reflect(vn::FieldTable<WorldController>& f) {
  f.Field("txtTitle", &WorldController::txtTitle)
      .Field("trsTop", &WorldController::trsTop)
      .Field("trsLevelGroup", &WorldController::trsLevelGroup)
      .Field("trsBottom", &WorldController::trsBottom)
      .Field("vContent", &WorldController::vContent)
      .Field("idWorld", &WorldController::idWorld);
}
VN_DEFINE_COMPONENT(WorldController)

void WorldController::Awake() {
  // From ASPECT_HD upwards the card keeps the size and padding it came with.
  if (ScreenAspect::Current() >= ConfigVariables::ASPECT_HD) return;
  if (auto* rect = GetComponent<vn::ui::RectTransform>()) rect->SetSize(TALL_CARD_SIZE);
  if (vn::ui::VerticalLayoutGroup* group = vContent.Get()) group->padding.bottom = TALL_BOTTOM_MARGIN;
}

// Items from an earlier call are not removed, so calling it twice on a card doubles them.
void WorldController::UpdateWorld(int world, int numberLevel, bool /*isAdsToUnLock*/) {
  idWorld = world;
  MCache* cache = MCache::Instance();
  if (!cache) return;
  auto normal = cache->levelsUItem.find(LEVEL_ITEM);
  auto special = cache->levelsUItem.find(LEVEL_ITEM_SPACIAL);
  HideTop();
  for (int i = 0; i < numberLevel; ++i) {
    const bool last = i == numberLevel - 1;
    auto found = last ? special : normal;
    vn::GameObject* holder = last ? trsBottom.Get() : trsLevelGroup.Get();
    // Skips this item alone; the ids of the others depend on i and do not shift.
    if (found == cache->levelsUItem.end() || !found->second || !holder) {
      vn::Log::Error(std::string("WorldController: no level item template \"") + (last ? LEVEL_ITEM_SPACIAL : LEVEL_ITEM) +
                     "\" or holder for world " + std::to_string(world));
      continue;
    }
    vn::GameObject* copy = vn::Instantiate(*found->second, holder);
    copy->SetActive(true);
    LevelItem* item = copy->GetComponent<LevelItem>();
    if (!item) continue;
    // World 2 with ten levels gets ids 21 to 30. An eleventh would be 31, the first id of world 3.
    item->idLevel = world * 10 + i + 1;
    item->UpdateLevel();
    cache->levelsUI[item->idLevel] = item;
  }
}

void WorldController::UpdateTitle(const std::string& str) { E::SetText(txtTitle, str); }

void WorldController::HideTop() { E::SetShown(trsTop, false); }
