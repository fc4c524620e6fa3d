/*
 * Runs the skin shop: it restores the selected skin, refreshes the tiles before showing, and
 * leaves either to the level underneath or to the main menu. The saved skin id comes from
 * preferences and ownership from the user data in the cache, and the two are compared before the
 * game controller is given a ball.
 */
#include "ui/ui_shop_controller.h"

#include <algorithm>

#include "config/item_shop_row.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/storage/preferences.h"
#include "ui/skin_item_controller.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

using E = UIElements;

namespace {
constexpr const char* PREF_ID_SKIN_SELECTED = "ID_SKIN_SELECTED";
constexpr int DEFAULT_SKIN = 1;

// The default skin counts as owned even without a cache, so there is always a valid skin to fall
// back on.
bool IsOwned(int id) {
  if (id == DEFAULT_SKIN) return true;
  MCache* cache = MCache::Instance();
  if (!cache) return false;
  const auto& owned = cache->userData.IdSkinsUnlock();
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}
}  // namespace

void UIShopController::Reflect(vn::FieldTable<UIShopController>& f) {
  f.Field("btnBackToMain", &UIShopController::btnBackToMain)
      .Field("scrollMain", &UIShopController::scrollMain)
      .Field("scrollBar", &UIShopController::scrollBar)
      .Field("skinItem", &UIShopController::skinItem)
      .Field("trsContent", &UIShopController::trsContent)
      .Field("imgIconShow", &UIShopController::imgIconShow)
      .Field("imgIconShowMove", &UIShopController::imgIconShowMove)
      .Field("btnWatchAds", &UIShopController::btnWatchAds)
      .Field("imgAds", &UIShopController::imgAds)
      .Field("imgStar", &UIShopController::imgStar)
      .Field("txtStage", &UIShopController::txtStage)
      .Field("txtButtonLeft", &UIShopController::txtButtonLeft)
      .Field("txtButtonCenter", &UIShopController::txtButtonCenter);
}
VN_DEFINE_COMPONENT(UIShopController)

void UIShopController::OnCustomStart() {}

// Start only reaches the empty OnCustomStart above, so the back button and the selected skin are
// set up only when this is called explicitly.
void UIShopController::OnCustomStart_v2() {
  E::SetShown(skinItem, false);
  E::Bind(btnBackToMain, [this] { OnClickBtnBackToMain(); });
  SpawnItemFromData();
}

void UIShopController::SpawnItemFromData() {
  const int saved = vn::Preferences::Instance().GetInt(PREF_ID_SKIN_SELECTED, DEFAULT_SKIN);
  // A saved id that is not owned is replaced for this run: with 7 saved but not unlocked, the
  // controller gets 1. The preference itself keeps the 7.
  const int selected = IsOwned(saved) ? saved : DEFAULT_SKIN;
  if (GameController* controller = GameController::Instance()) controller->SetCurrentIdBall(selected);
  vn::Log::Error("SpawnItemFromData DONE " + std::to_string(skins.size()));
}

void UIShopController::Show() {
  // Tiles are refreshed before the screen is activated, so it does not open with outdated states;
  // a tile that no longer exists is skipped.
  for (auto& tile : skins)
    if (SkinItemController* item = tile.Get()) item->UpdateStage();
  UIScreenBase::Show();
}

void UIShopController::Hide() {
  GameController* controller = GameController::Instance();
  // With the battle screen active, the ball is synchronized before the shop disappears; from the
  // menu this step is not needed.
  if (controller && controller->UIBattleActive()) {
    vn::Log::Error("Hide");
    controller->SynchronizeBall();
  }
  UIScreenBase::Hide();
}

void UIShopController::OnClickBtnBackToMain() {
  UISound::Play(EIDSoundEffect::Back_Button);
  GameController* controller = GameController::Instance();
  // Opened from a level: closing it goes back to that level.
  if (controller && controller->CurrentGameStage() != EGameStage::PRE) {
    Hide();
    return;
  }
  if (controller) controller->ShowUIMainMenu();
}

// An open popup keeps the back key from closing the shop; otherwise the key follows the same route
// as the button.
void UIShopController::EventBack() {
  GameController* controller = GameController::Instance();
  if (controller && controller->PopupShowing()) return;
  OnClickBtnBackToMain();
}

// Disables only the Image component; the button's object stays active, and ShowImageButtonAds
// reverses it.
void UIShopController::HideImageButtonAds() {
  if (vn::ui::Button* button = btnWatchAds.Get())
    if (auto* image = button->GetComponent<vn::ui::Image>()) image->SetEnabled(false);
}

void UIShopController::ShowImageButtonAds() {
  if (vn::ui::Button* button = btnWatchAds.Get())
    if (auto* image = button->GetComponent<vn::ui::Image>()) image->SetEnabled(true);
}
