#pragma once
// Money earned, seen arriving: the coins that fly from where a payment happens to the money
// badge (CoinFlight), and the reward a construction site pays when the player completes it
// (SiteReward).
#include <glm/glm.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentType.h"
#include "platform/engine/Sequence.h"

namespace hw {

class Animator;
class Building;
class RectTransform;
class Scene;
class UiText;
struct ShipPayment;

// A payment about to be written into Cash: `amount` money whose coins rise from the world point
// `from`, `delay` seconds after the write.
struct CoinPayment {
  glm::vec3 from{0.0f};
  int amount = 0;
  float delay = 0.0f;
};

// The money badge's coins. The badge shows the money as a decimal integer, less what is still
// on its way: a payment announced with Expect (and every payment of the scene's ships, which
// announce themselves) is written into Cash at once, and its coins, one per `coinValue` of
// money (at least one, at most `maxCoins`, `coinInterval` apart), burst from around where the
// payment is seen on screen (within `spread`) and fly along an arc to `target` in
// `flightDuration`; as each coin lands the badge
// bounces ("Bounce" on `anim`) and its number counts the coin's share. A change of the money
// that no payment announced (a purchase, a value set by a tool) shows at once, with a bounce.
//
// Coins are made from the `coin` template beside the badge (under its parent), drawn over it.
// While the badge is hidden (the shop's copy before the shop opens) payments show at once,
// without coins. Coins in flight when the scene ends are gone; the money is stored already.
class CoinFlight : public Component {
  HW_COMPONENT(CoinFlight)
 public:
  void Reflect(Fields& fields) override;
  void Start() override;  // shows the money; registers with Cash and the scene's ships

  // payments: call before the amount is written into Cash
  void Expect(const CoinPayment& payment);
  // The scene's badge that shows payments: the first active one, or null.
  static CoinFlight* Of(const Scene& scene);

  // queries
  int Shown() const;                         // the number on the badge
  int OnTheWay() const { return onTheWay; }  // announced money whose coins have not landed
  int CoinsInFlight() const { return flying; }

  // designer-set
  Ref<UiText> amountTxt;
  Ref<Animator> anim;
  Ref<RectTransform> target;    // where the coins land (the badge's coin icon)
  Ref<RectTransform> coin;      // template: one coin
  float flightDuration = 0.6f;  // seconds, each coin
  float coinInterval = 0.06f;   // seconds between two coins of a payment
  float arcHeight = 160.0f;     // canvas units the arc bows out from the straight line (left)
  float spread = 36.0f;         // canvas units: a payment's coins leave from within this of it
  int coinValue = 3;            // money per coin
  int maxCoins = 10;            // coins of one payment at most

 private:
  void OnCashChanged(int amount);
  void OnShipPaid(const ShipPayment& payment);
  void ShowAmount();
  Sequence Pay(CoinPayment payment);
  Sequence FlyCoin(glm::vec2 from, int share);

  int onTheWay = 0;   // announced, not landed
  int unwritten = 0;  // announced, not yet written into Cash
  int lastCash = 0;
  int flying = 0;
};

// Pays `reward` into Cash for each construction site of the scene that the player completes
// while the level is played; its coins rise from the site. A site already complete when the
// level starts (a level entered again) pays nothing, so a level is paid once. The sites are
// looked at at the end of every frame from the first one on; a site that runs its completion
// is paid in the frame that stores it complete, before anyone sees the win.
class SiteReward : public Component {
  HW_COMPONENT(SiteReward)
 public:
  void Reflect(Fields& fields) override;
  void Start() override;  // starts Watch

  // sequences
  Sequence Watch();

  int Paid() const { return paid; }  // money paid in this scene

  // designer-set
  int reward = 0;  // money per site completed

 private:
  struct Site {
    Ref<Building> building;
    bool complete = false;
    bool watched = false;  // its completion is being awaited
  };
  Sequence AwaitCompletion(Site& site);
  void Pay(Building& site);

  std::vector<Site> sites;
  int paid = 0;
};

}  // namespace hw
