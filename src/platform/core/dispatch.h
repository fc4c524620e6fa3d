#pragma once
#include <exception>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace vn {

class Object;

/// Logs "who method: text" for a fault caught at the dispatch point.
void ReportFault(const Object* who, const char* method, const char* what);
std::string DescribeObject(const Object* who);

/// The one place calls into game code go through: a throw is logged and the frame goes on.
template <class Fn>
bool Dispatch(const Object* who, const char* method, Fn&& fn) {
  try {
    std::forward<Fn>(fn)();
    return true;
  } catch (const std::exception& e) {
    ReportFault(who, method, e.what());
  } catch (...) {
    ReportFault(who, method, "unknown exception");
  }
  return false;
}

}  // namespace vn
