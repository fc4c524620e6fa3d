/*
 * Keeps handlers under increasing ids and calls them in the order they were added.
 */
#include "config/language_change_event.h"

#include <algorithm>

#include "platform/core/dispatch.h"

int LanguageChangeEvent::Add(Handler handler) {
  int id = nextId_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void LanguageChangeEvent::Remove(int id) {
  // An unknown id removes nothing.
  std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void LanguageChangeEvent::Invoke(ELanguage language) {
  // Handlers may change the list while it is being walked, so the ids are copied first and each is
  // looked up again before its call. One added during the run waits for the next Invoke.
  std::vector<int> ids;
  ids.reserve(handlers_.size());
  for (const auto& entry : handlers_) ids.push_back(entry.first);
  for (int id : ids) {
    auto it = std::find_if(handlers_.begin(), handlers_.end(), [id](const auto& entry) { return entry.first == id; });
    if (it == handlers_.end()) continue;  // removed by an earlier subscriber
    Handler handler = it->second;         // the entry may go away while it runs
    vn::Dispatch(nullptr, "OnChangeLangauge", [&] { handler(language); });
  }
}
