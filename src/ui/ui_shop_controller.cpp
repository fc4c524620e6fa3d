/*
 * Fills the skin shop with tiles made from the cached shop table, and keeps the preview, status
 * line and action button in step with the row last passed to ChangeIconShow. OnCustomStart_v2
 * makes the tiles, so it has to run after the cache has its shop rows; from then on a tile is
 * found by skin id through MCache::skinItemsUI. Ownership comes from the cached user data, while
 * the equipped id and the scroll position are read from the preferences. Equipping goes through
 * GameController, which is looked up at each use and may be absent.
 */
#include "ui/ui_shop_controller.h"

#include <algorithm>
#include <string>

#include "config/achivement_config.h"
#include "config/av_config_manager.h"
#include "config/config_variables.h"
#include "config/item_shop_row.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "platform/core/log.h"
#include "platform/scene/field_table.h"
#include "platform/scene/scene.h"
#include "platform/storage/preferences.h"
#include "platform/tween/tweens.h"
#include "ui/skin_item_controller.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

using E = UIElements;

namespace {
constexpr int DEFAULT_SKIN = 1;
constexpr int AUTO_BEAT_SKIN = 10;  // the look of the auto beats: no tile
// Its locked status asks for a rating, and it is tested before the row's ADS, achievement and
// price fields.
constexpr int RATE_GIFT_SKIN = 32;
constexpr float SCROLL_BACK_SECONDS = 0.05f;

// Null without a cache or when the id has no tile, as with skin 10, so callers must test the
// result.
SkinItemController* TileOf(int id) {
  MCache* cache = MCache::Instance();
  if (!cache) return nullptr;
  auto tile = cache->skinItemsUI.find(id);
  return tile == cache->skinItemsUI.end() ? nullptr : tile->second;
}

// An unknown name leaves the image with its old sprite. The native size is taken again after a
// swap, otherwise the new picture would be drawn in the old one's size.
void SetPicture(const vn::Ref<vn::ui::Image>& image, const std::map<std::string, std::shared_ptr<vn::Sprite>>& pictures,
                const std::string& name) {
  vn::ui::Image* target = image.Get();
  auto picture = pictures.find(name);
  if (!target || picture == pictures.end()) return;
  target->sprite = picture->second;
  target->SetNativeSize();
}
}  // namespace

// The default skin is owned without being in the unlocked list, so there is a skin to fall back on
// even when the cache is absent.
bool UIShopController::IsOwned(int id) {
  if (id == DEFAULT_SKIN) return true;
  MCache* cache = MCache::Instance();
  if (!cache) return false;
  const auto& owned = cache->userData.IdSkinsUnlock();
  return std::find(owned.begin(), owned.end(), id) != owned.end();
}

// Just the references to scene objects are listed; itemShop, oldSprite and skins are filled at run
// time.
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

void UIShopController::OnCustomStart() {
  // The controller is looked up at the click, so it need not exist yet when the button is bound.
  E::Bind(btnWatchAds, [] {
    if (GameController* controller = GameController::Instance()) controller->OnClickBtnSubIconShop();
  });
}

void UIShopController::OnCustomStart_v2() {
  E::SetShown(skinItem, false);
  E::Bind(btnBackToMain, [this] { OnClickBtnBackToMain(); });
  // The back button is already bound at this point, so the screen can still be left if no tile
  // could be made.
  SpawnItemFromData();
}

