#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/object.h"
#include "services/game_screen.h"
#include "ui/singleton_mono_awake.h"

namespace vn {
class IAnalyticsService;
}
class TrackingHelper;

/// The analytics sender. Events are texts with a flat parameter list: name, value, name, value...
/// Every event is queued and goes out strictly in the order it was sent: an event that needs the session
/// parameters waits for the session data, and every event waits for the start-up check (DoneInit) and one
/// frame more. After the check, events are logged when the service is ready and dropped when it is not.
///
/// The service is the setting "ANALYTICS_URL": file://PATH appends JSON lines to PATH (the default, in the
/// persistent folder); any other address is not served and leaves analytics unavailable.
class TrackingLog : public SingletonMonoAwake<TrackingLog> {
  VN_COMPONENT(TrackingLog, SingletonMonoAwake<TrackingLog>)

  bool analyticsReady = false;  ///< the service passed its start-up check
  bool DoneInit = false;        ///< the start-up check has finished, either way
  vn::Ref<TrackingHelper> trackingHelper;  ///< scene data; else the helper on the same object
  GameScreen CurrentGameScreen = GameScreen::loading;

  /// Sends `evt` followed by "session", "session_time", "game_screen" and "game_time".
  void SendEventWithSessionInfo(const std::string& evt, std::vector<std::string> param);
  /// The same, as a routine for callers that start it themselves.
  vn::Routine SendEventDelay(std::string evt, std::vector<std::string> param);
  /// Sends `evt` without the session parameters.
  void SendEvent(const std::string& evt, std::vector<std::string> param);

  void OnChangeGameScreen(GameScreen gamescreen) { CurrentGameScreen = gamescreen; }
  static std::string getScreenNameByEnum(GameScreen screen);
  std::string CurrentGameScreenName() const { return getScreenNameByEnum(CurrentGameScreen); }
  vn::Routine Delay(float time, std::function<void()> action);

  /// Events sent and not yet logged or dropped.
  size_t PendingEvents() const { return pending_.size(); }

  TrackingLog();
  ~TrackingLog() override;
  TrackingLog(const TrackingLog& other);

  void Start() override;
  void Update() override;

 protected:
  void OnAwake() override;

 private:
  struct PendingEvent {
    std::string evt;
    std::vector<std::string> param;
    bool withSessionInfo = false;
  };
  void Enqueue(std::string evt, std::vector<std::string> param, bool withSessionInfo);
  /// Sends or drops from the front of the queue for as long as the front may go.
  void Flush();
  TrackingHelper* Helper();

  std::deque<PendingEvent> pending_;
  uint64_t doneInitFrame_ = 0;
  std::unique_ptr<vn::IAnalyticsService> analytics_;
};
