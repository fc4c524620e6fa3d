/*
 * Formats a fault caught around a call as one error line, with "(none)" for a null object.
 */
#include "platform/core/dispatch.h"

#include "platform/scene/object.h"

namespace vn {

std::string DescribeObject(const Object* who) { return who ? who->DebugName() : std::string("(none)"); }

void ReportFault(const Object* who, const char* method, const char* what) {
  Log::Error(DescribeObject(who) + " " + method + ": " + what);
}

}  // namespace vn
