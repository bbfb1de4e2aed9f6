#pragma once
// The buildings' yard (support/YardFixture.h) with the tutorials' rig: the truck's point
// "Truck/ArrowPoint", "Tutorials" holding the manager, the arrow (an Animator, inactive), the
// guide line ("GuideLine/Line", a renderer with a shared material) and, on the canvas "UI", the
// screen arrow "UI/ScreenArrow" (a RectTransform with an Animator, inactive). Jungles, rock
// areas, the upgrade station with its panel and the tutorials themselves come from the Add*
// helpers; tutorials placed with AddTutorial are the manager's chain, in the order added.
#include <algorithm>
#include <string>
#include <type_traits>

#include "core/Panels.h"
#include "fields/Sources.h"
#include "platform/render/Material.h"
#include "platform/render/VirtualCamera.h"
#include "platform/services/HeadlessServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/YardFixture.h"
#include "tutorials/Tutorial.h"
#include "tutorials/UpgradeTutorial.h"

namespace hw::test {

struct TutorialYard : Yard {
  GameObject* tutorials = nullptr;
  GameObject* arrow = nullptr;
  GameObject* guide = nullptr;
  GameObject* screenArrow = nullptr;
  Material* dash = nullptr;

  explicit TutorialYard(TruckSpecsData truckSpecs = {2, 15, 0}) : Yard(truckSpecs) {
    game.Input().screenSize = {720, 1280};
    Scene& s = *building;
    GameObject& point = s.CreateObject("ArrowPoint", &truck->transform());
    point.transform().SetLocalPosition({0, 2.5f, 0});
    truck->tutorialArrowPos = &point;

    tutorials = &s.CreateObject("Tutorials");
    auto* manager = tutorials->AddComponent<TutorialManager>();
    arrow = &s.CreateObject("Arrow", &tutorials->transform());
    arrow->AddComponent<Animator>();
    arrow->SetActive(false);
    manager->tutorialArrow = arrow;
    guide = &s.CreateObject("GuideLine", &tutorials->transform());
    guide->transform().SetLocalPosition(TutorialBase::kHiddenGuidePosition);
    dash = AddAsset<Material>(game, "Dash");
    s.CreateObject("Line", &guide->transform()).AddComponent<MeshRenderer>()->material = dash;

    GameObject& ui = s.CreateObject("UI");
    ui.AddComponent<Canvas>();
    screenArrow = &s.CreateObject("ScreenArrow", &ui.transform());
    screenArrow->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    screenArrow->AddComponent<Animator>();
    screenArrow->SetActive(false);
  }

  // An area of class T at `position` with its point "<name>/ArrowPoint" 3 units up.
  template <class T>
  T& AddArea(const std::string& name, const glm::vec3& position, bool chosen = true) {
    Scene& s = *building;
    GameObject& o = s.CreateObject(name);
    o.transform().SetPosition(position);
    T* area = o.AddComponent<T>();
    GameObject& point = s.CreateObject("ArrowPoint", &o.transform());
    point.transform().SetLocalPosition({0, 3, 0});
    area->tutorialArrowPos = &point;
    area->choosedForTutorial = chosen;
    return *area;
  }

  // A point "<owner>/ArrowPoint" 4 units over `owner`, for sites, houses and factories.
  GameObject& AddPoint(GameObject& owner) {
    GameObject& point = building->CreateObject("ArrowPoint", &owner.transform());
    point.transform().SetLocalPosition({0, 4, 0});
    return point;
  }

  // A tutorial of class T on "Tutorials/<name>", after those added before it.
  template <class T>
  T& AddTutorial(const std::string& name) {
    GameObject& o = building->CreateObject(name, &tutorials->transform());
    T* t = o.AddComponent<T>();
    t->arrowTransform = &arrow->transform();
    t->dashTransform = &guide->transform();
    if constexpr (std::is_base_of_v<UpgradeTutorial, T>)
      t->uiArrowTransform = &screenArrow->transform();
    return *t;
  }

  // The upgrade station "Station" (unlocked unless a price is given) and its panel "UI/Panel"
  // with the three buttons, each with its price text and its point "<button>/ArrowPoint".
  struct Station {
    UpgradeBuilding* house = nullptr;
    UpgradeBuildingPanel* panel = nullptr;
  };
  Station AddStation(const std::vector<std::pair<BuildingMaterial*, int>>& price = {}) {
    Station st;
    st.house = &AddHouse<UpgradeBuilding>("Station", price);
    st.house->tutorialArrowPos = &AddPoint(st.house->gameObject());
    Scene& s = *building;
    GameObject& root = s.CreateObject("Panel", &s.Find("UI")->transform());
    root.AddComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    st.panel = root.AddComponent<UpgradeBuildingPanel>();
    GameObject& content = s.CreateObject("Content", &root.transform());
    content.AddComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    content.SetActive(false);
    st.panel->content = &content;
    struct Button {
      const char* name;
      Ref<UiButton>* button;
      Ref<UiText>* price;
      Ref<GameObject>* point;
      int* cost;
      int amount;
    };
    const Button buttons[] = {
        {"Trailer", &st.panel->addTrailerBtn, &st.panel->trailersPriceTxt,
         &st.panel->trailersTutorialArrowPos, &st.panel->trailerPrice, 50},
        {"Capacity", &st.panel->moreCapacityBtn, &st.panel->moreCapacityPriceTxt,
         &st.panel->capacityTutorialArrowPos, &st.panel->moreCapacityPrice, 30},
        {"Power", &st.panel->morePowerBtn, &st.panel->morePowerPriceTxt,
         &st.panel->powerTutorialArrowPos, &st.panel->morePowerPrice, 20}};
    float x = 150;
    for (const Button& b : buttons) {
      GameObject& o = s.CreateObject(b.name, &content.transform());
      auto* rect = o.AddComponent<RectTransform>();
      rect->SetAnchors({0, 0}, {0, 0});
      rect->SetAnchoredPosition({x, 300});
      rect->SetSizeDelta({160, 160});
      x += 200;
      *b.button = o.AddComponent<UiButton>();
      *b.price = s.CreateObject("Price", &o.transform()).AddComponent<UiText>();
      GameObject& point = s.CreateObject("ArrowPoint", &o.transform());
      point.AddComponent<RectTransform>()->SetAnchoredPosition({0, 90});
      *b.point = &point;
      *b.cost = b.amount;
    }
    return st;
  }

  // Like Go, with a first frame of `dt`: a yard whose frames all last one power of two adds up
  // game time exactly.
  void GoEvery(float dt) {
    scene = &game.SetScene(std::move(building));
    game.Frame(dt);
  }

  TutorialManager& Manager() const { return *tutorials->GetComponent<TutorialManager>(); }
  bool ArrowShown() const { return arrow->ActiveSelf(); }
  glm::vec3 ArrowAt() const { return arrow->transform().Position(); }
  glm::vec3 GuideAt() const { return guide->transform().LocalPosition(); }
  bool GuideHidden() const { return GuideAt() == TutorialBase::kHiddenGuidePosition; }
  bool Stored(const std::string& key) { return Prefs().GetInt(key, 0) == 1; }
  bool Logged(const std::string& line) {
    const auto& lines = static_cast<MemoryLog&>(game.GetLog()).lines;
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void Frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) game.Frame(dt);
  }
};

}  // namespace hw::test
