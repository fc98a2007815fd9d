#pragma once
// The coroutine types the engine's routines use, as pz::co. The browser toolchain's C++
// library still has them only under <experimental/coroutine>; the language feature is the same.
#if __has_include(<coroutine>)
#include <coroutine>
namespace pz::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace pz::co
#else
#include <experimental/coroutine>
namespace pz::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace pz::co
#endif
