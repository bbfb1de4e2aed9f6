/*
 * Tracks which construction sites are complete and runs the win sequence. Awake collects the
 * sites, Start picks the first as the one to follow, and Update polls them, moving that choice
 * along until none is open. It then invokes the prepare-to-victory event, whose listener here
 * places the confetti and camera rig at the followed site and switches to the victory camera.
 */
#include "flow/GameManager.h"

#include "buildings/Building.h"
#include "core/GameEvents.h"
#include "platform/content/Reflect.h"
#include "platform/engine/Game.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/VirtualCamera.h"

namespace hw {

HW_DEFINE_COMPONENT(GameManager)

GameManager* GameManager::instance = nullptr;

void GameManager::Reflect(Fields& fields) {
  fields("cameraTransform", cameraTransform);
  fields("confettiParticles", confettiParticles);
  fields("victoryCamera", victoryCamera);
}

void GameManager::CheckContent(std::vector<std::string>& problems) const {
  const std::vector<Building*> sites = gameObject().GetScene().FindObjectsOfType<Building>(true);
  // Compares each site with the earlier ones and stops at its first match, so three sites sharing
  // a name give two problems, not three.
  for (size_t i = 0; i < sites.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (sites[j]->buildingName == sites[i]->buildingName) {
        problems.push_back("buildings: the sites " + sites[j]->gameObject().Path() + " and " +
                           sites[i]->gameObject().Path() + " share the name '" +
                           sites[i]->buildingName + "' and so their stored progress; rename one");
        break;
      }
}

void GameManager::Awake() {
  instance = this;
  if (confettiParticles) confettiParticles->SetActive(false);
  buildings.clear();
  for (Building* building : gameObject().GetComponentsInChildren<Building>())
    buildings.emplace_back(building);
}

void GameManager::Start() {
  // Relies on Awake having filled the list.
  lastBuilding = buildings.empty() ? Ref<Building>() : buildings.front();
  if (!lastBuilding)
    game().GetLog().Line("GameManager: no active construction site at or below " +
                         gameObject().Path() + "; the level cannot be won");
  GamePrepareToVictoryEvent::Register(Bind(this, &GameManager::OnBuildingsFinished));
}

void GameManager::Update() {
  // Without this, an empty list would count as all complete and win at once.
  if (!lastBuilding) return;
  bool allComplete = true;
  for (const Ref<Building>& building : buildings) {
    if (!building->Completed()) {
      allComplete = false;
      break;
    }
  }
  if (allComplete) {
    // Runs on every frame after the win too, as does the orbit below; at 20 degrees per second a
    // 0.05 s frame turns the rig by 1 degree.
    GamePrepareToVictoryEvent::Invoke();
    if (cameraTransform)
      cameraTransform->transform().Rotate({0, 1, 0}, kOrbitSpeed * game().DeltaTime(), Space::Self);
    return;
  }
  // Reached only while some site is open. The choice stays put until its own site completes, and
  // the all-complete return above keeps it on the site finished last.
  if (!lastBuilding->Completed()) return;
  // The first open site that still needs material, else the first open site (it is playing
  // its completion). Complete sites are passed over even when their counts say otherwise (a
  // flag stored without its counts, or slots added to a finished building).
  Ref<Building> firstOpen;
  // Example: A is complete, B is open with 0 remaining and C is open with 3. B becomes firstOpen,
  // but C is chosen; had C also 0 remaining, the loop would end and B would be taken.
  for (const Ref<Building>& building : buildings) {
    if (building->Completed()) continue;
    if (!firstOpen) firstOpen = building;
    if (building->RemainedMaterials() > 0) {
      lastBuilding = building;
      return;
    }
  }
  lastBuilding = firstOpen;
}

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameManager::OnBuildingsFinished() {
  if (!lastBuilding) return;
  const Transform& site = lastBuilding->transform();
  const glm::vec3 sitePosition = site.Position();
  if (confettiParticles) {
    const Transform* parent = site.Parent();
    // Confetti goes to the parent's position when the site has one, while the camera rig below
    // always uses the site's own.
    confettiParticles->transform().SetPosition(parent ? parent->Position() : sitePosition);
  }
  if (cameraTransform) {
    Transform& rig = cameraTransform->transform();
    // Keeps the rig's height and moves it only horizontally.
    rig.SetPosition({sitePosition.x, rig.Position().y, sitePosition.z});
  }
  victoryLookAt = &lastBuilding->gameObject();
  if (victoryCamera)
    if (auto* camera = victoryCamera->GetComponent<VirtualCamera>())
      camera->SetLookAt(victoryLookAt);
  // The confetti waits half a second, while the victory camera is switched on right away, after
  // its target is set.
  Invoke(&GameManager::ActivateConfetties, kConfettiDelay);
  if (victoryCamera) victoryCamera->SetActive(true);
}

void GameManager::ActivateConfetties() {
  if (confettiParticles) confettiParticles->SetActive(true);
}

int GameManager::RemainedBuildings() const {
  int remained = 0;
  for (const Ref<Building>& building : buildings)
    if (!building->Completed()) ++remained;
  return remained;
}

}  // namespace hw
