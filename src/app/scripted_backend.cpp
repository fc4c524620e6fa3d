/*
 * Replays queued events in order before the headless poll; events queued meanwhile wait for the
 * next.
 */
#include "app/scripted_backend.h"

#include "platform/input/input.h"

namespace app {

bool ScriptedBackend::PollEvents(vn::Input& input) {
  auto events = std::move(queued_);
  queued_.clear();
  for (auto& event : events) event(input);
  return vn::HeadlessBackend::PollEvents(input);
}

}  // namespace app
