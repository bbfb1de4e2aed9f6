// Every shipped level can be won with the truck a player has there, steered only through the
// pointer: a player that reads the scene (what the sites, houses and factories still want and
// what the truck holds) drags towards the next target, cuts until it carries what is wanted,
// and waits in each zone until it is served (a house not yet revealed is not there: it fills up
// with wood, which its tutorial asks for first). Each level is played from a fresh store.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "buildings/Building.h"
#include "buildings/Factory.h"
#include "buildings/TaskableBuilding.h"
#include "fields/SourceSkins.h"
#include "fields/Sources.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "support/ShippedSession.h"
#include "truck/Cargo.h"
#include "truck/Triggers.h"

namespace hw {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const char* const kKinds[] = {"Wood", "Stone", "WoodPlank", "Brick"};

glm::vec2 Flat(const glm::vec3& p) {
  return {p.x, p.z};
}

// One factory with its house, as the player sees it.
struct Works {
  FactoryBuilding* factory = nullptr;
  std::string raw, product;
};

class Player {
 public:
  explicit Player(Scene& scene) {
    truck_ = scene.FindObjectOfType<CarriageData>();
    body_ = scene.Find("Truck/Body");
    for (Building* site : scene.FindObjectsOfType<Building>()) sites_.push_back(site);
    for (FactoryBuilding* f : scene.FindObjectsOfType<FactoryBuilding>())
      works_.push_back({f, f->inputMaterial->MaterialType(), f->outputMaterial->MaterialType()});
    for (BuildingMaterialSource* s : scene.FindObjectsOfType<BuildingMaterialSource>())
      sources_.push_back(s);
  }

  // This frame's pointer, from what the scene shows.
  void Step(Game& game, int frame) {
    InputState& in = game.Input();
    in.pointerPressed = in.pointerReleased = false;
    if (frame == 30 || frame == 31) {  // the start screen's tap
      in.pointerPosition = {360, 640};
      in.pointerDown = frame == 30;
      in.pointerPressed = frame == 30;
      in.pointerReleased = frame == 31;
      return;
    }
    if (frame < 40 || !truck_ || !body_) return;
    frame_ = frame;
    const glm::vec2 at = Flat(body_->transform().Position());
    if (frame == 40) start_ = at;
    if (frame % 6 == 0) Decide(at);
    // Unstick: no headway for three seconds while driving turns the truck aside for a second.
    if (frame % 180 == 0) {
      if (driving_ && glm::length(at - lastCheck_) < 1.0f && !truck_->IsBusy()) aside_ = 60;
      lastCheck_ = at;
    }
    glm::vec2 dir(0.0f);
    bool drive = false;
    if (aside_ > 0) {
      --aside_;
      const glm::vec2 to = target_ - at;
      dir = glm::normalize(glm::vec2(-to.y, to.x) + 0.3f * to);
      drive = true;
    } else if (hasTarget_ && glm::length(target_ - at) > arrive_) {
      dir = glm::normalize(target_ - at);
      drive = true;
    }
    const glm::vec2 anchor{360, 760};
    if (drive) {
      in.pointerPressed = !in.pointerDown;
      if (in.pointerPressed)
        in.pointerPosition = anchor;
      else
        in.pointerPosition = anchor + dir * 160.0f;
      in.pointerDown = true;
    } else if (in.pointerDown) {
      in.pointerDown = false;
      in.pointerReleased = true;
    }
    driving_ = drive;
  }

  std::string waitingFor;  // what the player does or waits for
  // Where the truck is and what it carries, for a failure's message.
  std::string State() const {
    char b[200];
    const glm::vec2 at = Flat(body_->transform().Position());
    std::snprintf(b, sizeof b,
                  "at %.1f %.1f target %.1f %.1f wood %d stone %d space %d busy %d coef %.2f "
                  "obst %d dir %.1f drive %d aside %d",
                  at.x, at.y, target_.x, target_.y, Held("Wood"), Held("Stone"), truck_->HasSpace(),
                  truck_->IsBusy(), truck_->moveSpeedCoef, truck_->IsObstacle,
                  truck_->DirectionAngle, driving_, aside_);
    return b;
  }

