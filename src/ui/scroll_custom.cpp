/*
 * Moves control of a vertical drag between the outer page and the level list by switching the
 * list's routeToParent. Both views report through their change events: the page's handler gives
 * control to the list at maxY, and the list's handler gives it back above the top. The go-to-main
 * button and the top background change along with each hand-over.
 */
#include "ui/scroll_custom.h"

#include "flow/game_controller.h"
#include "platform/scene/field_table.h"
#include "ui/scroll_rect_ex.h"
#include "ui/ui_elements.h"
#include "ui/ui_main_menu_controller.h"

using E = UIElements;

void ScrollCustom::Reflect(vn::FieldTable<ScrollCustom>& f) {
  f.Field("scrollExMain", &ScrollCustom::scrollExMain)
      .Field("scrollExLevel", &ScrollCustom::scrollExLevel)
      .Field("trsContentMain", &ScrollCustom::trsContentMain)
      .Field("maxY", &ScrollCustom::maxY)
      .Field("topBG", &ScrollCustom::topBG);
}
VN_DEFINE_COMPONENT(ScrollCustom)

namespace {
// A missing controller or menu counts as the button not being shown.
bool ShowMainShown() {
  GameController* game = GameController::Instance();
  UIMainMenuController* menu = game ? game->uIMainMenu.Get() : nullptr;
  return menu && menu->CheckShowBtnGotoMain();
}
}  // namespace

void ScrollCustom::Awake() {
  if (ScrollRectEx* level = scrollExLevel.Get()) {
    // Drags the list routes away are delivered to this object's handlers.
    if (vn::ui::ScrollRect* main = scrollExMain.Get()) level->parent = main->gameObject();
    levelListener_ = level->onValueChanged.AddListener([this](vn::Vec2 v) { OnLevelMoved(v.y); });
  }
  if (vn::ui::ScrollRect* main = scrollExMain.Get())
    mainListener_ = main->onValueChanged.AddListener([this](vn::Vec2) { OnMainMoved(); });
}

void ScrollCustom::OnDestroy() {
  // The listeners capture a bare this, so they must be gone before this object is, as the scroll
  // views may outlive it.
  if (ScrollRectEx* level = scrollExLevel.Get()) level->onValueChanged.RemoveListener(levelListener_);
  if (vn::ui::ScrollRect* main = scrollExMain.Get()) main->onValueChanged.RemoveListener(mainListener_);
}

void ScrollCustom::OnMainMoved() {
  vn::ui::RectTransform* content = trsContentMain.Get();
  if (!content || content->AnchoredPosition().y < maxY) return;
  ScrollRectEx* level = scrollExLevel.Get();
  // Later drags start on the list directly; the one under way is moved over by
  // BeginDragWithCachedEvent at the end.
  if (level) level->routeToParent = false;
  if (GameController* game = GameController::Instance()) game->ShowBtnGotoMain();
  E::SetShown(topBG, false);
  vn::Vec2 at = content->AnchoredPosition();
  at.y = maxY;
  content->SetAnchoredPosition(at);
  // Ends leftover inertia, which would otherwise push the page on past maxY.
  if (vn::ui::ScrollRect* main = scrollExMain.Get()) main->StopMovement();
  // The finger still moving passes on to the level area.
  if (level) level->BeginDragWithCachedEvent();
}

void ScrollCustom::OnLevelMoved(float v) {
  ScrollRectEx* level = scrollExLevel.Get();
  vn::ui::RectTransform* content = trsContentMain.Get();
  if (level && content) {
    // The vertical position is 1 at the top and falls as the list scrolls down, so a drop from 0.8
    // to 0.7 means moving further down the list.
    if (v < lastValue) {
      if (content->AnchoredPosition().y >= maxY) {
        level->routeToParent = false;
        vn::Vec2 at = content->AnchoredPosition();
        at.y = maxY;
        content->SetAnchoredPosition(at);
      } else if (!ShowMainShown()) {
        // The page has not reached maxY and the button is hidden, so the page has to finish its
        // own travel first.
        level->routeToParent = true;
      }
    } else if (v > 1) {
      // Only an overscroll gets above 1: going from 1 to 1.05 lands here, while springing back
      // from 1.05 to 1.02 takes the downward branch.
      level->routeToParent = true;
      if (GameController* game = GameController::Instance()) game->HideBtnGotoMain();
      E::SetShown(topBG, true);
    }
  }
  // Kept even when a reference is missing, so the next direction test compares with the latest
  // position.
  lastValue = v;
}
