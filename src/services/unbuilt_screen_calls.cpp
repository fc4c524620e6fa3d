// Screen calls the services make whose bodies belong to the game controller and the shop tiles, which
// are still being written. Each is a weak definition: the real one replaces it at link time as soon as it
// exists, and until then the call is logged once and shows nothing. Delete this file once they all exist.
#include <string>

#include "flow/game_controller.h"
#include "platform/core/log.h"
#include "ui/skin_item_controller.h"

namespace {
void NotBuiltYet(bool& logged, const char* what) {
  if (logged) return;
  logged = true;
  vn::Log::Warning(std::string(what) + " is not part of this build yet; nothing is shown");
}
}  // namespace

[[gnu::weak]] void GameController::ShowPopupNotification(const std::string&, bool, std::function<void()>) {
  static bool logged = false;
  NotBuiltYet(logged, "GameController::ShowPopupNotification");
}
[[gnu::weak]] void GameController::UpdateShowStar(int) {
  static bool logged = false;
  NotBuiltYet(logged, "GameController::UpdateShowStar");
}
[[gnu::weak]] void GameController::ReShowLockLevel(int) {
  static bool logged = false;
  NotBuiltYet(logged, "GameController::ReShowLockLevel");
}
[[gnu::weak]] void GameController::ReUpdateUnlockLevel(int) {
  static bool logged = false;
  NotBuiltYet(logged, "GameController::ReUpdateUnlockLevel");
}
[[gnu::weak]] void GameController::ReUpdateLevelComplete(int) {
  static bool logged = false;
  NotBuiltYet(logged, "GameController::ReUpdateLevelComplete");
}
[[gnu::weak]] void SkinItemController::UnlockSkin() {
  static bool logged = false;
  NotBuiltYet(logged, "SkinItemController::UnlockSkin");
}
