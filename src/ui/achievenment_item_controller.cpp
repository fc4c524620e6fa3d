/*
 * Fills one achievement entry from its config row and the player's saved data, then switches its
 * buttons, flag and stage image as its state changes. OnCustomStart has to run first: it takes the
 * skin id, binds the select button and ends either in the done look or with the stage image
 * hidden. DoneAchievement goes through UnlockSkin, which adds the achievement to the player's
 * completed list, the same list OnCustomStart reads, so the entry comes up as done when it is next
 * filled. The selection highlight is tracked in one variable shared by all entries.
 */
#include "ui/achievenment_item_controller.h"

#include <algorithm>
#include <string>

#include "config/achivement_config.h"
#include "config/achivement_row.h"
#include "config/av_config_manager.h"
#include "config/item_shop_row.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "platform/core/log.h"
#include "platform/render/render_field_traits.h"
#include "platform/scene/field_table.h"
#include "ui/skin_item_controller.h"
#include "ui/ui_elements.h"

using E = UIElements;

namespace {
// Highlight of the entry tapped last. It lives outside the class so that a tap on one entry can
// switch off the highlight of another.
vn::Ref<vn::GameObject> gOldBackgroundSelect;

// Config ids are text. Text that does not start with a number, or a number too large for int,
// gives 0 instead of an exception; "12" gives 12, and so does "12x", because stoi stops at the
// first non-digit.
int ToInt(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return 0;
  }
}
}  // namespace

void AchievenmentItemController::Reflect(vn::FieldTable<AchievenmentItemController>& f) {
  f.Field("btnSelect", &AchievenmentItemController::btnSelect)
      .Field("imgBackgroundSelect", &AchievenmentItemController::imgBackgroundSelect)
      .Field("imgIcon", &AchievenmentItemController::imgIcon)
      .Field("txtDecription", &AchievenmentItemController::txtDecription)
      .Field("txtNumber", &AchievenmentItemController::txtNumber)
      .Field("sldLoading", &AchievenmentItemController::sldLoading)
      .Field("trsLoading", &AchievenmentItemController::trsLoading)
      .Field("imgFlag", &AchievenmentItemController::imgFlag)
      .Field("imgStage", &AchievenmentItemController::imgStage)
      .Field("sprForDone", &AchievenmentItemController::sprForDone)
      .Field("txtClamped", &AchievenmentItemController::txtClamped)
      .Field("btnDone", &AchievenmentItemController::btnDone)
      .Field("btnAction", &AchievenmentItemController::btnAction)
      .Field("btnShare", &AchievenmentItemController::btnShare);
}
VN_DEFINE_COMPONENT(AchievenmentItemController)

void AchievenmentItemController::OnCustomStart(const AchivementRow& row) {
  id = ToInt(row.SKIN_ID_UNLOCK);
  E::Rebind(btnSelect, [this] { OnClickBtnSelect(); });
  E::SetShown(imgBackgroundSelect, false);
  MCache* cache = MCache::Instance();
  if (cache) {
    // Two lookups lead to the icon: the skin id finds the shop row, and that row's VIEW finds the
    // sprite. If either misses, the icon keeps what it had.
    auto shopRow = cache->itemsShopData.find(id);
    if (shopRow != cache->itemsShopData.end() && imgIcon) {
      auto view = cache->imgItemsViewShop.find(shopRow->second->VIEW);
      if (view != cache->imgItemsViewShop.end()) {
        imgIcon->sprite = view->second;
        imgIcon->SetNativeSize();
      }
    }
  }
  E::SetShown(imgFlag, false);
  E::SetText(txtDecription, row.NAME);
  if (cache) {
    const auto& done = cache->userData.IdAchiementDoned();
    if (std::find(done.begin(), done.end(), row.ID) != done.end()) {
      E::SetShown(trsLoading, false);
      ShowClamped();
      // Leave before the stage image is hidden below, since ShowClamped has just turned it into
      // the done mark.
      return;
    }
  }
  // The goals and their progress come with the full list.
  E::SetShown(imgStage, false);
}

// Takes the skin from the config row of `idAc`, not from this entry's `id`. With no cache it stops
// before anything is recorded or shown.
void AchievenmentItemController::UnlockSkin(int idAc) {
  int skin = 0;
  if (AvConfigManager::S_AchivementsConfig)
    if (auto row = AvConfigManager::S_AchivementsConfig->GetItem(idAc)) skin = ToInt(row->SKIN_ID_UNLOCK);
  vn::Log::Error("UnlockSkin " + std::to_string(skin));
  MCache* cache = MCache::Instance();
  if (!cache) return;
  auto tile = cache->skinItemsUI.find(skin);
  if (tile != cache->skinItemsUI.end() && tile->second) tile->second->UnlockSkin();
  auto& done = cache->userData.IdAchiementDoned();
  // Searching first keeps the id in the list once, however often the achievement is completed. The
  // tile unlock above and the popup below are not guarded this way and run again on a repeat call.
  if (std::find(done.begin(), done.end(), idAc) == done.end()) done.push_back(idAc);
  auto shopRow = cache->itemsShopData.find(skin);
  if (shopRow != cache->itemsShopData.end())
    if (GameController* controller = GameController::Instance()) controller->ShowPopupUnlockSkin(shopRow->second);
}

void AchievenmentItemController::DoneAchievement(int idAc) {
  UnlockSkin(idAc);
  ShowClamped();
}

// Done look: the stage image becomes the done mark, and the buttons, progress and flag are hidden.
void AchievenmentItemController::ShowClamped() {
  if (vn::ui::Image* stage = imgStage.Get()) {
    stage->sprite = sprForDone;
    stage->gameObject()->SetActive(true);
  }
  E::SetShown(btnDone, false);
  E::SetShown(btnAction, false);
  E::SetShown(btnShare, false);
  E::SetShown(txtClamped, false);
  E::SetShown(trsLoading, false);
  E::SetShown(imgFlag, false);
}

// Claimable look. The flag and the claim button appear together, and ShowAction reverses both.
void AchievenmentItemController::ShowDone(std::function<void()> action) {
  E::SetShown(btnDone, true);
  E::SetShown(btnAction, false);
  E::SetShown(imgFlag, true);
  E::Rebind(btnDone, std::move(action));
}

void AchievenmentItemController::ShowAction(std::function<void()> action) {
  E::SetShown(imgFlag, false);
  E::SetShown(btnDone, false);
  E::SetShown(btnAction, true);
  E::Rebind(btnAction, std::move(action));
}

void AchievenmentItemController::HideImgStage() { E::SetShown(imgStage, false); }

void AchievenmentItemController::UpdateImgStage(std::shared_ptr<vn::Sprite> sprite) {
  if (vn::ui::Image* stage = imgStage.Get()) stage->sprite = std::move(sprite);
}

void AchievenmentItemController::OnClickBtnSelect() {
  E::SetShown(imgBackgroundSelect, true);
  vn::GameObject* old = gOldBackgroundSelect.Get();
  // Without the comparison, a second tap on the selected entry would hide the highlight that was
  // just shown.
  if (old && old != imgBackgroundSelect.Get()) old->SetActive(false);
  gOldBackgroundSelect = imgBackgroundSelect;
}
