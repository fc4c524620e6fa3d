/*
 * Queues analytics events and hands them to the service in the order they were sent. OnAwake picks
 * the service from the settings, Start runs its availability check, and half a second after the
 * answer DoneInit opens the queue. Flush runs on every send and every frame; it stops at the first
 * event that may not go yet, so later ones wait behind it. Events that need session data get it
 * from the TrackingHelper once that reports itself ready.
 */
#include "services/tracking_log.h"

#include <utility>

#include "platform/core/log.h"
#include "platform/core/outside_text.h"
#include "platform/device/device.h"
#include "platform/scene/field_table.h"
#include "platform/services/local_analytics.h"
#include "platform/storage/persistent_data.h"
#include "platform/storage/settings.h"
#include "platform/time/frame_loop.h"
#include "services/tracking_helper.h"

namespace {
constexpr const char* FILE_SCHEME = "file://";
}

void TrackingLog::Reflect(vn::FieldTable<TrackingLog>& f) { f.Field("trackingHelper", &TrackingLog::trackingHelper); }
VN_DEFINE_COMPONENT(TrackingLog)

TrackingLog::TrackingLog() = default;
// Defined here because the header only forward-declares the service, and destroying the unique_ptr
// needs the complete type.
TrackingLog::~TrackingLog() = default;
// A copy (a scene template instantiated) starts with its own service and an empty queue.
TrackingLog::TrackingLog(const TrackingLog& other)
    : SingletonMonoAwake<TrackingLog>(other), trackingHelper(other.trackingHelper),
      CurrentGameScreen(other.CurrentGameScreen) {}

// The switch has no default, so compilers can warn about a screen that was added but not named.
// The return after it covers a value outside the enum.
std::string TrackingLog::getScreenNameByEnum(GameScreen screen) {
  switch (screen) {
    case GameScreen::loading: return "loading";
    case GameScreen::main_menu: return "main_menu";
    case GameScreen::action_phase: return "action_phase";
    case GameScreen::achievement: return "achievement";
    case GameScreen::credits: return "credits";
    case GameScreen::gift: return "gift";
    case GameScreen::language: return "language";
    case GameScreen::leaderboard: return "leaderboard";
    case GameScreen::revive: return "revive";
    case GameScreen::pause: return "pause";
    case GameScreen::result: return "result";
    case GameScreen::settings: return "settings";
    case GameScreen::skin: return "skin";
    case GameScreen::none: return "none";
  }
  return "none";
}

void TrackingLog::OnAwake() {
  if (!trackingHelper) trackingHelper = gameObject()->GetComponent<TrackingHelper>();
  const std::string url =
      vn::Settings::Instance().GetString("ANALYTICS_URL", std::string(FILE_SCHEME) + vn::PersistentData::Path() + "/AnalyticsEvents.jsonl");
  vn::FrameLoop* loop = Loop();
  if (!loop) {
    vn::Log::Error("TrackingLog: no frame loop to deliver the analytics check on; analytics stay off");
  } else if (url.rfind(FILE_SCHEME, 0) == 0) {
    analytics_ = std::make_unique<vn::LocalAnalytics>(loop->mainThread(), url.substr(std::char_traits<char>::length(FILE_SCHEME)));
  } else {
    vn::Log::Error("TrackingLog: ANALYTICS_URL " + vn::QuoteForLog(url) +
                   " is not served by this build (only file:// is); analytics stay off");
  }
}

vn::Routine TrackingLog::Delay(float time, std::function<void()> action) {
  co_await vn::WaitForSeconds(time);
  if (action) action();
}

// Both outcomes end in DoneInit, because Flush holds every event until then; without it a failed
// check would let the queue grow for the whole run. The callbacks hold a Ref, since the component
// may be gone when they arrive. The user id is set before DoneInit, and so before the first event
// is logged.
void TrackingLog::Start() {
  vn::Ref<TrackingLog> self(this);
  auto checked = [self](bool available) {
    TrackingLog* log = self.Get();
    if (!log) return;
    log->analyticsReady = available;
    if (available && log->analytics_) log->analytics_->SetUserId(vn::Device::UniqueId());
    log->StartCoroutine(log->Delay(0.5f, [self] {
      if (TrackingLog* l = self.Get()) {
        l->DoneInit = true;
        l->doneInitFrame_ = l->Time().frameCount;
      }
    }));
  };
  if (analytics_) analytics_->CheckDependencies(checked);
  else checked(false);
}

void TrackingLog::Update() { Flush(); }

TrackingHelper* TrackingLog::Helper() { return trackingHelper.Get(); }

void TrackingLog::SendEventWithSessionInfo(const std::string& evt, std::vector<std::string> param) {
  Enqueue(evt, std::move(param), true);
}

// The arguments are taken by value because a coroutine can outlive the caller's strings. The
// co_return is what makes this function a coroutine.
vn::Routine TrackingLog::SendEventDelay(std::string evt, std::vector<std::string> param) {
  Enqueue(std::move(evt), std::move(param), true);
  co_return;
}

void TrackingLog::SendEvent(const std::string& evt, std::vector<std::string> param) {
  Enqueue(evt, std::move(param), false);
}

// Flushing at once sends the event within this call when nothing holds it back; otherwise Update
// tries again each frame.
void TrackingLog::Enqueue(std::string evt, std::vector<std::string> param, bool withSessionInfo) {
  pending_.push_back({std::move(evt), std::move(param), withSessionInfo});
  Flush();
}

void TrackingLog::Flush() {
  while (!pending_.empty()) {
    PendingEvent& front = pending_.front();
    if (front.withSessionInfo) {
      TrackingHelper* helper = Helper();
      if (!helper || !helper->DoneInit()) return;
      // Values are read when the event is filled in, not when it was sent, so an event that waited
      // carries the later session time and screen.
      front.param.insert(front.param.end(), {"session", std::to_string(helper->sessionCount), "session_time",
                                             std::to_string(helper->session_time()), "game_screen",
                                             CurrentGameScreenName(), "game_time", helper->game_time});
      // The event may still wait below for DoneInit; clearing the flag keeps the next flush from
      // appending the session values again.
      front.withSessionInfo = false;
    }
    // If DoneInit was set in frame 40, the first event leaves in frame 41.
    if (!DoneInit || Time().frameCount <= doneInitFrame_) return;
    if (analyticsReady && analytics_) {
      vn::IAnalyticsService::Parameters params;
      // Pairs only: an odd trailing entry has no value and is left out.
      for (size_t i = 1; i < front.param.size(); i += 2) params.emplace_back(front.param[i - 1], front.param[i]);
      analytics_->LogEvent(front.evt, params);
    } else {
      vn::Log::Debug("TrackingLog: analytics unavailable, event " + front.evt + " dropped");
    }
    // Popped last, because front refers to the element inside the queue.
    pending_.pop_front();
  }
}
