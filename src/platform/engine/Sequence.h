#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

#include "platform/engine/Coroutine.h"
#include "platform/engine/Ref.h"

namespace hw {

class Component;
class Game;

// A sequence is a coroutine owned by a component (Component::StartSequence). It runs at once up
// to its first wait and is then resumed by the Game at the frame points its wait names:
//
//   co_await NextFrame{};      resumes in the next frame's sequence phase
//   co_await Seconds{0.5f};    resumes in the first sequence phase at least 0.5 s of game time
//                              later (never in the frame it started waiting); a wait of no
//                              time, below 0 or not a number resumes in the next frame
//   co_await EndOfFrame{};     resumes at the end of this frame (after rendering)
//   co_await Other();          runs another sequence nested; the caller resumes in the same
//                              frame, at the same point, where the nested one returns
//
// A sequence ends when it returns, at StopAllSequences / StopSequence, or when its component is
// destroyed. A sequence stopped while it is running (it stops itself) ends at its next wait.
// Coroutine frames come from a pool, so a steady-state frame allocates nothing.
//
// The component a sequence runs on is the object of a member-function sequence (`this` of
// `other->Walk()`), or else the component that started it. When the component of a nested
// sequence is destroyed, the nested sequence ends (with any it runs nested in turn) and its
// caller resumes as if it had returned, at the next sequence phase (frame step 7); when the top
// of a chain runs on a destroyed component, the whole chain ends. StopAllSequences ends only
// the sequences a component started, not those it runs nested for others.
//
// A sequence made and kept for later (`Sequence s = other->Walk();`) ends with its component
// too: if that component is destroyed before the sequence is started or awaited, starting it
// does nothing and awaiting it returns at once.
//
// A sequence may destroy its own component or object, also with DestroyImmediate: the step
// finishes (the component stays readable until the end of the frame) and the sequence ends at
// its next wait. The code after the destroy must not expect the component to be live.
//
// Failures: an exception escaping a nested sequence is rethrown at its caller's co_await, as
// from a function call, so the caller may catch it; one escaping the top of the chain is logged
// with the owner's object path and ends the sequence, and with it the whole chain.
//
// Watchdog (builds without NDEBUG): a chain that runs kSequenceRunawayBound nested sequences
// without a wait (a loop whose nested sequence returns at once) is taken for a loop without
// end: it is logged with the owner's object path and ended, instead of hanging the frame.

enum class WaitKind : uint8_t {
  None,
  NextFrame,
  Seconds,
  EndOfFrame,
  Resume  // a nested sequence ended with its component: the caller goes on at the next phase
};

constexpr uint32_t kSequenceRunawayBound = 100000;

// The Game's clock as the awaiters read it.
struct SequenceClock {
  int64_t frame = 0;
  double time = 0.0;
  int endOfFrameWaiters = 0;  // lets the end-of-frame pass skip a frame where nobody waits
};

// The engine's record of one started (top-level) sequence. One cache line: the resume pass
// reads one for every sequence of the frame.
struct SequenceRoot {
  co::coroutine_handle<> top;   // the started coroutine
  co::coroutine_handle<> leaf;  // the innermost nested one, the one to resume
  Component* owner = nullptr;
  SequenceClock* clock = nullptr;
  double wakeTime = 0.0;
  int64_t waitFrame = 0;
  uint32_t generation = 0;
  uint32_t nestedRuns = 0;  // nested sequences run since the last wait (the watchdog's count)
  WaitKind wait = WaitKind::None;
  bool running = false;
  bool stopRequested = false;
  bool unwindPending = false;  // a component of the chain was destroyed while it ran
  bool runaway = false;        // stopped by the watchdog
  bool attention = false;      // one of the above, or a failure of the top: the run's end looks
  bool alive = false;
};
static_assert(sizeof(SequenceRoot) <= 64);

// Identifies a started sequence for StopSequence; stale handles are ignored.
struct SequenceHandle {
  SequenceRoot* root = nullptr;
  uint32_t generation = 0;
};

namespace detail {
void* SequenceAllocate(std::size_t size);
void SequenceFree(void* p, std::size_t size);
// A frame of `root`'s chain runs on `guest`, which is not the root's owner: `guest` keeps a note
// so that its destroy can end that frame.
void SequenceVisit(Component& guest, SequenceRoot* root);
void SequenceLeave(Component& guest, SequenceRoot* root);
// Records the wait on the root of `h`'s chain and makes `h` the one to resume. A coroutine not
// started by the engine has no root and is never resumed.
inline void SequenceWait(SequenceRoot* root, co::coroutine_handle<> h, WaitKind kind,
                         double seconds) {
  if (!root) return;
  root->leaf = h;
  root->wait = kind;
#ifndef NDEBUG
  root->nestedRuns = 0;
#endif
  if (kind == WaitKind::EndOfFrame) ++root->clock->endOfFrameWaiters;
  root->waitFrame = root->clock->frame;
  root->wakeTime = root->clock->time + (seconds == seconds ? seconds : 0.0);  // NaN waits 0 s
}
}  // namespace detail

class Sequence {
 public:
  struct promise_type {
    SequenceRoot* root = nullptr;
    co::coroutine_handle<promise_type> continuation;  // the caller of a nested sequence
    Sequence* awaiter = nullptr;  // the caller's Sequence that owns this nested frame
    Component* owner = nullptr;   // the component it runs on, when it is a member's sequence
    Ref<Component> ownerLife;     // reads null once `owner` is destroyed (its memory may be gone)
    bool visiting = false;        // noted on `owner` (SequenceVisit)
    bool inlineRun = false;       // being run from its caller's co_await, up to a wait or its end
    std::exception_ptr failure;   // a nested one's for its caller's co_await; the top's is logged

