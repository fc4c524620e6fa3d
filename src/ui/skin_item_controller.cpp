/*
 * Sets up and runs one skin tile of the shop. OnCustomStart finds the row for an id and shows the
 * tile as owned or locked; a press then highlights the tile and hands its picture, row and
 * preview-button action to GameController. That action may start a rewarded video, whose success
 * leads to UnlockSkin and the unlock popup. OnCustomStart has to run first because it fills
 * itemShop, and the highlight is tracked by one reference shared between tiles.
 */
#include "ui/skin_item_controller.h"

#include <algorithm>

#include "config/item_shop_row.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "platform/core/log.h"
#include "services/ads_manager.h"
#include "platform/render/render_field_traits.h"
#include "platform/scene/field_table.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

using E = UIElements;

namespace {
vn::Ref<SkinItemController> gOldItemSelect;
constexpr int DEFAULT_SKIN = 1;
constexpr float SELECT_CLICK_VOLUME = 0.3f;
}  // namespace

void SkinItemController::Reflect(vn::FieldTable<SkinItemController>& f) {
  f.Field("btnSelect", &SkinItemController::btnSelect)
      .Field("imgIcon", &SkinItemController::imgIcon)
      .Field("imgIconGlow", &SkinItemController::imgIconGlow)
      .Field("imgBackgroundSelect", &SkinItemController::imgBackgroundSelect)
      .Field("imgLockBackground", &SkinItemController::imgLockBackground)
      .Field("imgAds", &SkinItemController::imgAds)
      .Field("txtPrice", &SkinItemController::txtPrice)
      .Field("spriteAds", &SkinItemController::spriteAds)
      .Field("spriteLock", &SkinItemController::spriteLock);
}
VN_DEFINE_COMPONENT(SkinItemController)

SkinItemController* SkinItemController::OldItemSelect() { return gOldItemSelect.Get(); }

// A missing cache or an unknown id returns before anything changes, so the tile keeps its earlier
// row and look.
void SkinItemController::OnCustomStart(int id) {
  MCache* cache = MCache::Instance();
  if (!cache) return;
  auto row = cache->itemsShopData.find(id);
  if (row == cache->itemsShopData.end()) return;
  // Shares the row object with the cache's table, so clearing ADS in UnlockSkin is seen there too.
  itemShop = row->second;
  if (vn::ui::Image* icon = imgIcon.Get()) {
    auto view = cache->imgItemsViewShop.find(itemShop->VIEW);
    if (view != cache->imgItemsViewShop.end()) {
      icon->sprite = view->second;
      icon->SetNativeSize();
    }
  }
  E::SetShown(imgIconGlow, false);
  E::SetShown(imgLockBackground, true);
  const auto& owned = cache->userData.IdSkinsUnlock();
  // Id 1 passes without being in the list; UnlockSkin then adds it, so the default skin is listed
  // after its first setup.
  if (id == DEFAULT_SKIN || std::find(owned.begin(), owned.end(), id) != owned.end()) UnlockSkin();
  else LockSkin();
  // UpdateStage runs the setup again, so this line can be reached several times for the same
  // button.
  E::Rebind(btnSelect, [this] { OnClickBtnSelect(); });
  E::SetShown(txtPrice, false);
}

void SkinItemController::UpdateStage() {
  if (itemShop) OnCustomStart(itemShop->ID);
}

void SkinItemController::UnlockSkin() {
  E::SetShown(txtPrice, false);
  E::SetText(txtPrice, "EQUIPPED");
  E::SetShown(imgAds, false);
  E::SetShown(imgLockBackground, false);
  if (!itemShop) return;
  // Once owned it no longer counts as a video skin for the rest of the run.
  itemShop->ADS = false;
  if (MCache* cache = MCache::Instance()) {
    auto& owned = cache->userData.IdSkinsUnlock();
    // The search before adding keeps each id single when setup repeats for an owned skin.
    if (std::find(owned.begin(), owned.end(), itemShop->ID) == owned.end()) owned.push_back(itemShop->ID);
  }
}

void SkinItemController::LockSkin() {
  E::SetShown(txtPrice, false);
  if (vn::ui::Image* mark = imgAds.Get()) {
    mark->sprite = itemShop && itemShop->ADS ? spriteAds : spriteLock;
    mark->SetNativeSize();
    mark->gameObject()->SetActive(true);
  }
  E::SetShown(imgLockBackground, true);
}

void SkinItemController::OnClickBtnSelect() {
  UISound::Play(EIDSoundEffect::Click_Button, SELECT_CLICK_VOLUME);
  ShowEffecHightLinght();
  std::shared_ptr<vn::Sprite> icon;
  if (vn::ui::Image* picture = imgIcon.Get()) icon = picture->sprite;
  if (GameController* controller = GameController::Instance())
    controller->ChangeShowIconSkin(std::move(icon), itemShop, [this] { OnClickBtnSub(); });
}

void SkinItemController::OnClickBtnSub() {
  if (!itemShop) return;
  UISound::Play(EIDSoundEffect::Reward);
  // ADS is false for an owned skin, where UnlockSkin cleared it, and also for a locked skin whose
  // row never had it; both stop here after the sound.
  if (!itemShop->ADS) return;  // owned already: nothing to unlock
  AdsManager* ads = AdsManager::Instance();
  // Captures nothing of the tile, so it can still run after the tile is gone.
  auto failed = [] {
    if (GameController* controller = GameController::Instance()) {
      controller->HidePopupWaiting();
      controller->ShowPopupNotification("The watch ads is FAIL", false, nullptr);
    }
  };
  if (!ads) {
    failed();
    return;
  }
  // The video ends later, when the tile may no longer exist, so the callback asks the Ref again
  // instead of using a raw pointer.
  vn::Ref<SkinItemController> self(this);
  ads->ShowRewardedVideo(
      [self] {
        if (GameController* controller = GameController::Instance()) controller->HidePopupWaiting();
        if (SkinItemController* tile = self.Get()) tile->UnLockNewSkin();
      },
      failed, failed, "none", "none", "none");
}

void SkinItemController::UnLockNewSkin() {
  // Unlocking comes first, so the popup receives a row whose ADS flag is already cleared.
  UnlockSkin();
  vn::Log::Error("UnLockNewSkin");
  if (GameController* controller = GameController::Instance()) controller->ShowPopupUnlockSkin(itemShop);
}

void SkinItemController::ShowEffecHightLinght() {
  E::SetShown(imgBackgroundSelect, true);
  // Has to run before gOldItemSelect moves to this tile; afterwards the previous tile could not be
  // found and would stay highlighted.
  HideOldBackground();
  gOldItemSelect = this;
}

void SkinItemController::HideOldBackground() {
  SkinItemController* old = gOldItemSelect.Get();
  // On a second press of the same tile, old is this tile, and the check keeps its highlight on.
  if (old && old != this) E::SetShown(old->imgBackgroundSelect, false);
}
