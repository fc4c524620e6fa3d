/*
 * Fills the level list once, at the screen's start, by cloning a hidden row template for each
 * entry in the level cache. The cache must be loaded by then: levels added later get no row.
 */
#include "ui/ui_map_level.h"

#include "config/m_cache.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "ui/item_level_to_choose.h"

void UIMapLevel::Reflect(vn::FieldTable<UIMapLevel>& f) {
  f.Field("toChoose", &UIMapLevel::toChoose)
      .Field("trsContent", &UIMapLevel::trsContent)
      .Field("scrMain", &UIMapLevel::scrMain);
}
VN_DEFINE_COMPONENT(UIMapLevel)

void UIMapLevel::OnCustomStart() {
  vn::GameObject* rowTemplate = toChoose.Get();
  vn::GameObject* holder = trsContent.Get();
  MCache* cache = MCache::Instance();
  vn::Scene* scene = gameObject()->scene();
  if (!rowTemplate || !holder || !cache || !scene) return;
  rowTemplate->SetActive(false);
  for (const auto& [id, level] : cache->levels) {
    vn::GameObject* row = scene->Instantiate(*rowTemplate, holder);
    // The row receives its level id while still inactive, so it is not shown before it is set up.
    if (ItemLevelToChoose* item = row->GetComponent<ItemLevelToChoose>()) item->Setup(id);
    row->SetActive(true);
  }
}
