#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/dispatch.h"

namespace vn::ui {

/// A list of listeners a control calls (a button's click, a toggle's change). Listeners are added at run
/// time and are not copied with the control: a copy of a template starts with none.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  explicit UiEvent(const char* name = "event") : name_(name) {}
  UiEvent(const UiEvent& other) : name_(other.name_) {}
  UiEvent& operator=(const UiEvent&) = delete;

  /// Returns an id for RemoveListener. An empty function is ignored (id 0).
  int AddListener(Listener listener) {
    if (!listener) return 0;
    listeners_.emplace_back(++lastId_, std::move(listener));
    return lastId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }

  /// Calls every listener in the order added, each through the dispatch point, so one that throws is logged
  /// and the rest still run. Works on a copy of the list: listeners added or removed meanwhile take effect
  /// from the next call.
  void Invoke(const Object* owner, Args... args) const {
    if (listeners_.empty()) return;
    auto snapshot = listeners_;
    for (auto& entry : snapshot) Dispatch(owner, name_, [&] { entry.second(args...); });
  }

 private:
  const char* name_;
  std::vector<std::pair<int, Listener>> listeners_;
  int lastId_ = 0;
};

}  // namespace vn::ui
