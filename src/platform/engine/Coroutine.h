#pragma once
// The one place that names the coroutine header: libc++ 13 (the browser toolchain) still ships
// coroutines under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace hw::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace hw::co
#else
#include <experimental/coroutine>
namespace hw::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace hw::co
#endif
