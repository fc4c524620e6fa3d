#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "config/e_language.h"

/// Subscribers to a language change, called in subscription order. A subscriber may unsubscribe
/// (itself or another) while the event runs; one removed before its turn is not called.
class LanguageChangeEvent {
 public:
  using Handler = std::function<void(ELanguage)>;

  /// Returns an id for Remove.
  int Add(Handler handler);
  void Remove(int id);
  void Invoke(ELanguage language);
  bool IsEmpty() const { return handlers_.empty(); }
  size_t Count() const { return handlers_.size(); }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};
