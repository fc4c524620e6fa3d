/*
 * Keeps the announced row until a button is pressed, then brings the shop's selection in line with
 * the ball in use. Later selects the tile of the current ball again; equip first makes the row
 * current and then selects. AddItemShop has to come first, since without a row equip only closes
 * the popup.
 */
#include "ui/popups/ui_popup_unlock_skin.h"

#include "config/item_shop_row.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "platform/scene/field_table.h"
#include "ui/skin_item_controller.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

using E = UIElements;

namespace {
void SelectTileOf(int skinId) {
  MCache* cache = MCache::Instance();
  if (!cache) return;
  // A skin without a tile in the map, or with an empty reference, is left alone.
  auto tile = cache->skinItemsUI.find(skinId);
  if (tile != cache->skinItemsUI.end() && tile->second) tile->second->OnClickBtnSelect();
}
}  // namespace

void UIPopupUnlockSkin::Reflect(vn::FieldTable<UIPopupUnlockSkin>& f) {
  f.Field("btnLater", &UIPopupUnlockSkin::btnLater)
      .Field("btnEquipNow", &UIPopupUnlockSkin::btnEquipNow)
      .Field("imgSkinView", &UIPopupUnlockSkin::imgSkinView);
}
VN_DEFINE_COMPONENT(UIPopupUnlockSkin)

void UIPopupUnlockSkin::OnCustomStart() {
  E::Bind(btnLater, [this] { OnClickBtnLater(); });
  E::Bind(btnEquipNow, [this] { OnClickBtnEquipNow(); });
}

void UIPopupUnlockSkin::AddItemShop(std::shared_ptr<ItemShopRow> row) {
  // Stored ahead of the checks, so equipping works even when no picture can be shown.
  itemShop = std::move(row);
  vn::ui::Image* view = imgSkinView.Get();
  MCache* cache = MCache::Instance();
  if (!itemShop || !view || !cache) return;
  auto picture = cache->imgItemsViewShop.find(itemShop->VIEW);
  if (picture == cache->imgItemsViewShop.end()) return;
  view->sprite = picture->second;
  // Comes after the sprite is assigned, because the native size is taken from it.
  view->SetNativeSize();
}

void UIPopupUnlockSkin::OnClickBtnLater() {
  UISound::Play(EIDSoundEffect::Click_Button);
  if (GameController* controller = GameController::Instance()) SelectTileOf(controller->CurrentIdBall());
  Hide();
}

void UIPopupUnlockSkin::OnClickBtnEquipNow() {
  UISound::Play(EIDSoundEffect::Click_Button);
  GameController* controller = GameController::Instance();
  if (controller && itemShop) {
    controller->CurrentBall_IsThis(*itemShop);
    // The id is read back after the change, so the selected tile follows what the controller now
    // reports.
    SelectTileOf(controller->CurrentIdBall());
  }
  Hide();
}