    promise_type() = default;
    // The object of a member-function sequence (or the first parameter of a free one).
    template <class Self, class... Args>
    requires std::is_base_of_v<Component, std::remove_cvref_t<Self>>
    explicit promise_type(Self& self, Args&...)
        : owner(const_cast<std::remove_cvref_t<Self>*>(&self)), ownerLife(owner) {}
    ~promise_type() {
      if (visiting && ownerLife) detail::SequenceLeave(*owner, root);
    }
    // A member's sequence whose component was destroyed before it ran: it must never run.
    bool OwnerGone() const { return owner && !ownerLife; }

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
        if (p.inlineRun) return co::noop_coroutine();  // back to the caller's co_await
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
      failure = std::current_exception();
      if (!continuation && root) root->attention = true;
    }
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

  // Hands the coroutine over to the engine (StartSequence, or the end of a nested run).
  Handle Release() { return std::exchange(handle_, {}); }

  // co_await on a sequence runs it nested (see above); only a sequence may await one. The
  // nested one runs from here up to its first wait; one that returns before any wait lets the
  // caller go on without a suspension, so a loop of such runs needs no stack. A sequence held
  // since its component was destroyed has ended with it: the caller goes on at once.
  bool await_ready() const noexcept {
    return !handle_ || handle_.done() || handle_.promise().OwnerGone();
  }
  bool await_suspend(Handle caller) {
    promise_type& p = handle_.promise();
    p.root = caller.promise().root;
    p.continuation = caller;
    p.awaiter = this;
    if (!p.root) return true;  // not started by the engine: never resumed
#ifndef NDEBUG
    if (++p.root->nestedRuns > kSequenceRunawayBound) {
      p.root->runaway = p.root->attention = true;  // logged and ended once control is back
      return true;
    }
#endif
    if (p.owner && p.owner != p.root->owner) {
      p.visiting = true;
      detail::SequenceVisit(*p.owner, p.root);
    }
    p.root->leaf = handle_;
    p.inlineRun = true;
    handle_.resume();
    p.inlineRun = false;
    if (!handle_.done()) return true;  // waiting: the engine resumes the chain from its leaf
    p.root->leaf = caller;
    return false;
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
