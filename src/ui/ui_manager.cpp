/*
 * Registers the first UIManager created as the game's instance and reads the interface scale from
 * its canvas.
 */
#include "ui/ui_manager.h"

#include "platform/scene/field_table.h"
#include "platform/scene/game_slot.h"

namespace {
vn::GameSlot<UIManager> gInstance;  // one per game
}

void UIManager::Reflect(vn::FieldTable<UIManager>& f) { f.Field("rectCanvas", &UIManager::rectCanvas); }
VN_DEFINE_COMPONENT(UIManager)

UIManager* UIManager::Instance() { return gInstance.Get(); }

void UIManager::Awake() {
  if (!gInstance) gInstance = this;
}

void UIManager::OnDestroy() {
  // A later manager never took the slot, so destroying it must leave the first one registered.
  if (gInstance.Get() == this) gInstance.Reset();
}

float UIManager::GetScaleUI() const {
  vn::ui::RectTransform* canvas = rectCanvas.Get();
  return canvas ? canvas->transform().LocalScale().x : 1.0f;
}
