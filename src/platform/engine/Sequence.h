#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "platform/engine/Coroutine.h"

namespace hw {

class Component;
class Game;

// A sequence is a coroutine owned by a component (Component::StartSequence). It runs at once up
// to its first wait and is then resumed by the Game at the frame points its wait names:
//
//   co_await NextFrame{};      resumes in the next frame's sequence phase
//   co_await Seconds{0.5f};    resumes in the first sequence phase at least 0.5 s of game time
//                              later (never in the frame it started waiting)
//   co_await EndOfFrame{};     resumes at the end of this frame (after rendering)
//   co_await Other();          runs another sequence nested; the caller resumes in the same
//                              frame, at the same point, where the nested one returns
//
// A sequence ends when it returns, at StopAllSequences / StopSequence, or when its component is
// destroyed. A sequence stopped while it is running (it stops itself) ends at its next wait.
//
// Failures: an exception escaping a nested sequence is rethrown at its caller's co_await, as
// from a function call, so the caller may catch it; one escaping the top of the chain is logged
// with the owner's object path and ends the sequence, and with it the whole chain.
// Coroutine frames come from a pool, so a steady-state frame allocates nothing.
//
// Limit: a sequence must not DestroyImmediate its own component or object (use Destroy).

enum class WaitKind : uint8_t { None, NextFrame, Seconds, EndOfFrame };

// The Game's clock as the awaiters read it.
struct SequenceClock {
  int64_t frame = 0;
  double time = 0.0;
  int endOfFrameWaiters = 0;  // lets the end-of-frame pass skip a frame where nobody waits
};

// The engine's record of one started (top-level) sequence.
struct SequenceRoot {
  co::coroutine_handle<> top;   // the started coroutine
  co::coroutine_handle<> leaf;  // the innermost nested one, the one to resume
  Component* owner = nullptr;
  Game* game = nullptr;
  SequenceClock* clock = nullptr;
  double wakeTime = 0.0;
  int64_t waitFrame = 0;
  uint32_t generation = 0;
  WaitKind wait = WaitKind::None;
  std::exception_ptr failure;  // escaped the top of the chain: logged, and the sequence ends
  bool running = false;
  bool stopRequested = false;
  bool alive = false;
};

// Identifies a started sequence for StopSequence; stale handles are ignored.
struct SequenceHandle {
  SequenceRoot* root = nullptr;
  uint32_t generation = 0;
};

namespace detail {
void* SequenceAllocate(std::size_t size);
void SequenceFree(void* p, std::size_t size);
// Records the wait on the root of `h`'s chain and makes `h` the one to resume. A coroutine not
// started by the engine has no root and is never resumed.
inline void SequenceWait(SequenceRoot* root, co::coroutine_handle<> h, WaitKind kind,
                         double seconds) {
  if (!root) return;
  root->leaf = h;
  root->wait = kind;
  if (kind == WaitKind::EndOfFrame) ++root->clock->endOfFrameWaiters;
  root->waitFrame = root->clock->frame;
  root->wakeTime = root->clock->time + seconds;
}
}  // namespace detail

class Sequence {
 public:
  struct promise_type {
    SequenceRoot* root = nullptr;
    co::coroutine_handle<> continuation;  // the caller of a nested sequence

    static void* operator new(std::size_t size) { return detail::SequenceAllocate(size); }
    static void operator delete(void* p, std::size_t size) { detail::SequenceFree(p, size); }

    Sequence get_return_object() {
      return Sequence(co::coroutine_handle<promise_type>::from_promise(*this));
    }
    co::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
        promise_type& p = h.promise();
        if (p.continuation) {
          if (p.root) p.root->leaf = p.continuation;
          return p.continuation;
        }
        return co::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    // A nested sequence hands its failure to its caller's co_await; the top one to the engine.
    void unhandled_exception() {
      if (continuation || !root)
        failure = std::current_exception();
      else
        root->failure = std::current_exception();
    }
    std::exception_ptr failure;
  };
  using Handle = co::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(Handle h) : handle_(h) {}
  Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { Reset(); }

  // Hands the coroutine over to the engine (StartSequence).
  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

  // co_await on a sequence runs it nested (see above).
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P>
  co::coroutine_handle<> await_suspend(co::coroutine_handle<P> caller) noexcept {
    promise_type& p = handle_.promise();
    p.root = caller.promise().root;
    p.continuation = caller;
    if (p.root) p.root->leaf = handle_;
    return handle_;
  }
  void await_resume() const {
    if (handle_ && handle_.promise().failure) std::rethrow_exception(handle_.promise().failure);
  }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    detail::SequenceWait(h.promise().root, h, WaitKind::NextFrame, 0.0);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    detail::SequenceWait(h.promise().root, h, WaitKind::EndOfFrame, 0.0);
  }
  void await_resume() const noexcept {}
};

struct Seconds {
  float seconds = 0.0f;
  constexpr explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    detail::SequenceWait(h.promise().root, h, WaitKind::Seconds, seconds);
  }
  void await_resume() const noexcept {}
};

}  // namespace hw
