/*
 * Shows one level button according to the player's unlocked and completed lists, and starts the
 * level when tapped. UpdateLevel picks the state and calls the Show methods; a tap checks the list
 * again before it moves the shared outline and enters the battle. The player data belongs to the
 * cache, so without a cache the state cannot be decided and a tap is answered with the locked
 * popup.
 */
#include "ui/level_item.h"

#include <algorithm>
#include <string>

#include "config/config_variables.h"
#include "config/m_cache.h"
#include "flow/game_controller.h"
#include "platform/render/render_field_traits.h"
#include "platform/scene/field_table.h"
#include "ui/screen_aspect.h"
#include "ui/ui_elements.h"
#include "ui/ui_sound.h"

using E = UIElements;

namespace {
// Outline of the item selected last, shared by all items so that Selected can hide it.
vn::Ref<vn::GameObject> gOldOutline;

bool Holds(const std::vector<int32_t>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// Null while there is no cache; callers must check. The data stays owned by the cache.
const UserData* Player() {
  MCache* cache = MCache::Instance();
  return cache ? &cache->userData : nullptr;
}
}  // namespace

void LevelItem::Reflect(vn::FieldTable<LevelItem>& f) {
  f.Field("btnPlay", &LevelItem::btnPlay)
      .Field("txtNumberLevel", &LevelItem::txtNumberLevel)
      .Field("imgBG", &LevelItem::imgBG)
      .Field("imgBGLock", &LevelItem::imgBGLock)
      .Field("imgBGUnLock", &LevelItem::imgBGUnLock)
      .Field("imgBGOuline", &LevelItem::imgBGOuline)
      .Field("imgIConLevel", &LevelItem::imgIConLevel)
      .Field("imgLock", &LevelItem::imgLock)
      .Field("imgStar", &LevelItem::imgStar)
      .Field("imgAds", &LevelItem::imgAds)
      .Field("txtSpecical", &LevelItem::txtSpecical)
      .Field("idLevel", &LevelItem::idLevel);
}
VN_DEFINE_COMPONENT(LevelItem)

vn::GameObject* LevelItem::ImgOldBGOuline() { return gOldOutline.Get(); }

void LevelItem::Awake() {
  // Tablet-like screens: the wider cards keep the icon's proportions.
  if (ScreenAspect::Current() > ConfigVariables::ASPECT_IPAD)
    if (vn::ui::Image* icon = imgIConLevel.Get()) icon->gameObject()->transform.SetLocalScale({0.85f, 1, 1});
}

void LevelItem::Start() {
  E::SetShown(imgBGOuline, false);
  E::Bind(btnPlay, [this] { OnClickBtnPlay(); });
}

// The icon is set and shown before the state is chosen, because ShowLevelLock hides it again.
// Without player data the method stops early and eStage stays UPDATE.
void LevelItem::UpdateLevel() {
  eStage = EStageLevelItem::UPDATE;
  E::SetText(txtNumberLevel, std::to_string(idLevel));
  MCache* cache = MCache::Instance();
  if (cache) {
    auto icon = cache->imgIconLevels.find(idLevel);
    if (icon != cache->imgIconLevels.end() && imgIConLevel) {
      imgIConLevel->sprite = icon->second;
      imgIConLevel->SetNativeSize();
      E::SetShown(imgIConLevel, true);
    }
  }
  const UserData* player = Player();
  if (!player) return;
  if (!Holds(player->IdLevelsUnlocked(), idLevel) && !Holds(player->LevelsUnlockSpecialId(), idLevel)) {
    ShowLevelLock();
    return;
  }
  ShowLevelUnLock();
  // Completion builds on the unlocked look, so ShowLevelUnLock has to run first.
  if (Holds(player->IdLevelsComplete(), idLevel) || Holds(player->LevelsCompleteSpecialId(), idLevel))
    ShowLevelComplete();
}

void LevelItem::ShowLevelLock() {
  eStage = EStageLevelItem::LOCK;
  // Behind its siblings, so the lock background covers it.
  if (vn::ui::Image* icon = imgIConLevel.Get()) icon->gameObject()->SetAsFirstSibling();
  if (vn::ui::Image* bg = imgBG.Get()) bg->sprite = imgBGLock;
  E::SetShown(imgAds, false);
  E::SetShown(txtSpecical, false);
  E::SetShown(imgStar, false);
  E::SetShown(imgLock, true);
  E::SetShown(imgIConLevel, false);
}

void LevelItem::ShowLevelUnLock() {
  eStage = EStageLevelItem::UNLOCK;
  // Undoes the reordering done by ShowLevelLock, so the icon is drawn over the background again.
  if (vn::ui::Image* icon = imgIConLevel.Get()) icon->gameObject()->SetAsLastSibling();
  if (vn::ui::Image* bg = imgBG.Get()) bg->sprite = imgBGUnLock;
  E::SetShown(imgAds, false);
  E::SetShown(txtSpecical, false);
  const UserData* player = Player();
  E::SetShown(imgStar, player && Holds(player->IdLevelsComplete(), idLevel));
  E::SetShown(imgLock, false);
  E::SetShown(imgIConLevel, true);
}

// Only ever turns the star on. A level found solely in the two special lists becomes COMPLETE with
// its star hidden.
void LevelItem::ShowLevelComplete() {
  eStage = EStageLevelItem::COMPLETE;
  const UserData* player = Player();
  if (player && Holds(player->IdLevelsUnlocked(), idLevel)) E::SetShown(imgStar, true);
}

void LevelItem::Selected() {
  // The old outline is hidden before the new one is shown, so selecting the same item again leaves
  // its outline visible.
  if (vn::GameObject* old = gOldOutline.Get()) old->SetActive(false);
  E::SetShown(imgBGOuline, true);
  gOldOutline = imgBGOuline;
}

void LevelItem::OnClickBtnPlay() {
  UISound::Play(EIDSoundEffect::Select_Level);
  GameController* controller = GameController::Instance();
  if (!controller) return;
  const UserData* player = Player();
  if (!player || !Holds(player->IdLevelsUnlocked(), idLevel)) {
    controller->ShowPopupLockLevel();
    return;
  }
  Selected();
  // GotoBattleGame takes no level argument, so the current level id is set first.
  controller->SetCurrentIDLevel(idLevel);
  controller->GotoBattleGame();
}
