#pragma once
#include <functional>

namespace vn {
class Behaviour;
}

/// The phone's back key as screens and popups read it: while Escape is held and `isCanBack` is set, the
/// flag drops, `resetCanBack` is scheduled 0.5 s later (a delayed call tagged with `owner`) and
/// `eventBack` runs. So a held key fires at most once per 0.5 s per component.
class BackKey {
 public:
  static constexpr float REARM_SECONDS = 0.5f;
  static void Poll(vn::Behaviour& owner, bool& isCanBack, const std::function<void()>& resetCanBack,
                   const std::function<void()>& eventBack);
};
