/*
 * Signs the player in to the game services and posts scores under that sign-in. Activate sets
 * mAuthenticating while an attempt runs and isAuthenticated once it succeeds, and PostLeaderboard
 * sends nothing before then. Results arrive through callbacks that look the manager up again,
 * since it may have gone by that time.
 */
#include "services/google_play_game_manager.h"

#include <exception>
#include <utility>

#include "flow/game_controller.h"
#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/scene/field_table.h"
#include "platform/services/local_game_services.h"
#include "platform/storage/persistent_data.h"
#include "platform/storage/settings.h"
#include "platform/time/frame_loop.h"

void GooglePlayGameManager::Reflect(vn::FieldTable<GooglePlayGameManager>&) {}
VN_DEFINE_COMPONENT(GooglePlayGameManager)

GooglePlayGameManager::GooglePlayGameManager() = default;
GooglePlayGameManager::~GooglePlayGameManager() = default;
GooglePlayGameManager::GooglePlayGameManager(const GooglePlayGameManager& other)
    : SingletonMonoAwake<GooglePlayGameManager>(other) {}

void GooglePlayGameManager::OnAwake() {
  vn::FrameLoop* loop = Loop();
  if (!loop) {
    vn::Log::Error("GooglePlayGameManager: no frame loop to deliver sign-in results on; sign-ins will fail");
    return;
  }
  services_ = std::make_unique<vn::LocalGameServices>(loop->mainThread(), vn::PersistentData::Path() + "/LocalLeaderboard.json");
}

void GooglePlayGameManager::Activate(std::function<void(bool)> callback) {
  vn::Log::Info("Authenticate - Activate");
  if (isAuthenticated || mAuthenticating) {
    vn::Log::Info(" Authenticate - Ignoring repeated call to Authenticate().");
    if (GameController* game = GameController::Instance()) {
      game->ShowPopupNotification(isAuthenticated ? "Login Success!" : "Logging in...", false, [callback] {
        if (callback) callback(true);
      });
    }
    DoneInit = true;
    return;
  }
  mAuthenticating = true;
  vn::Ref<GooglePlayGameManager> self(this);
  // Shared by a refused sign-in and one that could not start. mAuthenticating is cleared before
  // the callback, so the callback may call Activate again at once. The manager is looked up a
  // second time because the callback may have destroyed it.
  auto failed = [self, callback](const std::string& line) {
    vn::Log::Warning(line);
    if (GooglePlayGameManager* manager = self.Get()) {
      manager->mAuthenticating = false;
      manager->userID.clear();
    }
    if (callback) callback(false);
    if (GooglePlayGameManager* manager = self.Get()) manager->DoneInit = true;
  };
  try {
    // services_ is null when OnAwake found no frame loop; throwing sends that case through the
    // same catch as a failing service.
    if (!services_) throw std::runtime_error("no game services");
    services_->SetDebugLog(true);
    services_->Activate();
    services_->Authenticate([self, callback, failed](bool success, const std::string& error) {
      GooglePlayGameManager* manager = self.Get();
      if (!manager) return;
      if (!success) {
        failed("Authenticate - false : " + vn::QuoteForLog(error));
        return;
      }
      // The state is complete before the callback runs, so a caller can post a score from inside
      // it.
      manager->mAuthenticating = false;
      manager->userID = manager->services_->LocalUserId();
      manager->isAuthenticated = true;
      if (callback) callback(true);
      // Looked up again, as the callback may have destroyed the manager.
      if ((manager = self.Get())) {
        manager->AuthenticatFirst = true;
        manager->DoneInit = true;
      }
    });
  } catch (const std::exception& e) {
    // A sign-in that cannot start ends like a failed one, and its caller still hears of it on a later frame.
    std::string line = std::string("Authenticate - false catch ") + vn::QuoteForLog(e.what());
    if (vn::FrameLoop* loop = Loop()) loop->mainThread().Post([failed, line] { failed(line); });
    else failed(line);
  }
}

void GooglePlayGameManager::PostLeaderboard(int score) {
  vn::Log::Info(std::string("Leaderboard Call : ") + (isAuthenticated ? "True" : "False"));
  // A score that comes before sign-in is dropped, not queued for later.
  if (!isAuthenticated || !services_) return;
  services_->ReportScore(score, vn::Settings::Instance().GetString("LEADERBOARD_ID"), [](bool success) {
    vn::Log::Info(std::string("Leaderboard post : ") + (success ? "True" : "False"));
  });
}
