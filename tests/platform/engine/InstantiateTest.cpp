/*
 * Checks what Scene::Instantiate makes of a template tree: field values, references, layer, tag,
 * local position and active state, and when the copy's hooks run. The originals live in a Scene
 * built directly on the Game and not handed to it, so they stay asleep, while the copies go into
 * the scene that NewScene returned. Part carries the fields to be compared, and Recorder writes
 * hook calls to the shared HookLog, which has to be cleared before a test that reads it.
 */
#include <gtest/gtest.h>

#include "platform/engine/Game.h"
#include "platform/engine/HookRecorder.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"

namespace hw {
namespace {

class Part : public Component {
  HW_COMPONENT_INLINE(Part)
 public:
  int count = 0;
  std::string label;
  glm::vec3 offset{0.0f};
  Ref<GameObject> target;        // an object: inside the tree or outside it
  Ref<Part> partner;             // a component reference
  std::vector<Ref<Part>> chain;  // a list of references
  Ref<Transform> mount;          // a transform reads and takes its object
  bool awakeSawPartner = false;

  // awakeSawPartner is not listed: it is what Awake found, not data to carry over into a copy.
  void Reflect(Fields& f) override {
    f("count", count);
    f("label", label);
    f("offset", offset);
    f("target", target);
    f("partner", partner);
    f("chain", chain);
    f("mount", mount);
  }
  // A copy that woke before its references were filled in would leave the flag false.
  void Awake() override { awakeSawPartner = partner != nullptr; }
};

TEST(Instantiate, CopiesFieldsAndRedirectsReferencesIntoTheCopy) {
  Game game;
  Scene templates(game, "templates");  // never live: a template store
  Scene& scene = game.NewScene("level");
  GameObject& outside = scene.CreateObject("Outside");
  Part& outsidePart = *outside.AddComponent<Part>();

  GameObject& root = templates.CreateObject("Truck");
  GameObject& trailer = templates.CreateObject("Trailer", &root.transform());
  trailer.transform().SetLocalPosition({0, 0, -5});
  trailer.SetLayer(3);
  trailer.SetTag("Cargo");
  Part* head = root.AddComponent<Part>();
  Part* tail = trailer.AddComponent<Part>();
  head->count = 7;
  head->label = "head";
  head->offset = {1, 2, 3};
  head->target = &outside;
  head->partner = tail;
  // Mixes a part in the child, the part itself and one outside the tree, so that redirected and
  // kept elements stand in one list: {tail, head, outsidePart} must become {copyTail, copyHead,
  // outsidePart}.
  head->chain = {tail, head, &outsidePart};
  head->mount = &trailer.transform();
  // Head and tail now refer to each other. Redirecting references object by object while copying
  // would meet one whose target has no copy yet.
  tail->partner = head;
  tail->target = &trailer;

  GameObject& copy = scene.Instantiate(root, &outside.transform());
  EXPECT_TRUE(head->gameObject().ActiveSelf());
  EXPECT_FALSE(root.ActiveInHierarchy()) << "the template stays asleep";

  Part* copyHead = copy.GetComponent<Part>();
  // The path resolves only if the copy hangs under Outside and both objects keep the template's
  // names unchanged.
  GameObject* copyTrailer = scene.Find("Outside/Truck/Trailer");
  ASSERT_NE(copyHead, nullptr);
  ASSERT_NE(copyTrailer, nullptr);
  Part* copyTail = copyTrailer->GetComponent<Part>();
  EXPECT_EQ(copyHead->count, 7);
  EXPECT_EQ(copyHead->label, "head");
  EXPECT_EQ(copyHead->offset, glm::vec3(1, 2, 3));
  EXPECT_EQ(copyHead->target, &outside) << "a reference outside the tree is kept";
  EXPECT_EQ(copyHead->partner, copyTail) << "a reference inside the tree points into the copy";
  EXPECT_EQ(copyHead->chain, (std::vector<Ref<Part>>{copyTail, copyHead, &outsidePart}))
      << "a list of handles is redirected element by element";
  EXPECT_EQ(copyHead->mount, &copyTrailer->transform());
  EXPECT_EQ(copyTail->partner, copyHead);
  EXPECT_EQ(copyTail->target, copyTrailer);
  EXPECT_TRUE(copyHead->awakeSawPartner) << "fields are set before the copy wakes";
  EXPECT_EQ(copyTrailer->Layer(), 3);
  EXPECT_EQ(copyTrailer->Tag(), "Cargo");
  EXPECT_EQ(copyTrailer->transform().LocalPosition(), glm::vec3(0, 0, -5));
  EXPECT_EQ(head->partner, tail) << "the original is untouched";
}

TEST(Instantiate, InactiveTemplateChildStaysInactiveAndWakesLater) {
  test::HookLog().clear();
  Game game;
  Scene templates(game, "templates");
  Scene& scene = game.NewScene("level");
  GameObject& root = templates.CreateObject("Piece");
  GameObject& hidden = templates.CreateObject("Hidden", &root.transform());
  hidden.AddComponent<test::Recorder>();
  // Hidden is off by its own flag, so waking the copy's root must not wake it.
  hidden.SetActive(false);

  // glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
  GameObject& copy = scene.Instantiate(root, glm::vec3(4, 0, 4), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(copy.transform().Position(), glm::vec3(4, 0, 4));
  GameObject* copyHidden = scene.Find("Piece/Hidden");
  ASSERT_NE(copyHidden, nullptr);
  EXPECT_FALSE(copyHidden->ActiveInHierarchy());
  EXPECT_TRUE(test::HookLog().empty());
  copyHidden->SetActive(true);
  // No frame runs in between: both hooks are called inside SetActive.
  EXPECT_EQ(test::HookLog(), (std::vector<std::string>{"Hidden.Awake", "Hidden.OnEnable"}));
}

TEST(Instantiate, InactiveCopyWakesOnlyWhenActivated) {
  // Runs both overloads, with and without a position and rotation, since each takes the Activation
  // argument.
  for (bool placed : {false, true}) {
    test::HookLog().clear();
    Game game;
    Scene templates(game, "templates");
    Scene& scene = game.NewScene("level");
    // The holder is live and active, so only the copy's own flag can keep it asleep.
    GameObject& holder = scene.CreateObject("Holder");
    GameObject& root = templates.CreateObject("Log");
    root.AddComponent<test::Recorder>();
    templates.CreateObject("Bark", &root.transform()).AddComponent<test::Recorder>();

    GameObject& copy =
        placed ? scene.Instantiate(root, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0),
                                   &holder.transform(), Scene::Activation::Inactive)
               : scene.Instantiate(root, &holder.transform(), Scene::Activation::Inactive);
    EXPECT_FALSE(copy.ActiveSelf()) << "placed " << placed;
    EXPECT_FALSE(copy.ActiveInHierarchy());
    EXPECT_TRUE(root.ActiveSelf()) << "the template is untouched";
    if (placed) {
      EXPECT_EQ(copy.transform().Position(), glm::vec3(1, 2, 3));
    }
    game.Frame(0.02f);
    EXPECT_TRUE(test::HookLog().empty()) << "no Awake before it is activated";
    copy.SetActive(true);
    // The parent gets both of its hooks before the child gets its first.
    EXPECT_EQ(test::HookLog(), (std::vector<std::string>{"Log.Awake", "Log.OnEnable", "Bark.Awake",
                                                         "Bark.OnEnable"}));
  }
}

}  // namespace
}  // namespace hw
