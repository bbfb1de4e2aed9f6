/*
 * Shows the cash amount so that it rises as coins land, and pays a reward when a building is
 * completed. A payment is announced through Expect before its cash is written: the amount is held
 * back from the shown number, and Pay splits it among coins whose flights release it share by
 * share. OnCashChanged separates the cash that coins will bring from other changes, which show at
 * once. SiteReward watches the buildings at the end of each frame and sends its reward through the
 * same path.
 */
#include "skins/CoinFlight.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "buildings/Building.h"
#include "buildings/Ship.h"
#include "core/Feedback.h"
#include "core/Values.h"
#include "platform/animation/Animator.h"
#include "platform/engine/Event.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Transform.h"
#include "platform/services/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScreenPoint.h"
#include "platform/ui/UiText.h"

namespace hw {

HW_DEFINE_COMPONENT(CoinFlight)
HW_DEFINE_COMPONENT(SiteReward)

namespace {
constexpr float kSwell = 0.35f;  // a coin grows by this share at the top of its arc
}

// --- CoinFlight -----------------------------------------------------------------------------

void CoinFlight::Reflect(Fields& fields) {
  fields("amountTxt", amountTxt);
  fields("anim", anim);
  fields("target", target);
  fields("coin", coin);
  fields("flightDuration", flightDuration);
  fields("coinInterval", coinInterval);
  fields("arcHeight", arcHeight);
  fields("spread", spread);
  fields("coinValue", coinValue);
  fields("maxCoins", maxCoins);
}

void CoinFlight::Start() {
  // Read before registering, so the first change is measured from the amount already there.
  lastCash = Cash::Value();
  Cash::Register(Bind(this, &CoinFlight::OnCashChanged));
  for (Ship* ship : scene().FindObjectsOfType<Ship>(true))
    ship->OnPaid += Bind(this, &CoinFlight::OnShipPaid);
  ShowAmount();
}

CoinFlight* CoinFlight::Of(const Scene& scene) {
  return scene.FindObjectOfType<CoinFlight>(false);
}

int CoinFlight::Shown() const {
  return std::max(0, lastCash - onTheWay);
}

void CoinFlight::ShowAmount() {
  if (UiText* text = amountTxt) text->SetText(std::to_string(Shown()));
}

// onTheWay is what the shown number still lacks, lowered as coins land; unwritten is what the cash
// itself has yet to receive, lowered in OnCashChanged.
void CoinFlight::Expect(const CoinPayment& payment) {
  if (payment.amount <= 0 || !gameObject().ActiveInHierarchy()) return;
  onTheWay += payment.amount;
  unwritten += payment.amount;
  StartSequence(Pay(payment));
}

void CoinFlight::OnShipPaid(const ShipPayment& payment) {
  Expect(CoinPayment{payment.at, payment.amount, payment.landsIn});
}

void CoinFlight::OnCashChanged(int amount) {
  const int change = amount - lastCash;
  lastCash = amount;
  // With 30 unwritten, a rise of 50 counts 30 as carried and shows the other 20 at once; a fall
  // counts nothing as carried.
  const int carried = std::clamp(change, 0, unwritten);  // coins will bring it
  unwritten -= carried;
  if (change != carried) {
    // money no coin brings: shown at once; a fall also takes what the coins still carry
    onTheWay = std::min(onTheWay, std::max(0, lastCash));
    if (Animator* a = anim) a->SetTrigger("Bounce");
  }
  ShowAmount();
}

Sequence CoinFlight::Pay(CoinPayment payment) {
  if (payment.delay > 0.0f) co_await Seconds{payment.delay};
  // Rounded up: 25 at 10 per coin makes 3 coins. There are never more coins than units of cash, so
  // no share is zero.
  const int perCoin = std::max(1, coinValue);
  const int coins = std::clamp((payment.amount + perCoin - 1) / perCoin, 1, std::max(1, maxCoins));
  // where the payment is seen now; off screen or behind the camera: from the screen's edge
  const glm::vec2 screen = glm::vec2(game().Input().screenSize);
  // Mid-screen, in front of the camera, is what remains when there is no main camera to convert
  // the point.
  glm::vec3 seen(screen * 0.5f, 1.0f);
  WorldToScreenPoint(scene(), payment.from, seen);
  glm::vec2 from = seen.z > 0.0f ? glm::vec2(seen) : screen * glm::vec2(0.5f, 0.0f);
  from = glm::clamp(from, glm::vec2(0.0f), screen);
  int left = payment.amount;
  for (int i = 0; i < coins; ++i) {
    // The last coin takes the rounding remainder: 25 over 3 coins goes out as 8, 8 and 9.
    const int share = i + 1 == coins ? left : payment.amount / coins;
    left -= share;
    // a burst: each coin leaves from its own point around the payment's (golden-angle steps)
    const float angle = 2.39996323f * static_cast<float>(i);
    // The square root spreads the coins evenly over the disc instead of crowding its middle: coin
    // 1 of 4 starts at half of spread.
    const float reach = i == 0 ? 0.0f : spread * std::sqrt(static_cast<float>(i) / coins);
    const float scale = RectTransform::FrameOf(gameObject()).scale;
    StartSequence(
        FlyCoin(from + glm::vec2(std::cos(angle), std::sin(angle)) * reach * scale, share));
    if (i + 1 < coins) co_await Seconds{coinInterval};
  }
}

Sequence CoinFlight::FlyCoin(glm::vec2 from, int share) {
  RectTransform* templ = coin;
  GameObject* parent = gameObject().transform().Parent()
                           ? &gameObject().transform().Parent()->gameObject()
                           : nullptr;
  // Held as a Ref and read again every frame, since the coin may be destroyed in flight.
  Ref<RectTransform> made;
  if (templ && parent) {
    GameObject& copy = scene().Instantiate(templ->gameObject(), &parent->transform());
    copy.SetName("Coin");
    made = copy.GetComponent<RectTransform>();
  }
  ++flying;
  // Kept above zero because elapsed is divided by it.
  const float duration = std::max(flightDuration, 1e-3f);
  float elapsed = 0.0f;
  for (;;) {
    RectTransform* to = target;
    RectTransform* moving = made;
    // Without a target or a coin the flight ends at once, but the code after the loop still
    // releases the share, so the shown number catches up. A coin is only made under a parent, so
    // parent is set past this line.
    if (!to || !moving) break;
    const float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
    const glm::vec2 end = to->ScreenPosition();
    const float scale = RectTransform::FrameOf(*parent).scale;
    // the arc bows out to the left of the straight line, as seen along the flight
    const glm::vec2 line = end - from;
    const float length = glm::length(line);
    const glm::vec2 side =
        length > 1e-3f ? glm::vec2(-line.y, line.x) / length : glm::vec2(0.0f, 1.0f);
    // Control point of a quadratic curve, evaluated by the three mixes below. The curve passes
    // halfway to it, so the coin strays from the straight line by half of arcHeight at most.
    const glm::vec2 control = (from + end) * 0.5f + side * (arcHeight * scale);
    moving->SetScreenPosition(glm::mix(glm::mix(from, control, k), glm::mix(control, end, k), k));
    const float swell = 1.0f + kSwell * std::sin(3.14159265f * k);
    moving->transform().SetLocalScale(glm::vec3(swell, swell, 1.0f));
    if (k >= 1.0f) break;
    co_await NextFrame{};
    elapsed += game().DeltaTime();
  }
  --flying;
  if (RectTransform* landed = made) scene().Destroy(landed->gameObject());
  // A fall in cash may have cut onTheWay below what the flying coins carry, hence the floor at
  // zero.
  onTheWay = std::max(0, onTheWay - share);
  if (Animator* a = anim) a->SetTrigger("Bounce");
  AudioPlayer::PlayRising(Cue::Coin);
  ShowAmount();
}

// --- SiteReward -----------------------------------------------------------------------------

void SiteReward::Reflect(Fields& fields) {
  fields("reward", reward);
}

void SiteReward::Start() {
  StartSequence(Watch());
}

Sequence SiteReward::Watch() {
  const EndOfFrame endOfFrame;
  co_await endOfFrame;  // every site has read its stored progress by now
  // Sites already completed here are marked complete and earn nothing again. The list is filled
  // once, before AwaitCompletion gets references into it; adding entries later could move them.
  for (Building* b : scene().FindObjectsOfType<Building>(true))
    sites.push_back(Site{b, b->Completed()});
  for (;;) {
    for (Site& site : sites) {
      Building* b = site.building;
      if (!b || site.complete || site.watched || !(b->IsCompleting() || b->Completed())) continue;
      // Keeps later passes from starting a second wait for the same site, which would pay twice.
      site.watched = true;
      StartSequence(AwaitCompletion(site));
    }
    co_await endOfFrame;
  }
}

Sequence SiteReward::AwaitCompletion(Site& site) {
  // Started after the site's completion sequence, so it looks after that one in every
  // end-of-frame pass: it sees the completion in the frame that stores it.
  const EndOfFrame endOfFrame;
  for (;;) {
    Building* b = site.building;
    if (!b) co_return;
    if (b->Completed()) {
      site.complete = true;
      Pay(*b);
      co_return;
    }
    if (!b->IsCompleting()) {
      // The completion was called off, so Watch may start a new wait if it begins again.
      site.watched = false;
      co_return;
    }
    co_await endOfFrame;
  }
}

void SiteReward::Pay(Building& site) {
  if (reward <= 0) return;
  // Expect comes before the cash is written, so that OnCashChanged finds the reward in unwritten
  // and leaves it to the coins. Without a badge the cash is paid all the same.
  if (CoinFlight* badge = CoinFlight::Of(scene())) {
    const GameObject* arrow = site.tutorialArrowPos;
    badge->Expect(CoinPayment{arrow ? arrow->transform().Position() : site.transform().Position(),
                              reward, 0.0f});
  }
  Cash::SetValue(Cash::Value() + reward);
  paid += reward;
}

}  // namespace hw