void UIShopController::SpawnItemFromData() {
  MCache* cache = MCache::Instance();
  SkinItemController* tileTemplate = skinItem.Get();
  vn::GameObject* holder = trsContent.Get();
  if (!cache || !tileTemplate || !holder) {
    vn::Log::Error("UIShopController: the shop needs its tile template, its holder and the cache");
    return;
  }
  // Ids are taken to run from 1 to the row count without gaps: 33 rows try ids 1 to 33, skip 10
  // and give 32 tiles on a first run.
  const int rows = static_cast<int>(cache->itemsShopData.size());
  for (int id = 1; id <= rows; ++id) {
    if (id == AUTO_BEAT_SKIN || cache->skinItemsUI.count(id)) continue;
    vn::GameObject* copy = vn::Instantiate(*tileTemplate->gameObject(), holder);
    SkinItemController* tile = copy->GetComponent<SkinItemController>();
    if (!tile) continue;
    // The tile gets its id before the copy is activated, so whatever activation runs finds it set
    // up.
    tile->OnCustomStart(id);
    copy->SetActive(true);
    skins.emplace_back(tile);
    // Has to be filled before the selection below, which finds tiles through this map.
    cache->skinItemsUI[id] = tile;
  }
  const int saved = vn::Preferences::Instance().GetInt(ConfigVariables::ID_SKIN_SELECTED, DEFAULT_SKIN);
  SkinItemController* selected = TileOf(IsOwned(saved) ? saved : DEFAULT_SKIN);
  // An owned skin can still lack a tile, as 10 does; the default's tile is chosen then.
  if (!selected) selected = TileOf(DEFAULT_SKIN);
  if (selected) selected->OnClickBtnSelect();
  vn::Log::Error("SpawnItemFromData DONE " + std::to_string(skins.size()));
}

// Pictures are looked up by the row's VIEW and NAME, not taken from the sprite argument. A null
// row returns at once and leaves the previous preview in place.
void UIShopController::ChangeIconShow(std::shared_ptr<vn::Sprite> /*newIcon*/, std::shared_ptr<ItemShopRow> row) {
  if (!row) return;
  MCache* cache = MCache::Instance();
  // Saved before ownership is looked at, so choosing a locked tile moves the remembered place too.
  if (vn::ui::Scrollbar* bar = scrollBar.Get())
    vn::Preferences::Instance().SetFloat(ConfigVariables::POS_SKIN_SELECTED, bar->Value());
  itemShop = row;
  if (cache) {
    SetPicture(imgIconShow, cache->imgItemsViewShop, row->VIEW);
    SetPicture(imgIconShowMove, cache->imgItemsShop, row->NAME);
    auto view = cache->imgItemsViewShop.find(row->VIEW);
    if (view != cache->imgItemsViewShop.end()) oldSprite = view->second;
  }

  // Everything optional is hidden first, so that a branch below shows just what its case needs and
  // nothing is left over from the previous row. A row that matches no branch keeps it all hidden.
  HideImageButtonAds();
  E::SetShown(txtButtonCenter, false);
  E::SetShown(txtButtonLeft, false);
  E::SetShown(txtStage, false);
  E::SetShown(imgAds, false);
  E::SetShown(imgStar, false);
  E::SetInteractable(btnWatchAds, false);
  auto status = [this](const std::string& text) {
    E::SetText(txtStage, text);
    E::SetShown(txtStage, true);
  };
  auto equipped = [this] {
    E::SetText(txtButtonCenter, "EQUIPPED");
    E::SetShown(txtButtonCenter, true);
  };

  GameController* controller = GameController::Instance();
  // Without a cache this is 0, so a priced skin shows its whole price as missing.
  const int stars = cache ? cache->userData.StarNumber() : 0;
  // The order of the tests matters: a row with several conditions set shows the first that
  // applies, from owned through rating, ads, achievement and price to daily reward.
  if (IsOwned(row->ID)) {
    equipped();
    if (controller) controller->CurrentBall_IsThis(*row);
  } else if (row->ID == RATE_GIFT_SKIN) {
    status("Rate us and receive a free gift!");
  } else if (row->ADS) {
    status("Watch Ads to Unlock !");
    E::SetText(txtButtonLeft, "FREE");
    E::SetShown(txtButtonLeft, true);
    E::SetShown(imgAds, true);
    // Image and interaction are switched separately, and both were turned off above, so both have
    // to come back here.
    ShowImageButtonAds();
    E::SetInteractable(btnWatchAds, true);
  } else if (row->ID_ARCHIEVEMENT >= 0) {
    // Zero is a valid achievement id, so a row needs a negative one to reach the price and daily
    // cases. If the config or its entry is missing, the name stays empty and the line ends after
    // the word ACHIEVEMENT.
    std::string name;
    if (AvConfigManager::S_AchivementsConfig)
      if (auto achievement = AvConfigManager::S_AchivementsConfig->GetItem(row->ID_ARCHIEVEMENT)) name = achievement->NAME;
    status("ACHIEVEMENT " + name);
  } else if (row->PIRCE > 0 && stars >= row->PIRCE) {
    // Stars are a threshold: reaching the price unlocks the skin and spends nothing.
    equipped();
    if (SkinItemController* tile = TileOf(row->ID)) tile->UnlockSkin();
    vn::Log::Error("ChangeIconShow");
    if (controller) controller->ShowPopupUnlockSkin(row);
  } else if (row->PIRCE > 0) {
    E::SetShown(imgStar, true);
    // A price of 20 with 15 stars reads "Get more 5". The branch above took the cases where the
    // difference is zero or less.
    status("Get more " + std::to_string(row->PIRCE - stars));
  } else if (row->INDEX_DAILYREWARD > 0) {
    status("DAILY REWARD " + std::to_string(row->INDEX_DAILYREWARD));
  }
}

