/*
 * Ties a component to its object and its scene's game, and hands out the tokens behind object
 * lifetimes. A started sequence is wrapped in a root taken from the game, listed on the component
 * and then run; stopping it goes back through the game, and ForgetSequence takes the root off the
 * list. Sequences and delayed calls asked of a destroyed component are dropped.
 */
#include "platform/engine/Component.h"

#include <algorithm>
#include <new>

#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace hw {

Component::~Component() {
  // Normally the scene has already stopped them (Game::Forget); this covers a component that
  // dies with its object outside the scene's teardown.
  if (!sequences_.empty() && gameObject_) StopAllSequences();
}

void Component::Reflect(Fields&) {}

Lifetime& LifetimeOf(Component& c) {
  return c.Life();
}
Lifetime& LifetimeOf(GameObject& o) {
  return o.Life();
}
// A transform has no lifetime of its own: a reference to it follows its game object.
Lifetime& LifetimeOf(Transform& t) {
  return t.gameObject().Life();
}
namespace detail {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer can only catch a use after release if each token is its own heap allocation;
// recycled slots would hide it.
#define HW_TOKENS_FROM_THE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HW_TOKENS_FROM_THE_HEAP 1
#endif
#endif

#ifdef HW_TOKENS_FROM_THE_HEAP
LifeToken* NewLifeToken() {
  return new LifeToken;
}
void FreeLifeToken(LifeToken* t) {
  delete t;
}
#else
namespace {
// Blocks of tokens, never returned: a token may be released after every Game has gone.
union FreeToken {
  LifeToken token;
  FreeToken* next;
};
FreeToken* freeTokens = nullptr;
}  // namespace

LifeToken* NewLifeToken() {
  if (!freeTokens) {
    constexpr size_t kBlock = 256;
    FreeToken* block = static_cast<FreeToken*>(::operator new(sizeof(FreeToken) * kBlock));
    // Slot 0 links to slot 1 and so on, up to slot 255, whose null ends the list.
    for (size_t i = 0; i < kBlock; ++i) block[i].next = i + 1 < kBlock ? &block[i + 1] : nullptr;
    freeTokens = block;
  }
  FreeToken* slot = freeTokens;
  // Read the link before building the token, since both share the slot's bytes.
  freeTokens = slot->next;
  return new (&slot->token) LifeToken;
}
void FreeLifeToken(LifeToken* t) {
  t->~LifeToken();
  FreeToken* slot = reinterpret_cast<FreeToken*>(t);
  slot->next = freeTokens;
  freeTokens = slot;
}
#endif

void ThrowNullReference(const char* typeName) {
  throw NullReference(std::string("a reference to a destroyed or missing ") + typeName);
}
}  // namespace detail

Transform& Component::transform() const {
  return gameObject_->transform();
}
Scene& Component::scene() const {
  return gameObject_->GetScene();
}
void Component::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // The flag is already stored, so a change made while the object is inactive is kept without
  // running a hook now.
  if (!gameObject_ || !gameObject_->ActiveInHierarchy() || engine_.destroyed) return;
  if (enabled)
    gameObject_->EnableComponent(*this);
  else
    gameObject_->DisableComponent(*this);
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  // From here the coroutine frame has to be destroyed or given to a root on every path.
  Sequence::Handle h = sequence.Release();
  if (!h || engine_.destroyed || h.promise().OwnerGone()) {
    if (h) h.destroy();
    return {};
  }
  Game& g = game();
  SequenceRoot* root = g.AcquireSequenceRoot();
  root->top = h;
  root->leaf = h;
  root->owner = this;
  Sequence::promise_type& p = h.promise();
  p.root = root;
  if (p.owner && p.owner != this) {
    p.visiting = true;
    detail::SequenceVisit(*p.owner, root);
  }
  // List the root before running it: the sequence may end inside RunSequence, and ForgetSequence
  // must find it.
  sequences_.push_back(root);
  SequenceHandle handle{root, root->generation};
  g.RunSequence(root);
  return handle;
}

void Component::StopSequence(SequenceHandle handle) {
  // Roots are reused, so a handle with generation 3 no longer matches a root at generation 4.
  if (!handle.root || !handle.root->alive || handle.root->generation != handle.generation ||
      handle.root->owner != this)
    return;
  game().StopSequenceRoot(handle.root);
}

void Component::StopAllSequences() {
  // Copy: stopping removes entries from the list.
  std::vector<SequenceRoot*> roots = sequences_;
  Game& g = game();
  for (SequenceRoot* r : roots) g.StopSequenceRoot(r);
}

namespace detail {
void SequenceVisit(Component& guest, SequenceRoot* root) {
  guest.visits_.push_back(root);
}
void SequenceLeave(Component& guest, SequenceRoot* root) {
  // Removes one entry only, so a root that visits the guest twice stays listed for the other
  // visit.
  auto it = std::find(guest.visits_.begin(), guest.visits_.end(), root);
  if (it != guest.visits_.end()) guest.visits_.erase(it);
}
}  // namespace detail

void Component::ForgetSequence(SequenceRoot* root) {
  auto it = std::find(sequences_.begin(), sequences_.end(), root);
  if (it != sequences_.end()) sequences_.erase(it);
}

void Component::Invoke(std::function<void()> call, float seconds) {
  if (engine_.destroyed) return;
  game().AddDelayedCall(*this, std::move(call), seconds);
}

}  // namespace hw