 private:
  int Held(const std::string& kind) const { return truck_->MaterialStackCount(kind); }
  int SiteNeed(const std::string& kind) const {
    int n = 0;
    for (Building* s : sites_)
      if (!s->Completed()) n += Remained(*s, kind);
    return n;
  }
  static int Remained(const Building& s, const std::string& kind) {
    if (kind == "Wood") return s.RemainedWoods();
    if (kind == "Stone") return s.RemainedStones();
    if (kind == "WoodPlank") return s.RemainedWoodPlanks();
    return s.RemainedBricks();
  }
  static int Price(const TaskableBuilding& house) {
    int n = 0;
    for (const RequiredBuildingMaterial& r : house.requiredBuildingMaterials) n += r.Amount();
    return house.IsUnlocked() ? 0 : n;
  }
  // Products still to be made and carried by the truck.
  int ProductShort(const Works& w) const {
    return SiteNeed(w.product) - Held(w.product) - w.factory->ProducedMaterialsCount() -
           w.factory->LoadedMaterialsCount();
  }
  bool Wanted(const Works& w) const { return SiteNeed(w.product) > Held(w.product); }

  void Aim(const glm::vec3& p, float arrive, const std::string& why) {
    target_ = Flat(p);
    arrive_ = arrive;
    hasTarget_ = true;
    waitingFor = why;
  }

  void Decide(const glm::vec2& at) {
    hasTarget_ = false;
    // What raw material the level still wants, beyond what the truck carries.
    std::map<std::string, int> want;
    for (const char* k : kKinds) want[k] = SiteNeed(k);
    for (const Works& w : works_) {
      if (!Wanted(w)) continue;
      want["Wood"] += Price(*w.factory->taskableBuilding);
      want[w.raw] += std::max(0, ProductShort(w));
    }
    int missing = 0;
    for (const char* k : {"Wood", "Stone"}) missing += std::max(0, want[k] - Held(k));
    // A house still hidden shows up once the truck is full of wood (its tutorial's arrow keeps
    // pointing at the trees until then): fill up.
    for (const Works& w : works_)
      if (Wanted(w) && !w.factory->taskableBuilding->IsActive() && truck_->HasSpace())
        missing = std::max(missing, 1);

    // Deliver when full, or when nothing more needs cutting.
    if (!truck_->HasSpace() || missing == 0) {
      float best = 1e9f;
      auto consider = [&](const glm::vec3& p, float arrive, const std::string& why) {
        const float d = glm::length(Flat(p) - at);
        if (d < best) {
          best = d;
          Aim(p, arrive, why);
        }
      };
      for (Building* s : sites_) {
        if (s->Completed()) continue;
        for (const char* k : kKinds)
          if (Held(k) > 0 && Remained(*s, k) > 0)
            consider(s->buildingTrigger->transform().Position(), 1.5f, "site " + s->buildingName);
      }
      for (const Works& w : works_) {
        if (!Wanted(w)) continue;
        TaskableBuilding& house = *w.factory->taskableBuilding;
        if (!house.IsActive()) continue;  // not there yet
        if (!house.IsUnlocked() && Held("Wood") > 0)
          consider(house.carriageTrigger->transform().Position(), 0.8f,
                   "pay " + house.BuildingName());
        if (house.IsUnlocked() && Held(w.raw) > 0 && ProductShort(w) > 0 &&
            w.factory->LoadedMaterialsCount() < w.factory->inputStack->Capacity())
          consider(w.factory->carriageTrigger->transform().Position(), 0.8f, "load " + w.raw);
      }
      if (hasTarget_) return;
    }
    // Collect products.
    for (const Works& w : works_) {
      if (!Wanted(w) || !truck_->HasSpace() || !w.factory->taskableBuilding->IsUnlocked()) continue;
      if (w.factory->ProducedMaterialsCount() + w.factory->LoadedMaterialsCount() > 0) {
        Aim(w.factory->releaseTrigger->transform().Position(), 0.8f, "collect " + w.product);
        return;
      }
    }
    // Cut what is missing most.
    if (truck_->HasSpace() && missing > 0) {
      const std::string kind =
          std::max(0, want["Wood"] - Held("Wood")) >= std::max(0, want["Stone"] - Held("Stone"))
              ? "Wood"
              : "Stone";
      float best = 1e9f;
      BuildingMaterialSource* pick = nullptr;
      for (BuildingMaterialSource* s : sources_) {
        if ((kind == "Wood") != (dynamic_cast<TreeData*>(s) != nullptr)) continue;
        if (skipUntil_[s] > frame_) continue;
        auto* skin = s->gameObject().GetComponentInChildren<BuildingMaterialSourceSkin>(true);
        if (!skin || !skin->resourceMesh || !skin->resourceMesh->ActiveInHierarchy() ||
            skin->IsRegrowing())
          continue;
        const float d = glm::length(Flat(s->transform().Position()) - at);
        if (d < best) {
          best = d;
          pick = s;
        }
      }
      if (pick) {
        // A source the blade has not met within six seconds (the truck circles it) is left
        // alone for a while.
        if (pick != cutTarget_) {
          cutTarget_ = pick;
          cutSince_ = frame_;
        } else if (frame_ - cutSince_ > 360) {
          skipUntil_[pick] = frame_ + 900;
          cutTarget_ = nullptr;
        }
        Aim(pick->transform().Position(), 0.0f, "cut " + kind);
        return;
      }
      // Sources regrow only while the truck is out of their field: wait where the truck started.
      Aim(glm::vec3(start_.x, 0.0f, start_.y), 2.0f, "regrowth of " + kind);
      return;
    }
    waitingFor = "nothing to do";
  }

