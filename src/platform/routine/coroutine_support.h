#pragma once
// The one place that names the standard coroutine header, so a toolchain that ships it elsewhere
// (an older library for a browser build) can be slotted in here.
#if __has_include(<coroutine>)
#include <coroutine>
namespace vn::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace vn::co
#else
#include <experimental/coroutine>
namespace vn::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace vn::co
#endif
