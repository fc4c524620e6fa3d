/*
 * Captions one row of the level list and, on a tap, passes its level to the game controller and
 * opens the battle.
 */
#include "ui/item_level_to_choose.h"

#include <string>

#include "flow/game_controller.h"
#include "platform/scene/field_table.h"
#include "ui/ui_sound.h"

void ItemLevelToChoose::Reflect(vn::FieldTable<ItemLevelToChoose>& f) {
  f.Field("idLevel", &ItemLevelToChoose::idLevel)
      .Field("txtLevelName", &ItemLevelToChoose::txtLevelName)
      .Field("btnSelect", &ItemLevelToChoose::btnSelect);
}
VN_DEFINE_COMPONENT(ItemLevelToChoose)

void ItemLevelToChoose::Setup(int level) {
  idLevel = level;
  if (vn::ui::Text* name = txtLevelName.Get()) name->text = "Level " + std::to_string(level);
  vn::ui::Button* button = btnSelect.Get();
  if (!button) button = GetComponent<vn::ui::Button>();
  // Each call adds a listener, so Setup belongs once to a row.
  if (button) button->onClick.AddListener([this] { OnClickThis(); });
}

void ItemLevelToChoose::OnClickThis() {
  UISound::Play(EIDSoundEffect::Select_Level);
  GameController* controller = GameController::Instance();
  if (!controller) return;
  // The level is set first, so the choice is in place when GotoBattleGame runs.
  controller->SetCurrentIDLevel(idLevel);
  controller->GotoBattleGame();
}
