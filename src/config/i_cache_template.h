#pragma once

class MCacheData;

/// The main component of a template object the cache keeps: a level, a hint level or a beat. The cache knows
/// these types by name only, so each one files itself in the map of its kind.
class ICacheTemplate {
 public:
  enum class EKind { LEVEL, LEVEL_HINT, BEAT };
  enum class EFiled { FILED, TAKEN, NOT_THIS_KIND };  ///< TAKEN: an earlier template has the id (first wins)

  virtual EFiled FileIn(MCacheData& cache, EKind kind) = 0;

 protected:
  ~ICacheTemplate() = default;
};
