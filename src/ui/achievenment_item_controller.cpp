/*
 * Drives one achievement entry of a list: it takes a config row, compares it with the player's
 * saved counters and lists, and puts the entry into a done, claimable, share or play state.
 * OnCustomStart makes that choice once per call and hands the claim or play action to the matching
 * button. A claim goes through UnlockSkin, which updates the player data and the skin's tile, and
 * then ShowClamped. Entries share one piece of state, the highlight selected last, so that
 * selecting one clears another.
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
// Highlight of the entry tapped last, shared by all entries. It can be empty, so OnClickBtnSelect
// tests it before use.
vn::Ref<vn::GameObject> gOldBackgroundSelect;

// Config cells arrive as text. Empty, non-numeric or out-of-range text makes stoi throw and yields
// 0, which the callers' "> 0" tests treat as a condition that is not set. Leading digits are
// enough: "12x" gives 12.
int ToInt(const std::string& text) {
  try {
    return std::stoi(text);
  } catch (const std::exception&) {
    return 0;
  }
}
}  // namespace

// The id is left out because OnCustomStart derives it from the row.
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
  // Set before the lookups below, which use the skin id as the key into the shop data.
  id = ToInt(row.SKIN_ID_UNLOCK);
  E::Rebind(btnSelect, [this] { OnClickBtnSelect(); });
  E::SetShown(imgBackgroundSelect, false);
  MCache* cache = MCache::Instance();
  if (cache) {
    auto shopRow = cache->itemsShopData.find(id);
    // The icon needs two lookups: skin id to shop row, then the row's VIEW to a sprite. If either
    // misses, the icon keeps the sprite it had.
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
  if (!cache) return;
  UserData& player = cache->userData;
  auto has = [](const std::vector<int32_t>& ids, int value) {
    return std::find(ids.begin(), ids.end(), value) != ids.end();
  };
  // Completion is tested before any condition, so a finished achievement stays done whatever the
  // counters say now.
  if (has(player.IdAchiementDoned(), row.ID)) {
    E::SetShown(trsLoading, false);
    ShowClamped();
    return;
  }
  HideImgStage();
  // The button handlers run after this call has returned, so they capture copies of the ids and
  // not the row reference.
  const int rowId = row.ID;
  const int skin = id;
  auto claim = [this, rowId] {
    UnlockSkin(rowId);
    ShowClamped();
  };

  // The conditions are tried in a fixed order and the first one set decides: SPECIAL, stars, wins
  // in a world, then wins without a revive. Later columns are ignored.
  if (ToInt(row.SPECIAL) > 0) {
    E::SetShown(trsLoading, false);
    if (ToInt(row.SPECIAL) == 1 && player.IsFbShared()) {
      if (has(player.IdSkinsUnlock(), skin)) {
        ShowClamped();
      } else {
        ShowDone([skin, claim] {
          vn::Log::Info("Skin ID " + std::to_string(skin));
          claim();
        });
      }
      // The skin is added only after the test above has picked the state; added earlier, the entry
      // would go straight to done and the claim button would not be offered. The has() checks keep
      // both lists free of duplicates.
      if (!has(player.IdSkinsUnlock(), skin)) player.IdSkinsUnlock().push_back(skin);
      if (!has(player.IdAchiementDoned(), rowId)) player.IdAchiementDoned().push_back(rowId);
      return;
    }
    E::SetShown(btnShare, true);
    // The social network of this build cannot post to a feed: a share never succeeds, so nothing changes
    // and the share button stays.
    E::Rebind(btnShare, [] { vn::Log::Error("FacebookFeedShare: sharing is not available in this build"); });
    return;
  }

  // Common end of the three counted conditions: an owned skin leaves nothing to claim, so the
  // entry goes straight to done. The reference captures are fine because it is called only within
  // this function; the handler it creates copies what it needs.
  auto reached = [&] {
    if (has(player.IdSkinsUnlock(), skin)) ShowClamped();
    else ShowDone([this, rowId] {
      UnlockSkin(rowId);
      ShowClamped();
    });
  };
  auto play = [] {
    if (GameController* controller = GameController::Instance()) controller->GotoBattleGame();
  };
  int count = 0, world = 0;
  if (const int stars = ToInt(row.STAR_REQ); stars > 0) {
    const float r = static_cast<float>(player.StarNumber()) / static_cast<float>(stars);
    ShowProgress(r);
    if (r >= 1) return reached();
    // ShowProgress hides the area at zero; a star goal shows it again, so 0% stays visible here,
    // unlike in the revive branch.
    E::SetShown(trsLoading, true);
    ShowAction(play);
  } else if (row.TryGetWinWorld(count, world) && count > 0) {
    // A world run shows no progress, also when it can be claimed.
    E::SetText(txtNumber, "0%");
    if (vn::ui::Slider* bar = sldLoading.Get()) bar->SetValue(0);
    E::SetShown(trsLoading, false);
    // Win counts are stored under a zero-based world: world 3 in the row is read from key 2. A
    // world without an entry counts as 0 wins.
    auto wins = player.AchievementWin_World().find(world - 1);
    const int run = wins == player.AchievementWin_World().end() ? 0 : wins->second;
    if (static_cast<float>(run) / static_cast<float>(count) >= 1) return reached();
    ShowAction(play);
  } else if (const int inRow = ToInt(row.WIN_WITHOUT_REVIVE); inRow > 0) {
    const float r = static_cast<float>(player.Win_WithOut_Rivive_Number()) / static_cast<float>(inRow);
    ShowProgress(r);
    if (r >= 1) return reached();
    ShowAction(play);
  }
}

// The text is cut, not rounded, and not capped: 15 of 40 stars gives 0.375 and "37%", 50 of 40
// gives "125%".
void AchievenmentItemController::ShowProgress(float r) {
  E::SetText(txtNumber, std::to_string(static_cast<int>(r * 100)) + "%");
  vn::ui::Slider* bar = sldLoading.Get();
  if (bar) bar->SetValue(r);
  if (!bar || bar->Value() == 0) E::SetShown(trsLoading, false);
}

// Takes the achievement id, not the skin id, and finds the skin through the config. The tile and
// the popup are each skipped when their lookup misses, but the achievement is still recorded, and
// only once however often this is called.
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
  if (std::find(done.begin(), done.end(), idAc) == done.end()) done.push_back(idAc);
  auto shopRow = cache->itemsShopData.find(skin);
  if (shopRow != cache->itemsShopData.end())
    if (GameController* controller = GameController::Instance()) controller->ShowPopupUnlockSkin(shopRow->second);
}

void AchievenmentItemController::DoneAchievement(int idAc) {
  UnlockSkin(idAc);
  ShowClamped();
}

// The done state is carried by the stage image alone; all buttons, the flag and the progress area
// are hidden with it.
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

// Leaves the progress area as it is, so a claimable entry can still show its full bar.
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

// Changes the sprite without showing the image; a later ShowClamped replaces it with sprForDone.
void AchievenmentItemController::UpdateImgStage(std::shared_ptr<vn::Sprite> sprite) {
  if (vn::ui::Image* stage = imgStage.Get()) stage->sprite = std::move(sprite);
}

void AchievenmentItemController::OnClickBtnSelect() {
  E::SetShown(imgBackgroundSelect, true);
  vn::GameObject* old = gOldBackgroundSelect.Get();
  // The comparison matters when the same entry is tapped twice: without it, the highlight just
  // shown would be hidden again.
  if (old && old != imgBackgroundSelect.Get()) old->SetActive(false);
  gOldBackgroundSelect = imgBackgroundSelect;
}
