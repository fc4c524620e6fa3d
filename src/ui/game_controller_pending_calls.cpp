// Weak stand-ins for the game controller's calls the screens make that its own file does not define yet.
// The controller's real definitions replace them at link time; until then each says so once in the log.
// Remove this file once the controller defines every one of them.
#include <string>

#include "flow/game_controller.h"
#include "platform/core/log.h"

namespace {
void NotYet(const char* method) { vn::Log::Error(std::string("GameController::") + method + " is not implemented yet"); }
}  // namespace

#define VN_PENDING __attribute__((weak))

VN_PENDING void GameController::GotoBattleGame() { NotYet("GotoBattleGame"); }
VN_PENDING void GameController::ShowUIMainMenu() { NotYet("ShowUIMainMenu"); }
VN_PENDING void GameController::ShowUIShop() { NotYet("ShowUIShop"); }
VN_PENDING void GameController::ShowUISetting() { NotYet("ShowUISetting"); }
VN_PENDING void GameController::ShowUIAchievement() { NotYet("ShowUIAchievement"); }
VN_PENDING void GameController::ShowUILanguage() { NotYet("ShowUILanguage"); }
VN_PENDING void GameController::ShowUICredit() { NotYet("ShowUICredit"); }
VN_PENDING void GameController::ShowPopupSupport() { NotYet("ShowPopupSupport"); }
VN_PENDING void GameController::ShowPopupLockLevel() { NotYet("ShowPopupLockLevel"); }
VN_PENDING void GameController::ShowPopupUnlockSkin(std::shared_ptr<ItemShopRow>) { NotYet("ShowPopupUnlockSkin"); }
VN_PENDING int GameController::SetOldLevel() {
  NotYet("SetOldLevel");
  return currentLevel;
}
VN_PENDING int GameController::CurrentWorld() const {
  NotYet("CurrentWorld");
  return 0;
}
VN_PENDING void GameController::SetCurrentWorld(int) { NotYet("SetCurrentWorld"); }
VN_PENDING void GameController::ClearA_1() { NotYet("ClearA_1"); }
VN_PENDING bool GameController::CheckNextLevelLive() const {
  NotYet("CheckNextLevelLive");
  return false;
}
VN_PENDING bool GameController::CheckNextLevelIsUnlock() const {
  NotYet("CheckNextLevelIsUnlock");
  return false;
}
VN_PENDING bool GameController::UIBattleActive() const {
  NotYet("UIBattleActive");
  return false;
}
VN_PENDING int GameController::GetIndexWorld(int idLevel) { return (idLevel - 1) / 10; }
