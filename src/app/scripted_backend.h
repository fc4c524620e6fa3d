#pragma once
#include <functional>
#include <vector>

#include "platform/backend/headless_backend.h"

namespace app {

/// The headless backend with a player's hand: pointer and wheel events queued by a test, a benchmark or a
/// tool reach the game's input at the start of the next frame, as a window's events do.
class ScriptedBackend : public vn::HeadlessBackend {
 public:
  using vn::HeadlessBackend::HeadlessBackend;

  void Queue(std::function<void(vn::Input&)> event) { queued_.push_back(std::move(event)); }
  bool PollEvents(vn::Input& input) override;

 private:
  std::vector<std::function<void(vn::Input&)>> queued_;
};

}  // namespace app
