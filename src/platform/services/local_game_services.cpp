/*
 * Keeps a sign-in and a score table on the device, answering through callbacks posted to the main
 * thread queue. Activate must come before Authenticate, and a successful sign-in sets the player
 * id under which ReportScore files its scores. The sign-in state changes inside the queued
 * closure, whereas ReportScore reads and rewrites the file during the call and queues only the
 * result. Scores are not held in memory between calls, so StoredScore parses the file each time.
 */
#include "platform/services/local_game_services.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/outside_text.h"
#include "platform/device/device.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/settings.h"

namespace vn {
namespace {
using Json = nlohmann::ordered_json;
constexpr const char* SIGN_IN_SETTING = "LOCAL_GAME_SERVICES_SIGN_IN";
}  // namespace

LocalGameServices::LocalGameServices(MainThreadQueue& queue, std::string leaderboardFile)
    : queue_(queue), leaderboardFile_(std::move(leaderboardFile)) {}

void LocalGameServices::Authenticate(AuthenticateDone done) {
  // A call out of order throws at once, while a refused sign-in is an ordinary result that goes to
  // done.
  if (!activated_) throw std::logic_error("game services: Activate must be called before Authenticate");
  // Sampled at the call and carried by the closure, so changing the setting before the queue
  // drains does not alter this attempt.
  const bool succeeds = Settings::Instance().GetBool(SIGN_IN_SETTING, true);
  // The account is the device's: its id outlives reinstalls of nothing but the persistent folder.
  std::string id = succeeds ? "local-" + Device::UniqueId() : std::string();
  std::string name = Settings::Instance().GetString("LOCAL_PLAYER_NAME", "Player");
  if (debugLog_) Log::Debug("LocalGameServices: sign-in requested");
  std::weak_ptr<int> alive = alive_;
  queue_.Post([this, alive, succeeds, id = std::move(id), name = std::move(name), done = std::move(done)] {
    // Must come before any member is touched: once alive_ is gone, the captured this points at a
    // destroyed object.
    if (alive.expired()) return;
    authenticated_ = succeeds;
    if (succeeds) {
      playerId_ = id;
      playerName_ = name;
    } else {
      // A refused attempt also signs out a player who was signed in before.
      playerId_.clear();
      playerName_.clear();
    }
    if (done) done(succeeds, succeeds ? std::string() : std::string("sign-in refused: the setting ") + SIGN_IN_SETTING + " is off");
  });
}

LocalGameServices::Boards LocalGameServices::ReadBoards() const {
  Boards boards;
  if (!AtomicFile::Exists(leaderboardFile_)) return boards;
  std::string text, error;
  if (!AtomicFile::ReadFile(leaderboardFile_, text, &error)) {
    AtomicFile::SetAside(leaderboardFile_, error);
    return boards;
  }
  if (JsonNestsDeeperThan(text)) {
    AtomicFile::SetAside(leaderboardFile_, "nested too deeply");
    return boards;
  }
  // With exceptions turned off, a syntax error yields a discarded value. That is not an object, so
  // ok starts false and the loop is skipped.
  Json doc = Json::parse(text, nullptr, false);
  bool ok = doc.is_object();
  for (auto board = doc.begin(); ok && board != doc.end(); ++board) {
    if (!board.value().is_object()) {
      ok = false;
      break;
    }
    for (auto entry = board.value().begin(); entry != board.value().end(); ++entry) {
      // Unsigned values count as integers here, but 12.0 or "12" does not, and one such entry
      // spoils the whole file.
      if (!entry.value().is_number_integer()) {
        ok = false;
        // This leaves the inner loop only; the outer one stops because its condition tests ok.
        break;
      }
      boards[board.key()][entry.key()] = entry.value().get<int64_t>();
    }
  }
  if (!ok) {
    AtomicFile::SetAside(leaderboardFile_, doc.is_discarded() ? "not valid JSON" : "not a map of boards to scores");
    // Drops the entries read before the bad one, so a file counts whole or not at all.
    boards.clear();
  }
  return boards;
}

int64_t LocalGameServices::StoredScore(const std::string& leaderboardId, const std::string& playerId) const {
  Boards boards = ReadBoards();
  auto board = boards.find(leaderboardId);
  if (board == boards.end()) return -1;
  auto entry = board->second.find(playerId);
  return entry == board->second.end() ? -1 : entry->second;
}

void LocalGameServices::ReportScore(int64_t score, const std::string& leaderboardId, ReportDone done) {
  bool ok = false;
  if (!authenticated_) {
    Log::Warning("LocalGameServices: score not reported, nobody is signed in");
  } else if (leaderboardId.empty()) {
    Log::Warning("LocalGameServices: score not reported, the leaderboard id is empty");
  } else {
    Boards boards = ReadBoards();
    // A new player starts at the lowest int64, so even a first score of -5 beats it. try_emplace
    // leaves an existing entry alone: with 700 stored, a report of 650 keeps 700 and one of 900
    // replaces it.
    auto& best = boards[leaderboardId].try_emplace(playerId_, std::numeric_limits<int64_t>::min()).first->second;
    // A leaderboard keeps each player's best; a lower report is accepted and changes nothing.
    if (score > best) best = score;
    // The file is replaced whole, so every board and player has to be written back, not just the
    // one reported.
    Json doc = Json::object();
    for (const auto& [board, entries] : boards) {
      Json scores = Json::object();
      for (const auto& [player, value] : entries) scores[player] = value;
      doc[board] = std::move(scores);
    }
    std::string error;
    // By default dump throws on invalid UTF-8, which an id could contain; the replace handler
    // writes a substitute character instead.
    ok = AtomicFile::WriteAtomic(leaderboardFile_, doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n", &error);
    if (!ok) Log::Error("LocalGameServices: score not stored: " + QuoteForLog(error, 400));
  }
  std::weak_ptr<int> alive = alive_;
  queue_.Post([alive, ok, done = std::move(done)] {
    if (!alive.expired() && done) done(ok);
  });
}

}  // namespace vn