  CarriageData* truck_ = nullptr;
  GameObject* body_ = nullptr;
  std::vector<Building*> sites_;
  std::vector<Works> works_;
  std::vector<BuildingMaterialSource*> sources_;
  glm::vec2 target_{0.0f}, lastCheck_{0.0f}, start_{0.0f};
  float arrive_ = 1.0f;
  bool hasTarget_ = false, driving_ = false;
  int aside_ = 0;
  int frame_ = 0, cutSince_ = 0;
  BuildingMaterialSource* cutTarget_ = nullptr;
  std::map<BuildingMaterialSource*, int> skipUntil_;
};

TEST(LevelPlay, EveryLevelIsWonByDragsAlone) {
  for (const char* name : {"clearing", "quarry", "sawmill", "kiln", "workshop", "harbour"}) {
    auto session = test::ShippedSession();
    ASSERT_TRUE(session);
    std::vector<std::string> errors;
    Game& game = session->GetGame();
    game.Input().screenSize = {720, 1280};
    ASSERT_TRUE(session->StartScene(name, errors)) << name;
    Player player(*game.ActiveScene());
    int frame = 0;
    game.inputStep = [&](Game& g) { player.Step(g, frame); };
    const int limit = 10 * 60 * 60;
    bool won = false;
    for (; frame < limit && !won; ++frame) {
      game.Frame(kDt);
      GameManager* m = GameManager::Instance();
      won = m && m->RemainedBuildings() == 0;
    }
    game.inputStep = nullptr;
    EXPECT_TRUE(won) << name << " not won in 10 minutes; waiting for " << player.waitingFor << " ("
                     << player.State() << ")";
    if (won) std::printf("%s won after %.0f s of play\n", name, frame * kDt);
  }
}

}  // namespace
}  // namespace hw
