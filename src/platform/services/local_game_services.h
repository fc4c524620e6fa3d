#pragma once
#include <map>
#include <memory>
#include <string>

#include "platform/services/i_game_services.h"

namespace vn {

class MainThreadQueue;

/// Game services kept on this device: the player is the device's own account (its id stays the same for as
/// long as the persistent folder does) and the leaderboards are a JSON file holding each player's best
/// score. Whether a sign-in succeeds is the setting "LOCAL_GAME_SERVICES_SIGN_IN" (default true), read at
/// each attempt. Completions are posted to `queue`, so they run on a later frame.
class LocalGameServices : public IGameServices {
 public:
  /// `leaderboardFile` is read and rewritten whole (atomically) at each report.
  LocalGameServices(MainThreadQueue& queue, std::string leaderboardFile);

  void SetDebugLog(bool on) override { debugLog_ = on; }
  void Activate() override { activated_ = true; }
  void Authenticate(AuthenticateDone done) override;
  bool IsAuthenticated() const override { return authenticated_; }
  std::string LocalUserId() const override { return authenticated_ ? playerId_ : std::string(); }
  std::string LocalUserName() const override { return authenticated_ ? playerName_ : std::string(); }
  void ReportScore(int64_t score, const std::string& leaderboardId, ReportDone done) override;

  /// The best score of `playerId` on `leaderboardId` as the file holds it, or -1.
  int64_t StoredScore(const std::string& leaderboardId, const std::string& playerId) const;

 private:
  using Boards = std::map<std::string, std::map<std::string, int64_t>>;
  /// The file's boards; a file that does not parse is set aside and counts as empty.
  Boards ReadBoards() const;

  MainThreadQueue& queue_;
  std::string leaderboardFile_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // completions check it: the service may be gone
  bool debugLog_ = false;
  bool activated_ = false;
  bool authenticated_ = false;
  std::string playerId_;
  std::string playerName_;
};

}  // namespace vn