void UIShopController::ChooseSkin() {
  GameController* controller = GameController::Instance();
  // Ownership is tested again because itemShop may hold a locked skin that is just being looked
  // at.
  if (controller && itemShop && IsOwned(itemShop->ID)) controller->CurrentBall_IsThis(*itemShop);
}

void UIShopController::Show() {
  if (vn::ui::Scrollbar* bar = scrollBar.Get()) {
    const float saved = vn::Preferences::Instance().GetFloat(ConfigVariables::POS_SKIN_SELECTED, 0);
    // The scrollbar is fetched again at each step because it may be gone by then. The callback
    // also uses this screen, so the tween is tagged with it.
    Tweens().Value(bar->Value(), saved, SCROLL_BACK_SECONDS, [this](float v) {
              if (vn::ui::Scrollbar* b = scrollBar.Get()) b->SetValue(v);
            })
        .SetEase(vn::Ease::Linear)
        .SetTag(this);
  }
  for (auto& tile : skins)
    if (SkinItemController* item = tile.Get()) item->UpdateStage();
  UIScreenBase::Show();
}

void UIShopController::OnEnable() {
  // Before the first choice itemShop is null and the default skin stands in. That one counts as
  // owned, so enabling the screen before its tiles exist selects nothing.
  const int previewed = itemShop ? itemShop->ID : DEFAULT_SKIN;
  if (IsOwned(previewed)) return;
  // A locked skin was left in the preview: show the equipped one again.
  const int equipped = vn::Preferences::Instance().GetInt(ConfigVariables::ID_SKIN_SELECTED, DEFAULT_SKIN);
  if (SkinItemController* tile = TileOf(equipped)) tile->OnClickBtnSelect();
}

void UIShopController::Hide() {
  GameController* controller = GameController::Instance();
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
  // Changing screens is left to the controller here, so Hide is not called; without a controller
  // the press just plays its sound.
  if (controller) controller->ShowUIMainMenu();
}

void UIShopController::EventBack() {
  GameController* controller = GameController::Instance();
  if (controller && controller->PopupShowing()) return;
  OnClickBtnBackToMain();
}

// Turns off the button's own Image and not its object, so the object stays active; whether it can
// be pressed is set apart, through SetInteractable.
void UIShopController::HideImageButtonAds() {
  if (vn::ui::Button* button = btnWatchAds.Get())
    if (auto* image = button->GetComponent<vn::ui::Image>()) image->SetEnabled(false);
}

void UIShopController::ShowImageButtonAds() {
  if (vn::ui::Button* button = btnWatchAds.Get())
    if (auto* image = button->GetComponent<vn::ui::Image>()) image->SetEnabled(true);
}
