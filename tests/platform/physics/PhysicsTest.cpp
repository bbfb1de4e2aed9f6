#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/animation/PlatformTypes.h"
#include "platform/content/ContentLoader.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/KinematicBody.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/services/HeadlessServices.h"

namespace hw {
namespace {

using Lines = std::vector<std::string>;

// "Truck" for the only collider of an object, "Truck#1" for its second one.
std::string Label(const Collider& c) {
  std::vector<Collider*> all;
  c.gameObject().GetComponents(all);
  // One collider needs no number, so adding a second one to an object changes the label of the
  // first from "Truck" to "Truck#0".
  if (all.size() < 2) return c.gameObject().Name();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == &c) return c.gameObject().Name() + "#" + std::to_string(i);
  return "?";
}

// Writes "Listener.enter(Other)" for every report it hears; Listener is `label` when set, else
// its object's name.
class TriggerLog : public Component {
  HW_COMPONENT_INLINE(TriggerLog)
 public:
  // Borrowed from the fixture. While it is null nothing is written and `react` does not run
  // either.
  Lines* lines = nullptr;
  std::string label;
  std::function<void(const char*, Collider&)> react;  // runs after the line is written
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  void Note(const char* what, Collider& other) {
    if (!lines) return;  // a clone
    std::string who = label.empty() ? gameObject().Name() : label;
    // The line is written before `react` runs, so a handler that throws or destroys objects still
    // leaves a trace of having been called.
    lines->push_back(who + "." + what + "(" + Label(other) + ")");
    if (react) react(what, other);
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  Game game;
  // A pointer, because tests aim it at a new scene for each case; the helpers below create their
  // objects in whichever scene it names at that moment.
  Scene* scene = &game.NewScene("physics");
  Lines lines;

  Physics& physics() { return game.GetPhysics(); }

  // Can be called several times on one object. Each call adds a further listener, and the labels
  // tell them apart where the object's name could not.
  TriggerLog* Listen(GameObject& o, const std::string& label = "") {
    auto* log = o.AddComponent<TriggerLog>();
    log->lines = &lines;
    log->label = label;
    return log;
  }
  GameObject& Object(const std::string& name, const glm::vec3& position,
                     Transform* parent = nullptr) {
    GameObject& o = scene->CreateObject(name, parent);
    // This is a world position even when a parent is given, so a trailer made at z = -5 under a
    // truck stands at -5 in the world.
    o.transform().SetPosition(position);
    return o;
  }
  static BoxCollider* Box(GameObject& o, const glm::vec3& size = glm::vec3(1.0f),
                          bool trigger = false, const glm::vec3& center = glm::vec3(0.0f)) {
    auto* box = o.AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetCenter(center);
    box->SetIsTrigger(trigger);
    return box;
  }
  // A static trigger box with a listener.
  GameObject& Trigger(const std::string& name, const glm::vec3& position,
                      const glm::vec3& size = glm::vec3(1.0f)) {
    GameObject& o = Object(name, position);
    Box(o, size, true);
    Listen(o);
    return o;
  }
  // A body with one solid box and a listener.
  GameObject& Truck(const glm::vec3& position, const glm::vec3& size = glm::vec3(1.0f)) {
    GameObject& o = Object("Truck", position);
    o.AddComponent<KinematicBody>();
    Box(o, size);
    Listen(o);
    return o;
  }
  // One frame of exactly one fixed step.
  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      game.Frame(Game::kFixedDeltaTime);
      // A fatal failure leaves only this helper; the calling test goes on with its next line.
      ASSERT_EQ(game.PhysicsStepsLastFrame(), 1);
    }
  }
  // Swapping with an empty list hands over the lines and clears the log in one go, so the next
  // call returns only newer ones.
  Lines Take() {
    Lines out;
    out.swap(lines);
    return out;
  }
};

// --- trigger reports ------------------------------------------------------------------

TEST_F(PhysicsTest, EnterOnceStayEveryStepExitOnceOnBothSides) {
  Trigger("Gate", {0, 0, 0});
  // The truck covers x from -5.5 to -4.5 and the gate -0.5 to 0.5. Moved to x = 0.5 the truck
  // reaches back to 0 and overlaps, and at x = 5 it is well past.
  GameObject& truck = Truck({-5, 0, 0});
  Step();
  EXPECT_TRUE(Take().empty());

  truck.transform().SetPosition({0.5f, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"Gate.enter(Truck)", "Truck.enter(Gate)"}))
      << "the earlier registered collider's object hears it first";
  Step(3);
  EXPECT_EQ(Take(), (Lines{"Gate.stay(Truck)", "Truck.stay(Gate)", "Gate.stay(Truck)",
                           "Truck.stay(Gate)", "Gate.stay(Truck)", "Truck.stay(Gate)"}));
  truck.transform().SetPosition({5, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"Gate.exit(Truck)", "Truck.exit(Gate)"}));
  Step(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, EveryColliderOfABodyReportsOnItsOwn) {
  // The truck drives +z through a thin gate: a cab with a blade on the root object, a trailer
  // on a child object 5 units behind.
  Trigger("Gate", {0, 0, 10}, {4, 2, 0.5f});
  GameObject& truck = Object("Truck", {0, 0, 0});
  truck.AddComponent<KinematicBody>();
  Box(truck, {2, 1, 2});                       // Truck#0, the cab
  Box(truck, {1, 1, 1}, false, {0, 0, 1.5f});  // Truck#1, the blade
  Listen(truck);
  GameObject& trailer = Object("Trailer", {0, 0, -5}, &truck.transform());
  Box(trailer, {2, 1, 3});
  Listen(trailer);

  int gateEnters = 0, gateExits = 0;
  Lines gateOrder;
  // The truck advances half a unit a step and the gate covers z from 9.75 to 10.25. The blade's
  // front is 2 ahead, so it enters at truck z = 8 and leaves at 9.5; the cab enters at 9 and
  // leaves at 11.5; the trailer enters at 13.5 and leaves at 17. That gives the interleaved order
  // expected below.
  for (int step = 0; step < 40; ++step) {
    truck.transform().SetPosition({0, 0, 0.5f * step});
    Step();
    for (const std::string& line : Take()) {
      // rfind with position 0 can match only at the start, so this asks whether the line begins
      // with "Gate.".
      if (line.rfind("Gate.", 0) != 0) {
        // The truck's objects hear only their own colliders' reports.
        EXPECT_TRUE(line == "Truck.enter(Gate)" || line == "Truck.exit(Gate)" ||
                    line == "Trailer.enter(Gate)" || line == "Trailer.exit(Gate)" ||
                    line.find(".stay(Gate)") != std::string::npos)
            << line;
        continue;
      }
      if (line.find(".stay(") != std::string::npos) continue;
      gateOrder.push_back(line);
      gateEnters += line.find(".enter(") != std::string::npos;
      gateExits += line.find(".exit(") != std::string::npos;
    }
  }
  // One enter for each of the three colliders: cab, blade and trailer. Merging them per body would
  // give one.
  EXPECT_EQ(gateEnters, 3);
  EXPECT_EQ(gateExits, 3);
  EXPECT_EQ(gateOrder, (Lines{"Gate.enter(Truck#1)", "Gate.enter(Truck#0)", "Gate.exit(Truck#1)",
                              "Gate.exit(Truck#0)", "Gate.enter(Trailer)", "Gate.exit(Trailer)"}));
}

TEST_F(PhysicsTest, ReportsComeInRegistrationOrderWithExitsFirst) {
  // Registered C, A, B; all three are entered in the same step.
  Trigger("C", {0, 0, 0});
  Trigger("A", {0.7f, 0, 0});
  Trigger("B", {-0.2f, 0, 0});
  Trigger("Next", {2.4f, 0, 0});
  // With the truck at x = 0, covering -0.5 to 0.5, C, A (0.2 to 1.2) and B (-0.7 to 0.3) overlap
  // it and Next (1.9 to 2.9) does not. At 1.5 it covers 1 to 2 and meets A and Next; at 3 it
  // covers 2.5 to 3.5 and meets Next alone.
  GameObject& truck = Truck({-5, 0, 0});
  Step();
  truck.transform().SetPosition({0, 0, 0});
  Step();
  Lines truckLines;
  for (const std::string& l : Take())
    if (l.rfind("Truck.", 0) == 0) truckLines.push_back(l);
  EXPECT_EQ(truckLines, (Lines{"Truck.enter(C)", "Truck.enter(A)", "Truck.enter(B)"}));

  // Over A and Next, then over Next only.
  truck.transform().SetPosition({1.5f, 0, 0});
  Step();
  // Kind comes before registration: exits first, then enters, then stays. So Next's enter precedes
  // A's stay although A was registered earlier.
  EXPECT_EQ(Take(),
            (Lines{"C.exit(Truck)", "Truck.exit(C)", "B.exit(Truck)", "Truck.exit(B)",
                   "Next.enter(Truck)", "Truck.enter(Next)", "A.stay(Truck)", "Truck.stay(A)"}));
  truck.transform().SetPosition({3, 0, 0});
  Step();
  EXPECT_EQ(Take(),
            (Lines{"A.exit(Truck)", "Truck.exit(A)", "Next.stay(Truck)", "Truck.stay(Next)"}));
}

TEST_F(PhysicsTest, InactiveOrDisabledColliderReportsNothing) {
  struct Case {
    const char* what;
    void (*off)(GameObject& gate);
    void (*on)(GameObject& gate);
  };
  const Case cases[] = {
      {"inactive object", [](GameObject& g) { g.SetActive(false); },
       [](GameObject& g) { g.SetActive(true); }},
      {"disabled collider", [](GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); },
       [](GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene = &game.NewScene(c.what);
    GameObject& gate = Trigger("Gate", {0, 0, 0});
    // The gate is switched off before the truck exists, so no overlap has begun that would owe an
    // exit.
    c.off(gate);
    Truck({0, 0, 0});
    Step(3);
    EXPECT_TRUE(Take().empty());
    c.on(gate);
    Step();
    // Switching back on with the truck already inside gives an enter, not a stay, since no report
    // was made while the gate was off.
    EXPECT_EQ(Take(), (Lines{"Gate.enter(Truck)", "Truck.enter(Gate)"}));
  }
  // A disabled listener hears nothing; the other side still does.
  scene = &game.NewScene("deaf");
  Trigger("Gate", {0, 0, 0});
  Truck({0, 0, 0}).GetComponent<TriggerLog>()->SetEnabled(false);
  Step();
  EXPECT_EQ(Take(), (Lines{"Gate.enter(Truck)"}));
}

TEST_F(PhysicsTest, LeavingWhileInsideReportsExitAtOnce) {
  struct Case {
    const char* what;
    void (*leave)(Scene& scene, GameObject& gate);
    Lines heard;  // at once
    bool comesBack;
  };
  // Who hears the exit depends on what was switched off. Deactivating or destroying the gate takes
  // its listener along, so only the truck hears; disabling just the collider leaves the listener
  // working, so both sides do.
  const Case cases[] = {
      {"deactivated",
       [](Scene&, GameObject& g) { g.SetActive(false); },
       {"Truck.exit(Gate)"},
       true},
      {"collider disabled",
       [](Scene&, GameObject& g) { g.GetComponent<BoxCollider>()->SetEnabled(false); },
       {"Gate.exit(Truck)", "Truck.exit(Gate)"},
       true},
      {"destroyed now",
       [](Scene& s, GameObject& g) { s.DestroyImmediate(g); },
       {"Truck.exit(Gate)"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene = &game.NewScene(c.what);
    GameObject& gate = Trigger("Gate", {0, 0, 0});
    Truck({0, 0, 0});
    Step(2);
    Take();
    c.leave(*scene, gate);
    EXPECT_EQ(Take(), c.heard) << "the exit comes from OnDisable, before any step";
    Step(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(physics().OverlapCount(), 0u);
    if (!c.comesBack) continue;
    // Together these two lines undo either way of leaving, so the loop need not know which row it
    // is on.
    if (!gate.ActiveSelf()) gate.SetActive(true);
    gate.GetComponent<BoxCollider>()->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Lines{"Gate.enter(Truck)", "Truck.enter(Gate)"}));
  }
}

TEST_F(PhysicsTest, DestroyAtEndOfFrameAndBodyLeavingReportExit) {
  GameObject& gate = Trigger("Gate", {0, 0, 0});
  GameObject& truck = Truck({0, 0, 0});
  Step();
  Take();
  // The truck's own listener goes inactive with its object, which leaves the gate as the only one
  // to hear the exit.
  truck.SetActive(false);
  EXPECT_EQ(Take(), (Lines{"Gate.exit(Truck)"}));
  truck.SetActive(true);
  Step();
  Take();
  // Destroy waits for the end of the frame, unlike DestroyImmediate. The gate is therefore still
  // present in the coming step and gets one more stay.
  scene->Destroy(gate);
  Step();  // the stay of this step, then the destroy at the end of the frame
  EXPECT_EQ(Take(), (Lines{"Gate.stay(Truck)", "Truck.stay(Gate)", "Truck.exit(Gate)"}));
  Step();
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, SceneTeardownReportsNothing) {
  Trigger("Gate", {0, 0, 0});
  Truck({0, 0, 0});
  Step();
  Take();
  game.NewScene("next");
  EXPECT_TRUE(Take().empty());
  // The sum is zero only if neither the old gate nor the old truck is left registered.
  EXPECT_EQ(physics().StaticColliderCount() + physics().BodyColliderCount(), 0u);
}

TEST_F(PhysicsTest, HandlersMayDestroyOrDeactivateDuringReports) {
  // A's handler destroys the truck at its enter: B, entered in the same step, hears nothing.
  GameObject& a = Trigger("A", {0, 0, 0});
  Trigger("B", {0.3f, 0, 0});
  GameObject& truck = Truck({-5, 0, 0});
  // The handler runs in the middle of the delivery. A has heard the enter, so destroying the truck
  // owes A an exit at once; the truck's listener is gone before its turn, and the waiting enter
  // for B must be dropped.
  a.GetComponent<TriggerLog>()->react = [&](const char* what, Collider&) {
    if (std::string(what) == "enter") scene->DestroyImmediate(truck);
  };
  Step();
  truck.transform().SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"A.enter(Truck)", "A.exit(Truck)"}));
  Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(physics().OverlapCount(), 0u);

  // C's handler hides C at its enter, before the truck heard it: the truck hears neither.
  scene = &game.NewScene("hide");
  GameObject& c = Trigger("C", {0, 0, 0});
  // C is inactive after its own handler, so it hears no exit. The truck was never told of C and
  // must not hear an exit for it; the pair with D is not touched.
  c.GetComponent<TriggerLog>()->react = [&](const char* what, Collider&) {
    if (std::string(what) == "enter") c.SetActive(false);
  };
  Trigger("D", {0.3f, 0, 0});
  Truck({0, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"C.enter(Truck)", "D.enter(Truck)", "Truck.enter(D)"}));
  Step();
  EXPECT_EQ(Take(), (Lines{"D.stay(Truck)", "Truck.stay(D)"}));

  // E's handler destroys the truck at its exit: F, left in the same step, still hears its exit.
  scene = &game.NewScene("leave");
  GameObject& e = Trigger("E", {0, 0, 0});
  Trigger("F", {0.3f, 0, 0});
  GameObject& leaver = Truck({0, 0, 0});
  // E and F are two separate pairs with the truck, both ending in this step. Destroying the truck
  // during E's exit must not lose the exit F is owed for the enter it heard.
  e.GetComponent<TriggerLog>()->react = [&](const char* what, Collider&) {
    if (std::string(what) == "exit") scene->DestroyImmediate(leaver);
  };
  Step();
  Take();
  leaver.transform().SetPosition({10, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"E.exit(Truck)", "F.exit(Truck)"}));
}

TEST_F(PhysicsTest, AThrowingHandlerSkipsOnlyItsOwnCall) {
  // The gate's first listener throws at its first report of one kind (after writing its line);
  // its second listener, the truck and every later step carry on, and the gate is entered again.
  struct Case {
    const char* what;
    const char* throwsAt;
    const char* hook;
    bool switchOff;  // the overlap ends by switching the gate's collider off, not by driving
  };
  const Case cases[] = {
      {"enter", "enter", "OnTriggerEnter", false},
      {"stay", "stay", "OnTriggerStay", false},
      {"exit of a step", "exit", "OnTriggerExit", false},
      {"exit of a collider leaving", "exit", "OnTriggerExit", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto log = std::make_unique<MemoryLog>();
    // The reference is taken before the pointer is moved away. The game owns the log from then on,
    // and this is how the test still reads it.
    MemoryLog& failures = *log;
    game.SetLog(std::move(log));
    scene = &game.NewScene(c.what);
    GameObject& gate = Object("Gate", {0, 0, 0});
    auto* box = Box(gate, glm::vec3(1.0f), true);
    // Held as a std::string so that the comparison in the handler looks at the characters and not
    // at the addresses of two literals.
    const std::string throwsAt = c.throwsAt;
    bool thrown = false;
    Listen(gate, "A")->react = [throwsAt, &thrown](const char* what, Collider&) {
      if (what != throwsAt || thrown) return;
      // Set before the throw, so the same listener behaves normally from then on. The second enter
      // at the end of the run checks that.
      thrown = true;
      throw std::runtime_error("flat tyre");
    };
    Listen(gate, "B");
    GameObject& truck = Truck({-5, 0, 0});
    Step();
    truck.transform().SetPosition({0, 0, 0});
    // The first of these steps gives the enters and the second the stays, so each row passes
    // through the kind it throws at.
    Step(2);
    if (c.switchOff)
      box->SetEnabled(false);
    else
      truck.transform().SetPosition({9, 0, 0});
    Step();
    // Needed for the row that switched the collider off, where the truck never left x = 0. In the
    // other rows the collider is on already and the move back makes the new overlap.
    box->SetEnabled(true);
    truck.transform().SetPosition({0, 0, 0});
    Step();
    EXPECT_EQ(Take(),
              (Lines{"A.enter(Truck)", "B.enter(Truck)", "Truck.enter(Gate)", "A.stay(Truck)",
                     "B.stay(Truck)", "Truck.stay(Gate)", "A.exit(Truck)", "B.exit(Truck)",
                     "Truck.exit(Gate)", "A.enter(Truck)", "B.enter(Truck)", "Truck.enter(Gate)"}));
    // Exactly one entry: the exception is logged once with the object, component, hook and
    // message, and causes no further failure in later steps.
    ASSERT_EQ(failures.lines.size(), 1u);
    EXPECT_EQ(failures.lines[0], std::string("Gate: TriggerLog.") + c.hook + ": flat tyre");
  }
}

TEST_F(PhysicsTest, PairingHoldsPerComponent) {
  // The gate's listener A switches something off at its enter; its listener B comes after A.
  struct Case {
    const char* what;
    bool gateFirst;  // the gate registered before the truck: its object hears the report first
    void (*atEnter)(GameObject& gate, GameObject& truck);
    Lines heard;
  };
  auto offGate = [](GameObject& gate, GameObject&) {
    gate.GetComponent<BoxCollider>()->SetEnabled(false);
  };
  auto offTruck = [](GameObject&, GameObject& truck) { truck.SetActive(false); };
  // B never appears. A ends the overlap before B has heard the enter, so B is owed no exit. The
  // truck hears an exit only if it was registered first, and so heard the enter, and is still
  // active to listen.
  const Case cases[] = {
      {"gate collider off, gate first", true, offGate, {"A.enter(Truck)", "A.exit(Truck)"}},
      {"gate collider off, truck first",
       false,
       offGate,
       {"Truck.enter(Gate)", "A.enter(Truck)", "Truck.exit(Gate)", "A.exit(Truck)"}},
      {"truck deactivated, gate first", true, offTruck, {"A.enter(Truck)", "A.exit(Truck)"}},
      {"truck deactivated, truck first",
       false,
       offTruck,
       {"Truck.enter(Gate)", "A.enter(Truck)", "A.exit(Truck)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene = &game.NewScene(c.what);
    GameObject* truck = nullptr;
    // Creation order is registration order, so making the truck before or after the gate decides
    // whose object hears the report first.
    if (!c.gateFirst) truck = &Truck({0, 0, 0});
    GameObject& gate = Object("Gate", {0, 0, 0});
    Box(gate, glm::vec3(1.0f), true);
    auto* a = Listen(gate, "A");
    Listen(gate, "B");
    if (c.gateFirst) truck = &Truck({0, 0, 0});
    // Assigned only once `truck` is set, because the lambda copies the pointer. Captured earlier,
    // it would still be null in the rows that make the gate first.
    a->react = [&gate, truck, &c](const char* what, Collider&) {
      if (std::string(what) == "enter") c.atEnter(gate, *truck);
    };
    Step();
    EXPECT_EQ(Take(), c.heard);
    Step();
    EXPECT_TRUE(Take().empty());
  }
}

TEST_F(PhysicsTest, AnExitInDeliveryGoesOnWhileItsCollidersLeave) {
  // The truck drives out of the gate; the gate's listener A, which hears the exit first, takes
  // something out. Only a destroyed collider ends the exit: there is no collider to tell.
  struct Case {
    const char* what;
    void (*atExit)(Scene& scene, GameObject& gate, GameObject& truck);
    Lines heard;
  };
  // An exit under way differs from an enter under way: turning a collider off does not cut it
  // short, so B still hears it. The deactivated truck misses it only because its listener is
  // inactive, and destroying the truck ends the delivery before B.
  const Case cases[] = {
      {"gate collider off",
       [](Scene&, GameObject& g, GameObject&) { g.GetComponent<BoxCollider>()->SetEnabled(false); },
       {"A.exit(Truck)", "B.exit(Truck)", "Truck.exit(Gate)"}},
      {"truck collider off",
       [](Scene&, GameObject&, GameObject& t) { t.GetComponent<BoxCollider>()->SetEnabled(false); },
       {"A.exit(Truck)", "B.exit(Truck)", "Truck.exit(Gate)"}},
      {"truck deactivated",
       [](Scene&, GameObject&, GameObject& t) { t.SetActive(false); },
       {"A.exit(Truck)", "B.exit(Truck)"}},
      {"truck destroyed",
       [](Scene& s, GameObject&, GameObject& t) { s.DestroyImmediate(t); },
       {"A.exit(Truck)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene = &game.NewScene(c.what);
    GameObject& gate = Object("Gate", {0, 0, 0});
    Box(gate, glm::vec3(1.0f), true);
    TriggerLog* a = Listen(gate, "A");
    Listen(gate, "B");
    GameObject& truck = Truck({0, 0, 0});
    Step();
    Take();
    a->react = [&c, &gate, &truck, this](const char* what, Collider&) {
      if (std::string(what) == "exit") c.atExit(*scene, gate, truck);
    };
    truck.transform().SetPosition({9, 0, 0});
    Step();
    EXPECT_EQ(Take(), c.heard);
    EXPECT_EQ(physics().OverlapCount(), 0u);
  }
}

TEST_F(PhysicsTest, AComponentHearsTheExitOfEveryEnterItHeardAndNoOther) {
  // B is off at the enter and back on during the overlap; C is added during it; D hears the
  // enter, is switched off and back on. At the exit only A and D hear it; B and C hear stays.
  GameObject& gate = Object("Gate", {0, 0, 0});
  Box(gate, glm::vec3(1.0f), true);
  Listen(gate, "A");
  TriggerLog* b = Listen(gate, "B");
  TriggerLog* d = Listen(gate, "D");
  b->SetEnabled(false);
  GameObject& truck = Truck({0, 0, 0});
  // Silences the truck's side so that the log holds only the gate's listeners.
  truck.GetComponent<TriggerLog>()->SetEnabled(false);
  Step();
  EXPECT_EQ(Take(), (Lines{"A.enter(Truck)", "D.enter(Truck)"}));
  b->SetEnabled(true);
  Listen(gate, "C");
  // Going off and on again must not make D forget the enter it heard, or its exit would be lost.
  d->SetEnabled(false);
  d->SetEnabled(true);
  Step();
  // Listeners on one object hear in the order they were added, so C, added last, comes after D.
  EXPECT_EQ(Take(), (Lines{"A.stay(Truck)", "B.stay(Truck)", "D.stay(Truck)", "C.stay(Truck)"}));
  truck.transform().SetPosition({9, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"A.exit(Truck)", "D.exit(Truck)"}));

  // The next overlap is a new pair: everyone that hears its enter hears its exit.
  truck.transform().SetPosition({0, 0, 0});
  Step();
  truck.transform().SetPosition({9, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"A.enter(Truck)", "B.enter(Truck)", "D.enter(Truck)", "C.enter(Truck)",
                           "A.exit(Truck)", "B.exit(Truck)", "D.exit(Truck)", "C.exit(Truck)"}));
}

// --- which pairs report ---------------------------------------------------------------

TEST_F(PhysicsTest, APairNeedsABodyAndATrigger) {
  struct Case {
    const char* what;
    bool gateTrigger, gateBody, truckTrigger, truckBody;
    bool reports;
  };
  // Gate and truck always overlap by half a unit, so only the kinds decide. A pair reports when at
  // least one side is a trigger and at least one has a body; two static triggers fail the second
  // condition and solid pairs the first.
  const Case cases[] = {
      {"body solid, static trigger", true, false, false, true, true},
      {"body trigger, static solid", false, false, true, true, true},
      {"body solid, static solid", false, false, false, true, false},
      {"static trigger, static trigger", true, false, true, false, false},
      {"body trigger, other body solid", true, true, false, true, true},
      {"two solid bodies", false, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene = &game.NewScene(c.what);
    GameObject& gate = Object("Gate", {0, 0, 0});
    if (c.gateBody) gate.AddComponent<KinematicBody>();
    Box(gate, glm::vec3(1.0f), c.gateTrigger);
    Listen(gate);
    GameObject& truck = Object("Truck", {0.5f, 0, 0});
    if (c.truckBody) truck.AddComponent<KinematicBody>();
    Box(truck, glm::vec3(1.0f), c.truckTrigger);
    Listen(truck);
    Step();
    // Two lines means one for each side. The order is left unchecked because other tests cover it.
    EXPECT_EQ(Take().size(), c.reports ? 2u : 0u);
  }
}

// The cab covers z from -1 to 1 and the trailer -2 to 0, and there are triggers among them, so
// they would report but for belonging to one body. The trailer has no body of its own and takes
// the truck's through the hierarchy.
TEST_F(PhysicsTest, CollidersOfOneBodyNeverMeet) {
  GameObject& truck = Object("Truck", {0, 0, 0});
  truck.AddComponent<KinematicBody>();
  Box(truck, {2, 1, 2});
  Box(truck, {1, 1, 1}, true);  // blade volume inside the cab
  Listen(truck);
  GameObject& trailer = Object("Trailer", {0, 0, -1}, &truck.transform());
  Box(trailer, {2, 1, 2}, true);
  Listen(trailer);
  Step(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, TouchingIsNotOverlapping) {
  Trigger("Gate", {0, 0, 0});
  GameObject& truck = Truck({1.0f, 0, 0});  // faces meet at x = 0.5
  Step();
  EXPECT_TRUE(Take().empty());
  // Moving a thousandth closer makes the boxes overlap, which shows that the silence above came
  // from the exact touch and not from some wider margin.
  truck.transform().SetPosition({0.999f, 0, 0});
  Step();
  EXPECT_EQ(Take().size(), 2u);
}

TEST_F(PhysicsTest, RotationAndWorldScaleShapeTheCollider) {
  // A long box pointing +z misses a trigger at +x until the body turns a quarter.
  Trigger("East", {3, 0, 0});
  // The truck reaches 3 units along z but only 0.5 along x, while East begins at x = 2.5. After
  // the quarter turn the 3 units lie along x and overlap by half a unit.
  GameObject& truck = Truck({0, 0, 0}, {1, 1, 6});
  Step();
  EXPECT_TRUE(Take().empty());
  truck.transform().Rotate({0, 1, 0}, 90.0f);
  Step();
  EXPECT_EQ(Take(), (Lines{"East.enter(Truck)", "Truck.enter(East)"}));

  // A child's unit sphere under a parent scaled by 3 reaches 1.5 units.
  scene = &game.NewScene("scaled");
  Trigger("Gate", {1.9f, 0, 0});
  GameObject& body = Object("Body", {0, 0, 0});
  body.AddComponent<KinematicBody>();
  GameObject& ball = Object("Ball", {0, 0, 0}, &body.transform());
  ball.AddComponent<SphereCollider>();
  Listen(ball);
  Step();
  EXPECT_TRUE(Take().empty());
  // The ball reached 0.5 before, and the gate begins at x = 1.4. The scale sits on the parent
  // only, so this also checks that a child's shape follows a change further up.
  body.transform().SetLocalScale(glm::vec3(3.0f));
  Step();
  EXPECT_EQ(Take(), (Lines{"Gate.enter(Ball)", "Ball.enter(Gate)"}));
}

// --- membership and the static index --------------------------------------------------

TEST_F(PhysicsTest, MovedStaticCollidersAreReindexed) {
  GameObject& gate = Trigger("Gate", {20, 0, 0});
  Truck({0, 0, 0});
  Step();
  // The gate has no body, so nothing but the change of its transform tells physics that its
  // indexed place is out of date.
  gate.transform().SetPosition({0.5f, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"Gate.enter(Truck)", "Truck.enter(Gate)"}));
  gate.transform().SetPosition({-30, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"Gate.exit(Truck)", "Truck.exit(Gate)"}));

  // Moved while inactive: indexed where it is when it comes back.
  gate.SetActive(false);
  // The new place is set while the gate is out of the physics world. Coming back must use it and
  // not the last one known at x = -30.
  gate.transform().SetPosition({0, 0, 0});
  gate.SetActive(true);
  Step();
  EXPECT_EQ(Take(), (Lines{"Gate.enter(Truck)", "Truck.enter(Gate)"}));
}

// A body that stands still is not searched again, so every change around it must still tell.
TEST_F(PhysicsTest, AStillBodyHearsEveryChangeOfTheWorldAroundIt) {
  GameObject& truck = Truck({0, 0, 0});
  GameObject& gate = Trigger("Gate", {3, 0, 0});
  BoxCollider* gateBox = gate.GetComponent<BoxCollider>();
  BoxCollider* truckBox = truck.GetComponent<BoxCollider>();
  Step(2);
  EXPECT_TRUE(Take().empty());
  const Lines enter{"Truck.enter(Gate)", "Gate.enter(Truck)"};
  const Lines exit{"Truck.exit(Gate)", "Gate.exit(Truck)"};
  const Lines stay{"Truck.stay(Gate)", "Gate.stay(Truck)"};
  GameObject* late = nullptr;
  struct Case {
    const char* what;
    std::function<void()> change;
    Lines heard, next;  // in the step after the change, and in the one after that
  };
  // The rows build on each other. The gate stays switched off from its own row on, so the later
  // rows involve only Late, and the row that makes Late must run before those that drive away from
  // it or move it.
  const Case cases[] = {
      {"the gate grows over it",
       [&] {
         // The gate stands at x = 3, so a size of 6 stretches it from 0 to 6 and over the truck's
         // right half, while neither object moves.
         gateBox->SetSize({6, 1, 1});
       },
       enter, stay},
      {"the gate turns solid", [&] { gateBox->SetIsTrigger(false); }, exit, {}},
      {"and a trigger again", [&] { gateBox->SetIsTrigger(true); }, enter, stay},
      {"its own box moves off the gate",
       [&] {
         truckBox->SetCenter({-3, 0, 0});
       },
       exit,
       {}},
      {"and back",
       [&] {
         truckBox->SetCenter({0, 0, 0});
       },
       enter, stay},
      {"the gate is switched off", [&] { gateBox->SetEnabled(false); }, exit, {}},
      {"a trigger is made on it",
       [&] {
         late = &Trigger("Late", {0, 0, 0.5f});
       },
       {"Truck.enter(Late)", "Late.enter(Truck)"},
       {"Truck.stay(Late)", "Late.stay(Truck)"}},
      {"it drives off, casts looking before the step",
       [&] {
         truck.transform().SetPosition({0, 0, -9});
         RaycastHit hit;
         // The casts look at the truck's new place before the step does. Whatever they bring up to
         // date for themselves, the step must still notice the move and report the exit.
         for (int i = 0; i < 2; ++i)
           physics().Raycast({0, 5, -9}, {0, -1, 0}, 10, Physics::kAllLayers, hit);
       },
       {"Truck.exit(Late)", "Late.exit(Truck)"},
       {}},
      {"and back",
       [&] {
         truck.transform().SetPosition({0, 0, 0});
       },
       {"Truck.enter(Late)", "Late.enter(Truck)"},
       {"Truck.stay(Late)", "Late.stay(Truck)"}},
      {"and moved away",
       [&] {
         late->transform().SetPosition({0, 0, 9});
       },
       {"Truck.exit(Late)", "Late.exit(Truck)"},
       {}},
  };
  for (const Case& c : cases) {
    c.change();
    Step();
    // The truck is registered first in this test, so its line leads in each pair.
    EXPECT_EQ(Take(), c.heard) << c.what;
    Step();
    EXPECT_EQ(Take(), c.next) << c.what << ", a step later";
  }
}

TEST_F(PhysicsTest, InALargeWorldAMovedStaticColliderIsSeenAtTheNextStep) {
  // A field of 20 by 10 triggers, 3 units apart and 50 or more away from the truck. Number 137
  // stands at x = 101, z = 68, since 137 % 20 is 17 and 137 / 20 is 6.
  std::vector<GameObject*> far;
  for (int i = 0; i < 200; ++i)
    far.push_back(
        &Trigger("Far" + std::to_string(i), {50.0f + (i % 20) * 3, 0, 50.0f + (i / 20) * 3}));
  Truck({0, 0, 0});
  Step();
  EXPECT_TRUE(Take().empty());
  far[137]->transform().SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"Far137.enter(Truck)", "Truck.enter(Far137)"}));
  far[137]->transform().SetPosition({-50, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"Far137.exit(Truck)", "Truck.exit(Far137)"}));

  // Moved with its parent: the child's world placement changes too.
  GameObject& holder = Object("Holder", {80, 0, 80});
  far[3]->transform().SetParent(&holder.transform(), false);
  // With a local position of zero the trigger sits right on the holder. From here on only the
  // holder is written, so the child's own local values give no sign of its moves.
  far[3]->transform().SetLocalPosition({0, 0, 0});
  Step();
  EXPECT_TRUE(Take().empty());
  holder.transform().SetPosition({0, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"Far3.enter(Truck)", "Truck.enter(Far3)"}));
  holder.transform().SetPosition({-50, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Lines{"Far3.exit(Truck)", "Truck.exit(Far3)"}));
}

TEST_F(PhysicsTest, BodyMembershipFollowsTheHierarchy) {
  GameObject& crate = Trigger("Crate", {0, 0, 0});
  GameObject& truck = Truck({0, 0, 0});
  Step();
  Take();
  EXPECT_EQ(physics().BodyColliderCount(), 1u);

  // As a child of the truck the crate becomes part of the truck's body. The two still overlap, but
  // colliders of one body form no pair, so the overlap ends with an exit.
  crate.transform().SetParent(&truck.transform());  // loaded onto the truck
  Step();
  EXPECT_EQ(Take(), (Lines{"Crate.exit(Truck)", "Truck.exit(Crate)"}));
  EXPECT_EQ(physics().BodyColliderCount(), 2u);
  EXPECT_EQ(crate.GetComponent<BoxCollider>()->AttachedBody(), truck.GetComponent<KinematicBody>());

  crate.transform().SetParent(nullptr);
  Step();
  EXPECT_EQ(Take(), (Lines{"Crate.enter(Truck)", "Truck.enter(Crate)"}));
  EXPECT_EQ(physics().BodyColliderCount(), 1u);

  // A body switched off leaves its colliders to the static world, which never meets itself.
  truck.GetComponent<KinematicBody>()->SetEnabled(false);
  // The attachment is already gone before the next step. The exits follow only in that step, once
  // both colliders count as static.
  EXPECT_EQ(truck.GetComponent<BoxCollider>()->AttachedBody(), nullptr);
  Step();
  EXPECT_EQ(Take(), (Lines{"Crate.exit(Truck)", "Truck.exit(Crate)"}));
  truck.GetComponent<KinematicBody>()->SetEnabled(true);
  Step();
  EXPECT_EQ(Take(), (Lines{"Crate.enter(Truck)", "Truck.enter(Crate)"}));
}

// Keeps the colliders its object is inside, from the enters and exits it hears.
class Inside : public Component {
  HW_COMPONENT_INLINE(Inside)
 public:
  // Serves only to compare addresses; the pointers are never followed.
  std::set<const Collider*> inside;
  int unpaired = 0;  // an enter heard twice, or an exit without its enter
  // insert reports false when the collider was in the set already, and erase below returns 0 when
  // it was not, so each broken pairing adds one.
  void OnTriggerEnter(Collider& other) override { unpaired += !inside.insert(&other).second; }
  void OnTriggerExit(Collider& other) override { unpaired += inside.erase(&other) != 1; }
};

TEST_F(PhysicsTest, ManyMovingBodiesMeetWhatAllPairsWould) {
  // Static colliders and bodies of every kind (solid and trigger, box and sphere, some spanning
  // many cells, one far off) move, switch off and on, turn trigger and get destroyed; after
  // every step each body knows exactly the colliders that an all-pairs test finds.
  std::mt19937 random(5);
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  auto chance = [&](float p) { return uniform(0.0f, 1.0f) < p; };
  auto addShape = [&](GameObject& o, float size) -> Collider* {
    Collider* c;
    if (chance(0.25f)) {
      auto* sphere = o.AddComponent<SphereCollider>();
      sphere->SetRadius(size * 0.5f);
      c = sphere;
    } else {
      c = Box(o, {size, uniform(0.5f, 3.0f), size * uniform(0.5f, 1.5f)});
    }
    c->SetIsTrigger(chance(0.5f));
    return c;
  };
  // One in twenty is 70 to 120 units long, against a field 80 units wide, so a few shapes cover a
  // large share of the others.
  auto size = [&] { return chance(0.05f) ? uniform(70.0f, 120.0f) : uniform(0.5f, 4.0f); };
  for (int i = 0; i < 150; ++i) {
    GameObject& o = Object("Static", {uniform(-40, 40), uniform(-1, 1), uniform(-40, 40)});
    if (chance(0.3f)) o.transform().SetEulerAngles({0, uniform(0, 90), 0});
    addShape(o, size());
  }
  std::vector<GameObject*> bodies;
  for (int i = 0; i < 120; ++i) {
    GameObject& o = Object("Body", {uniform(-40, 40), uniform(-1, 1), uniform(-40, 40)});
    o.AddComponent<KinematicBody>();
    addShape(o, size());
    o.AddComponent<Inside>();
    bodies.push_back(&o);
  }
  // Put far away from the rest, so that the steps also have to cope with one body at a great
  // distance.
  bodies[7]->transform().SetPosition({5000, 0, -5000});

  // Works out by brute force what `a` should be inside of. It looks only at root objects and their
  // own colliders, which is enough because this test creates no children; with a hierarchy it
  // would miss some.
  auto expected = [&](const Collider& a) {
    std::set<const Collider*> out;
    ColliderShape sa, sb;
    a.ComputeWorldShape(sa);
    for (const Transform* t : scene->Roots()) {
      std::vector<Collider*> colliders;
      t->gameObject().GetComponents(colliders);
      for (const Collider* b : colliders) {
        // The same conditions the reports follow: not itself, present in physics, and a trigger on
        // at least one side. Since `a` always belongs to a body, the need for a body is met
        // without a check.
        if (b == &a || !b->InPhysics() || !(a.IsTrigger() || b->IsTrigger())) continue;
        if (b->AttachedBody() && b->AttachedBody() == a.AttachedBody()) continue;
        b->ComputeWorldShape(sb);
        if (ColliderShape::Overlap(sa, sb)) out.insert(b);
      }
    }
    return out;
  };
  for (int step = 0; step < 40; ++step) {
    for (size_t i = 0; i < bodies.size(); ++i) {
      GameObject& o = *bodies[i];
      auto* c = o.GetComponent<Collider>();
      o.transform().Translate({uniform(-3, 3), 0, uniform(-3, 3)}, Space::World);
      if (chance(0.03f)) c->SetEnabled(!c->Enabled());
      if (chance(0.02f)) c->SetIsTrigger(!c->IsTrigger());
      if (chance(0.01f)) {
        scene->DestroyImmediate(o);
        // The index steps back so that the loop's increment lands on the body that slid into this
        // slot. At index 0 the unsigned value wraps to its maximum and the increment brings it
        // back to 0.
        bodies.erase(bodies.begin() + static_cast<long>(i--));
      }
    }
    Step();
    for (GameObject* o : bodies) {
      auto* c = o->GetComponent<Collider>();
      auto* inside = o->GetComponent<Inside>();
      ASSERT_EQ(inside->unpaired, 0) << "step " << step;
      // A body whose collider is switched off must be inside nothing, so its listener has to have
      // heard the exits for all it was in.
      std::set<const Collider*> want = c->InPhysics() ? expected(*c) : std::set<const Collider*>{};
      ASSERT_EQ(inside->inside, want)
          << "step " << step << ", body at " << o->transform().Position().x << ", "
          << o->transform().Position().z;
    }
  }
}

TEST_F(PhysicsTest, AHugeTriggerReportsLikeASmallOne) {
  // The area spans 500 units either way, so x = -600 is outside and (300, -200) well inside, far
  // from both its centre and its edges.
  Trigger("Area", {0, 0, 0}, {1000, 10, 1000});
  GameObject& truck = Truck({-600, 0, 0});
  Step();
  EXPECT_TRUE(Take().empty());
  truck.transform().SetPosition({300, 0, -200});
  Step();
  EXPECT_EQ(Take(), (Lines{"Area.enter(Truck)", "Truck.enter(Area)"}));
}

TEST_F(PhysicsTest, ShapeSettersAndClonesCarryTheColliderFields) {
  GameObject& gate = Trigger("Gate", {3, 0, 0});
  Truck({0, 0, 0});
  Step();
  EXPECT_TRUE(Take().empty());
  gate.GetComponent<BoxCollider>()->SetSize({6, 1, 1});
  Step();
  EXPECT_EQ(Take().size(), 2u);

  // The quaternion takes w first, so (1, 0, 0, 0) is no rotation. The copy must carry the size set
  // after creation and the trigger flag, and be registered itself.
  GameObject& copy = scene->Instantiate(gate, glm::vec3(0, 0, 3), glm::quat(1, 0, 0, 0));
  auto* box = copy.GetComponent<BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Size(), glm::vec3(6, 1, 1));
  EXPECT_TRUE(box->IsTrigger());
  EXPECT_TRUE(box->InPhysics());
}

TEST_F(PhysicsTest, ContentSetsTheColliderFields) {
  TypeRegistry types;
  RegisterPlatformTypes(types);
  // The scene text names TriggerLog as a component, so the type has to be registered before the
  // scene is built.
  types.AddComponent<TriggerLog>();
  ContentLoader loader(game, types, "/nonexistent");
  std::vector<std::string> errors;
  ASSERT_TRUE(loader.LoadAssetTexts({}, errors));
  auto built = loader.BuildSceneText(R"({ "name": "yard", "objects": [
      { "name": "Gate", "layer": 3, "transform": { "position": [0, 0, 10] },
        "components": { "BoxCollider": { "size": [4, 2, 0.5], "center": [0, 1, 0],
                                         "isTrigger": true },
                        "TriggerLog": {} } },
      { "name": "Truck", "components": { "KinematicBody": {} },
        "children": [ { "name": "Blade", "transform": { "position": [0, 0, 2] },
                        "components": { "SphereCollider": { "radius": 0.75, "center": [0, 0, 1] },
                                        "TriggerLog": {} } } ] } ] })",
                                     "yard.json", "", errors);
  ASSERT_TRUE(built) << (errors.empty() ? "" : errors[0]);
  Scene& yard = game.SetScene(std::move(built));
  GameObject& gate = *yard.Find("Gate");
  GameObject& blade = *yard.Find("Truck/Blade");
  // The content gives the logs no list to write to, so they stay silent until the test connects
  // them.
  gate.GetComponent<TriggerLog>()->lines = &lines;
  blade.GetComponent<TriggerLog>()->lines = &lines;

  auto* box = gate.GetComponent<BoxCollider>();
  EXPECT_EQ(box->Size(), glm::vec3(4, 2, 0.5f));
  EXPECT_EQ(box->Center(), glm::vec3(0, 1, 0));
  EXPECT_TRUE(box->IsTrigger());
  auto* ball = blade.GetComponent<SphereCollider>();
  EXPECT_FLOAT_EQ(ball->Radius(), 0.75f);
  EXPECT_EQ(ball->AttachedBody(), yard.Find("Truck")->GetComponent<KinematicBody>());
  RaycastHit hit;
  // The gate's centre is raised by 1, so it covers y from 0 to 2 and the ray at y = 1 meets its
  // front face at z = 10 - 0.25. The mask lets through only layer 3, so the hit also proves the
  // layer was read.
  ASSERT_TRUE(physics().Raycast({0, 1, 0}, {0, 0, 1}, 20.0f, 1u << 3, hit));
  EXPECT_NEAR(hit.distance, 9.75f, 1e-5f);

  Step();
  EXPECT_TRUE(Take().empty());
  // Truck 6.5, blade 2, collider centre 1 and radius 0.75 add up to 10.25, so this checks that the
  // offsets from each level of the content are summed.
  yard.Find("Truck")->transform().SetPosition({0, 0, 6.5f});  // the ball reaches z = 10.25
  Step();
  EXPECT_EQ(Take(), (Lines{"Gate.enter(Blade)", "Blade.enter(Gate)"}));
  game.NewScene("after");  // before the loader goes
}

// A truck driving about in zones (turned ones, nested ones, one the size of a level) hears,
// every step, the pairs the general test says overlap: no more, no fewer, also where it drives
// a long way inside one zone, turns, tilts, grows, and where a zone moves under it.
TEST_F(PhysicsTest, ATruckDrivingInZonesMeetsWhatTheGeneralTestSays) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<BoxCollider*> zones;
  auto zone = [&](const glm::vec3& at, const glm::vec3& size, float yaw) {
    GameObject& o = Object("Zone" + std::to_string(zones.size()), at);
    o.transform().SetRotation(glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
    zones.push_back(Box(o, size, true));
  };
  zone({0, 0, 0}, {300, 6, 300}, 0.0f);  // the level's bounds: in the list of large ones
  zone({0, 0, 0}, {30, 4, 20}, 0.4f);
  zone({5, 0, 3}, {8, 3, 8}, -1.1f);     // inside the one before
  zone({-12, 0, -6}, {10, 3, 6}, 0.0f);  // straight: the bounds decide for straight ones
  for (int i = 0; i < 12; ++i)
    zone({u(random) * 20, 0, u(random) * 20}, {2 + u(random), 2, 2 + u(random)}, u(random) * 3);
  GameObject& truck = Object("Truck", {0, 0.9f, 0});
  truck.AddComponent<KinematicBody>();
  std::vector<BoxCollider*> parts = {Box(truck, {1.8f, 1.6f, 3.4f}, true),
                                     Box(truck, {1.6f, 1.2f, 2.0f}, true, {0, 0.1f, -2.8f})};
  std::set<std::pair<const Collider*, const Collider*>> heard;
  struct Hear : Component {
    HW_COMPONENT_INLINE(Hear)
   public:
    std::set<std::pair<const Collider*, const Collider*>>* heard = nullptr;
    const Collider* self = nullptr;
    void OnTriggerEnter(Collider& other) override { heard->insert({self, &other}); }
    void OnTriggerExit(Collider& other) override { heard->erase({self, &other}); }
  };
  // each part on a child of its own, so that a listener hears that part only
  for (BoxCollider*& part : parts) {
    GameObject& child = Object("Part", {0, 0, 0}, &truck.transform());
    child.transform().SetLocalPosition({0, 0, 0});
    BoxCollider* moved = Box(child, part->Size(), true, part->Center());
    part->SetEnabled(false);
    part = moved;
    auto* hear = child.AddComponent<Hear>();
    hear->heard = &heard;
    hear->self = part;
  }
  glm::vec3 at(0, 0.9f, 0);
  float heading = 0;
  int inside = 0, moved = 0;
  BoxCollider* away = nullptr;
  glm::vec3 shift(0.0f);
  for (int step = 0; step < 3000; ++step) {
    // mostly a slow drive, now and then a jump, a sharp turn, a tilt or a bigger truck
    heading += u(random) * (step % 97 == 0 ? 2.0f : 0.05f);
    at += glm::vec3(std::sin(heading), 0, std::cos(heading)) * (0.08f + 0.05f * u(random));
    if (step % 211 == 0) at = {u(random) * 25, 0.9f, u(random) * 25};
    at.x = std::clamp(at.x, -40.0f, 40.0f);
    at.z = std::clamp(at.z, -40.0f, 40.0f);
    truck.transform().SetPosition(at);
    glm::quat turn = glm::angleAxis(heading, glm::vec3(0, 1, 0));
    if (step % 400 > 380) turn = turn * glm::angleAxis(0.2f, glm::vec3(1, 0, 0));  // dumping
    truck.transform().SetRotation(turn);
    truck.transform().SetLocalScale(glm::vec3(step % 700 > 650 ? 1.3f : 1.0f));
    // now and then a zone the truck is deep inside moves away from under it, and back
    if (step % 100 == 50)
      for (size_t z = step % 200 == 50 ? 0 : 1; z < zones.size(); ++z) {
        ColliderShape a, b;
        parts[0]->ComputeWorldShape(a);
        zones[z]->ComputeWorldShape(b);
        if (ColliderShape::CentreDepth(a, b) > 0.3f) {  // slid until the truck is at its edge
          away = zones[z];
          shift = glm::vec3(a.center.x - b.center.x > 0 ? -1 : 1, 0, 0) *
                  (std::abs(a.center.x - b.center.x) + b.boundsMax.x - b.center.x - 0.2f);
          away->transform().SetPosition(away->transform().Position() + shift);
          ++moved;
          break;
        }
      }
    if (step % 100 == 60 && away) {
      away->transform().SetPosition(away->transform().Position() - shift);
      away = nullptr;
    }
    Step();
    std::set<std::pair<const Collider*, const Collider*>> expected;
    for (const BoxCollider* part : parts) {
      ColliderShape a;
      part->ComputeWorldShape(a);
      for (const BoxCollider* z : zones) {
        ColliderShape b;
        z->ComputeWorldShape(b);
        if (ColliderShape::OverlapGeneral(a, b)) expected.insert({part, z});
        inside += ColliderShape::CentreDepth(a, b) > 0.5f;
      }
    }
    ASSERT_EQ(heard, expected) << "step " << step;
  }
  EXPECT_GT(inside, 3000) << "the parts spend most steps deep inside zones";
  EXPECT_GE(moved, 20);
}

// --- shapes ---------------------------------------------------------------------------

ColliderShape BoxAt(const glm::vec3& c, const glm::vec3& size = glm::vec3(1.0f),
                    const glm::vec3& eulerDegrees = glm::vec3(0.0f)) {
  ColliderShape s;
  // SetBox wants half extents while these helpers take full sizes, hence the halving.
  s.SetBox(c, glm::quat(glm::radians(eulerDegrees)), size * 0.5f);
  return s;
}
// The same configuration turned as a whole by `turn` about the origin.
ColliderShape TurnedBoxAt(const glm::quat& turn, const glm::vec3& c,
                          const glm::vec3& eulerDegrees) {
  ColliderShape s;
  // Position and rotation are both turned from the left, which keeps the boxes of a pair in the
  // same relation to each other.
  s.SetBox(turn * c, turn * glm::quat(glm::radians(eulerDegrees)), glm::vec3(0.5f));
  return s;
}
ColliderShape SphereAt(const glm::vec3& c, float r) {
  ColliderShape s;
  s.SetSphere(c, r);
  return s;
}

TEST(ColliderShape, OverlapIsStrictAndOriented) {
  struct Case {
    const char* what;
    ColliderShape a, b;
    bool overlap;
  };
  // For the sphere near the corner the gap is 0.3 on each axis, so the distance is about 0.52,
  // just over the radius of 0.5. A cube turned by 45 degrees reaches 0.707 along x, so at 1.15 it
  // meets the straight one, as 0.5 + 0.707 is 1.207.
  const Case cases[] = {
      {"boxes sharing a face", BoxAt({0, 0, 0}), BoxAt({1, 0, 0}), false},
      {"boxes overlapping a little", BoxAt({0, 0, 0}), BoxAt({0.999f, 0, 0}), true},
      {"spheres touching", SphereAt({0, 0, 0}, 0.5f), SphereAt({1, 0, 0}, 0.5f), false},
      {"spheres overlapping", SphereAt({0, 0, 0}, 0.5f), SphereAt({0.99f, 0, 0}, 0.5f), true},
      {"sphere touching a face", SphereAt({1, 0, 0}, 0.5f), BoxAt({0, 0, 0}), false},
      {"sphere into a face", SphereAt({0.99f, 0, 0}, 0.5f), BoxAt({0, 0, 0}), true},
      {"sphere near a corner, bounds overlap", SphereAt({0.8f, 0.8f, 0.8f}, 0.5f), BoxAt({0, 0, 0}),
       false},
      {"turned box: bounds overlap, boxes do not", BoxAt({0, 0, 0}),
       BoxAt({1.1f, 0, 1.1f}, glm::vec3(1.0f), {0, 45, 0}), false},
      {"turned box reaches where a straight one would not", BoxAt({0, 0, 0}),
       BoxAt({1.15f, 0, 0}, glm::vec3(1.0f), {0, 45, 0}), true},
      {"straight box at the same place", BoxAt({0, 0, 0}), BoxAt({1.15f, 0, 0}), false},
      // Only the cross product of the two edges (world y) separates these two.
      {"crossed edges apart", BoxAt({0, 0, 0}, glm::vec3(1.0f), {0, 0, 45}),
       BoxAt({0, 1.424f, 0}, glm::vec3(1.0f), {45, 0, 0}), false},
      {"crossed edges through", BoxAt({0, 0, 0}, glm::vec3(1.0f), {0, 0, 45}),
       BoxAt({0, 1.40f, 0}, glm::vec3(1.0f), {45, 0, 0}), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColliderShape::Overlap(c.a, c.b), c.overlap) << c.what;
    // The answer must not depend on which shape comes first.
    EXPECT_EQ(ColliderShape::Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
  }
  // Crossed edges turned off the world axes, so that their bounds overlap: only the cross
  // product of the two edges tells them apart.
  const glm::quat turn = glm::angleAxis(glm::radians(40.0f), glm::normalize(glm::vec3(1, 1, 0)));
  for (float gap : {0.01f, -0.01f}) {
    ColliderShape a = TurnedBoxAt(turn, {0, 0, 0}, {0, 0, 45});
    ColliderShape b = TurnedBoxAt(turn, {0, std::sqrt(2.0f) + gap, 0}, {45, 0, 0});
    // Makes sure the case tests what it is meant to: if the bounds were apart, a plain bounds
    // check could give the right answer without the edge axis.
    ASSERT_TRUE(a.BoundsOverlap(b));
    EXPECT_EQ(ColliderShape::Overlap(a, b), gap < 0) << gap;
  }
}

// Turned boxes against a plain separating-axis test in double precision: every one of the 15
// axes, normalised, parallel edges skipped. Pairs closer to touching than its rounding could
// tell are left out; touching faces are checked exactly above and below.
TEST(ColliderShape, TurnedBoxesMeetAsTheSeparatingAxesSay) {
  using dvec = glm::dvec3;
  auto reference = [](const ColliderShape& a, const ColliderShape& b, double& nearest) {
    const dvec t = dvec(b.center) - dvec(a.center);
    // Half the length of the box's shadow on the axis `l`: each half extent counts by how far its
    // own axis leans along `l`. A cube with half extents 0.5 has 0.5 on a face axis and 0.707 on
    // the diagonal between two.
    auto radius = [](const ColliderShape& s, const dvec& l) {
      double r = 0;
      for (int i = 0; i < 3; ++i) r += s.halfExtents[i] * std::abs(glm::dot(dvec(s.axis[i]), l));
      return r;
    };
    std::vector<dvec> axes;
    for (int i = 0; i < 3; ++i) axes.push_back(dvec(a.axis[i])), axes.push_back(dvec(b.axis[i]));
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const dvec l = glm::cross(dvec(a.axis[i]), dvec(b.axis[j]));
        // The cross product of nearly parallel edges has almost no length, and normalising it
        // would yield noise. The face axes already cover that arrangement.
        if (glm::length(l) > 1e-3) axes.push_back(glm::normalize(l));
      }
    nearest = 1e30;
    bool overlap = true;
    for (const dvec& l : axes) {
      // Positive when the two shadows overlap on this axis. A single axis with no overlap is
      // enough to prove the boxes apart, touching included.
      const double margin = radius(a, l) + radius(b, l) - std::abs(glm::dot(t, l));
      nearest = std::min(nearest, std::abs(margin));
      if (margin <= 0) overlap = false;
    }
    return overlap;
  };
  std::mt19937 random(11);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  // about y only (a level's trees), a little off upright (a truck on a slope), anyhow
  auto turn = [&](int kind) {
    const glm::quat yaw = glm::angleAxis(u(random) * 3.2f, glm::vec3(0, 1, 0));
    if (kind == 0) return yaw;
    if (kind == 1)
      return glm::normalize(yaw * glm::angleAxis(u(random) * 0.05f, glm::vec3(1, 0, 0)));
    return glm::normalize(glm::quat(u(random), u(random), u(random), u(random)));
  };
  int checked = 0, overlapping = 0;
  for (int k = 0; k < 20000; ++k) {
    const glm::vec3 at(u(random) * 200, u(random), u(random) * 200);
    ColliderShape a, b;
    // k % 3 and k / 3 % 3 together run through all nine pairings of the three kinds of turn; k =
    // 5, for example, takes kind 2 for a and kind 1 for b. The constants keep each half extent
    // above zero.
    a.SetBox(at, turn(k % 3), {1.2f + u(random), 0.7f + u(random) * 0.5f, 1.5f + u(random)});
    b.SetBox(at + glm::vec3(u(random) * 4, u(random) * 2, u(random) * 4), turn(k / 3 % 3),
             {1.6f + u(random), 1.0f + u(random) * 0.5f, 1.6f + u(random)});
    double nearest = 0;
    const bool expected = reference(a, b, nearest);
    // Positions lie up to 200 units out, where a float is already coarse, so a margin under a
    // thousandth says nothing reliable about which answer is right.
    if (nearest < 1e-3) continue;
    ++checked;
    overlapping += expected;
    ASSERT_EQ(ColliderShape::Overlap(a, b), expected) << k;
    ASSERT_EQ(ColliderShape::Overlap(b, a), expected) << k << " (swapped)";
  }
  // Guards against a test that passes by checking little: enough pairs must survive the filter,
  // and each of the two answers must occur thousands of times.
  EXPECT_GT(checked, 15000);
  EXPECT_GT(overlapping, 3000);
  EXPECT_LT(overlapping, checked - 3000);
  // A box turned about y standing on a floor touches it; one sunk into it a little overlaps.
  for (float sink : {0.0f, 0.01f}) {
    const ColliderShape floor = BoxAt({0, -0.5f, 0}, {40, 1, 40});
    ColliderShape box;
    // The half height is 0.75, so without sink the bottom face lies exactly at y = 0, on the
    // floor's top face.
    box.SetBox({3, 0.75f - sink, -2}, glm::angleAxis(0.7f, glm::vec3(0, 1, 0)), {1, 0.75f, 1.5f});
    EXPECT_EQ(ColliderShape::Overlap(box, floor), sink > 0) << sink;
    EXPECT_EQ(ColliderShape::Overlap(floor, box), sink > 0) << sink;
  }
}

// Boxes turned about y only take a shortcut; its answers must be the general test's, pair for
// pair, also where the boxes touch or nearly do (shared faces, a box standing on another,
// corners at faces) and where the rounding of the two computations could part them.
TEST(ColliderShape, UprightBoxesMeetAsTheGeneralTestSays) {
  std::mt19937 random(23);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  auto yaw = [&] { return glm::angleAxis(u(random) * 3.2f, glm::vec3(0, 1, 0)); };
  auto size = [&] {
    return glm::vec3(1.0f + u(random) * 0.9f, 0.6f + u(random) * 0.5f, 1.4f + u(random) * 0.9f);
  };
  int compared = 0, overlapping = 0;
  auto compare = [&](const ColliderShape& a, const ColliderShape& b, int k) {
    ASSERT_TRUE(a.upright && b.upright) << k;
    const bool general = ColliderShape::OverlapGeneral(a, b);
    ASSERT_EQ(ColliderShape::Overlap(a, b), general) << k;
    ASSERT_EQ(ColliderShape::Overlap(b, a), ColliderShape::OverlapGeneral(b, a)) << k;
    ++compared;
    overlapping += general;
  };
  // anywhere near each other
  for (int k = 0; k < 20000; ++k) {
    const glm::vec3 at(u(random) * 200, u(random), u(random) * 200);
    ColliderShape a, b;
    a.SetBox(at, yaw(), size() * 0.5f);
    // every fifth one a zone the other may stand in
    const float zone = k % 5 ? 1.0f : 8.0f + u(random) * 6.0f;
    b.SetBox(at + glm::vec3(u(random) * 2.5f * zone, u(random) * 0.6f, u(random) * 2.5f * zone),
             k % 4 ? yaw() : glm::quat(1, 0, 0, 0), size() * 0.5f * glm::vec3(zone, 1, zone));
    compare(a, b, k);
  }
  EXPECT_GT(overlapping, 3000);
  EXPECT_LT(overlapping, compared - 3000);
  // Touching and all but touching: b's face, or its corner, placed on a face of a along one of
  // a's axes or on top of it, then moved by a few units of rounding up to a few thousandths,
  // and turned by as little.
  const float nudges[] = {0.0f,   1e-7f, -1e-7f, 3e-7f, -3e-7f, 1e-6f, -1e-6f, 1e-5f,
                          -1e-5f, 4e-5f, -4e-5f, 1e-4f, -1e-4f, 1e-3f, -1e-3f};
  const float turns[] = {0.0f, 1e-6f, -1e-5f, 1e-3f, 0.7853982f};  // the last: corner first
  int k = 100000;
  // (side 3: a box all but flat, or flat, its centre on a's face)
  for (int side = 0; side < 4; ++side)
    for (float nudge : nudges)
      for (float turn : turns)
        for (int repeat = 0; repeat < 40; ++repeat, ++k) {
          const float angle = u(random) * 3.2f;
          const glm::quat qa = glm::angleAxis(angle, glm::vec3(0, 1, 0));
          const glm::quat qb = glm::angleAxis(angle + turn, glm::vec3(0, 1, 0));
          const glm::vec3 ea = size() * 0.5f;
          const glm::vec3 eb = side < 3 ? size() * 0.5f : size() * (repeat % 2 ? 1e-6f : 0.0f);
          ColliderShape a, b;
          const float far = repeat % 3 ? 2.0f : 60.0f;  // far out, rounding moves b more
          a.SetBox({u(random) * far, u(random), u(random) * far}, qa, ea);
          // b's extent along the axis, at its turn (a corner reaches sqrt2 further at 45 degrees)
          const float c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
          glm::vec3 offset(0.0f);
          if (side == 0) offset = a.axis[0] * (ea.x + eb.x * c + eb.z * s);
          if (side == 1) offset = a.axis[2] * (ea.z + eb.z * c + eb.x * s);
          if (side == 2) offset = glm::vec3(0, ea.y + eb.y, 0);
          if (side == 3) offset = a.axis[repeat % 4 < 2 ? 0 : 2] * (repeat % 4 < 2 ? ea.x : ea.z);
          const glm::vec3 slide = side == 2   ? glm::vec3(0)
                                  : side == 3 ? glm::vec3(0, u(random) * 0.3f, 0)
                                              : a.axis[side == 0 ? 2 : 0] * u(random);
          b.SetBox(a.center + offset * (1.0f + nudge) + slide, qb, eb);
          compare(a, b, k);
        }
  // exactly stacked: the shared face decides alone
  for (float sink : {0.0f, 1e-6f, 1e-3f}) {
    ColliderShape a, b;
    a.SetBox({2, 0.5f, 3}, glm::angleAxis(0.3f, glm::vec3(0, 1, 0)), {1, 0.5f, 2});
    b.SetBox({2.5f, 1.75f - sink, 3}, glm::angleAxis(1.1f, glm::vec3(0, 1, 0)), {1, 0.75f, 1});
    compare(a, b, -1);
    EXPECT_EQ(ColliderShape::Overlap(a, b), sink > 0) << sink;
  }
}

// --- casts ----------------------------------------------------------------------------

class CastTest : public PhysicsTest {
 protected:
  // Ground: top face at y = 0 over [-50, 50] in x and z.
  GameObject& ground = Ground();
  // Runs while the fixture is being constructed. It can use the game and the scene because they
  // belong to the base class, which is complete by then.
  GameObject& Ground() {
    GameObject& g = Object("Ground", {0, -0.5f, 0});
    Box(g, {100, 1, 100});
    return g;
  }
};

TEST_F(CastTest, RayHitsCountUpToTheMaximumDistance) {
  // Straight down 10 units onto the ground, or 4 units onto the top of a ball.
  GameObject& ball = Object("Ball", {30, 5, 30});
  ball.AddComponent<SphereCollider>()->SetRadius(1.0f);
  ball.SetLayer(2);
  struct Case {
    glm::vec3 origin;
    uint32_t mask;
    float distance, maxDistance;
    bool hits;
  };
  // A hit at exactly the maximum distance counts: 10.0 hits where 9.999 misses. The ball's top is
  // at y = 6, which gives 4 from a start at 10, and its layer 2 corresponds to mask 4.
  const Case cases[] = {
      {{3, 10, 4}, 1u, 10.0f, 10.001f, true},  {{3, 10, 4}, 1u, 10.0f, 10.0f, true},
      {{3, 10, 4}, 1u, 10.0f, 9.999f, false},  {{3, 10, 4}, 1u, 10.0f, INFINITY, true},
      {{30, 10, 30}, 4u, 4.0f, 4.001f, true},  {{30, 10, 30}, 4u, 4.0f, 4.0f, true},
      {{30, 10, 30}, 4u, 4.0f, 3.999f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxDistance);
    RaycastHit hit;
    bool hits = physics().Raycast(c.origin, {0, -1, 0}, c.maxDistance, c.mask, hit);
    EXPECT_EQ(hits, c.hits);
    if (!hits) continue;
    EXPECT_FLOAT_EQ(hit.distance, c.distance);
    glm::vec3 point = c.origin - glm::vec3(0, c.distance, 0);
    EXPECT_NEAR(glm::distance(hit.point, point), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(hit.collider->gameObject().Name(), c.mask == 1u ? "Ground" : "Ball");
  }
}

TEST_F(CastTest, RayFindsTheNearestOnTheMaskedLayers) {
  GameObject& near = Object("Near", {0, 0.5f, 10});
  Box(near);
  near.SetLayer(3);
  GameObject& far = Object("Far", {0, 0.5f, 20});
  Box(far);
  far.SetLayer(5);
  GameObject& ball = Object("Ball", {0, 0.5f, 30});
  ball.AddComponent<SphereCollider>();
  ball.SetLayer(5);
  GameObject& mist = Object("Mist", {0, 0.5f, 5});
  Box(mist, glm::vec3(1.0f), true);
  mist.SetLayer(3);
  Step();

  struct Case {
    const char* what;
    uint32_t mask;
    bool hitTriggers;
    const char* hits;  // nullptr: nothing
    float distance;
  };
  // Distances run to the front faces, half a unit before each centre. With layers 0 and 1 only the
  // ground would qualify, and the ray runs level at y = 0.5 above it, so nothing is hit.
  const Case cases[] = {
      {"everything", Physics::kAllLayers, true, "Mist", 4.5f},
      {"no triggers", Physics::kAllLayers, false, "Near", 9.5f},
      {"layer 5", 1u << 5, true, "Far", 19.5f},
      {"layers 0 and 1", 0b11u, true, nullptr, 0},
      {"layer 3 without triggers", 1u << 3, false, "Near", 9.5f},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    // The direction has length 2 on purpose. The distance must still come out in world units, 4.5
    // for Mist and not 2.25.
    bool hits = physics().Raycast({0, 0.5f, 0}, {0, 0, 2}, 100.0f, c.mask, hit, c.hitTriggers);
    ASSERT_EQ(hits, c.hits != nullptr) << c.what;
    if (!hits) continue;
    EXPECT_EQ(hit.collider->gameObject().Name(), c.hits) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f) << c.what;
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 0, -1)), 0.0f, 1e-5f) << c.what;
  }
  // Past the boxes, the sphere: its normal points back at the ray.
  far.SetActive(false);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0.8f, 0}, {0, 0, 1}, 100.0f, 1u << 5, hit));
  EXPECT_EQ(hit.collider, ball.GetComponent<SphereCollider>());
  // The ray passes 0.3 above the ball's centre, so it enters sqrt(0.25 - 0.09) = 0.4 before the
  // centre plane, at z = 29.6.
  EXPECT_NEAR(hit.point.z, 30.0f - std::sqrt(0.25f - 0.09f), 1e-4f);
  EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-5f);
  EXPECT_LT(hit.normal.z, 0.0f);
}

TEST_F(CastTest, RayStartingInsideAColliderPassesOutOfIt) {
  RaycastHit hit;
  // The ray starts at the centre of the ground box and leaves through its top face, and neither
  // that face nor the start counts as a hit.
  EXPECT_FALSE(physics().Raycast({0, -0.5f, 0}, {0, 1, 0}, 100.0f, Physics::kAllLayers, hit));
  GameObject& roof = Object("Roof", {0, 5, 0});
  Box(roof, {10, 1, 10});
  ASSERT_TRUE(physics().Raycast({0, -0.5f, 0}, {0, 1, 0}, 100.0f, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Roof");
  // From y = -0.5 to the roof's underside at 4.5.
  EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
}

TEST_F(CastTest, RayMeetsTurnedBoxesAndMovedObjectsWhereTheyAreNow) {
  // A wall turned 45 degrees about y: the ray along +x meets its corner.
  GameObject& wall = Object("Wall", {10, 0.5f, 0});
  wall.transform().SetEulerAngles({0, 45, 0});
  Box(wall, {2, 1, 2});
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast({0, 0.5f, 0}, {1, 0, 0}, 100.0f, Physics::kAllLayers, hit));
  // The half diagonal of the 2 by 2 footprint is sqrt(2), so the corner stands at x = 8.59 and not
  // at the 9 of a straight wall.
  EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-4f);

  // The truck moved in this frame's update, after the last step: the ray sees the new place.
  GameObject& truck = Truck({0, 0.5f, 30});
  Step();
  // No step runs between this move and the ray, so the cast itself has to take the new position
  // into account.
  truck.transform().SetPosition({5, 0.5f, 0});
  ASSERT_TRUE(physics().Raycast({0, 0.5f, 0}, {1, 0, 0}, 100.0f, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Truck");
  EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
  // So does a static box moved since, though the ray stops short of where it was.
  wall.transform().SetPosition({2, 0.5f, 0});
  truck.SetActive(false);
  // The limit of 5 ends the ray before the wall's old corner at 8.59, so a search that went by the
  // old place would find nothing.
  ASSERT_TRUE(physics().Raycast({0, 0.5f, 0}, {1, 0, 0}, 5.0f, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Wall");
  EXPECT_NEAR(hit.distance, 2.0f - std::sqrt(2.0f), 1e-4f);
}

TEST_F(CastTest, LongRaysCrossTheGrid) {
  // A field of posts high above the ray fills the grid; the ray crosses it corner to corner.
  for (int x = -44; x <= 44; x += 8)
    for (int z = -44; z <= 44; z += 8) Box(Object("High", {x, 10, z}));
  GameObject& post = Object("Post", {-40, 1, 37});
  Box(post, {1, 2, 1});
  const glm::vec3 origin(45, 1, -41);
  // Aimed at the post's centre, about 115 units away. Beyond is placed on the same line at 130,
  // hidden behind the post until that is switched off.
  const glm::vec3 dir = glm::normalize(glm::vec3(-40, 1, 37) - origin);
  GameObject& beyond = Object("Beyond", origin + dir * 130.0f);
  Box(beyond);
  ColliderShape shape;
  post.GetComponent<BoxCollider>()->ComputeWorldShape(shape);
  float expected;
  glm::vec3 normal;
  // The expected distance comes from the post's shape alone, without any search through the world,
  // so the cast below is checked for finding the right collider along the way.
  ASSERT_TRUE(shape.Raycast(origin, dir, 1000.0f, expected, normal));

  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(origin, dir, 1000.0f, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Post");
  EXPECT_FLOAT_EQ(hit.distance, expected);
  EXPECT_FALSE(physics().Raycast(origin, dir, expected - 0.01f, Physics::kAllLayers, hit));
  post.SetActive(false);
  // An endless ray still has to finish and to reach a box that lies outside the field of posts.
  ASSERT_TRUE(physics().Raycast(origin, dir, INFINITY, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Beyond");
}

TEST_F(CastTest, BoxCastDownReachesTheGroundWithinTheMaximumDistance) {
  struct Case {
    float maxDistance;
    bool hits;
  };
  // The box's half height of 0.5 puts its bottom at y = 4.5, and that is the distance it can fall.
  // As with rays, reaching the limit exactly is a hit.
  const Case cases[] = {{4.501f, true}, {4.5f, true}, {4.499f, false}, {50.0f, true}};
  for (const Case& c : cases) {
    RaycastHit hit;
    bool hits = physics().BoxCast({2, 5, 3}, {1, 0.5f, 2}, glm::quat(1, 0, 0, 0), {0, -1, 0},
                                  c.maxDistance, Physics::kAllLayers, hit);
    EXPECT_EQ(hits, c.hits) << c.maxDistance;
    if (!hits) continue;
    EXPECT_NEAR(hit.distance, 4.5f, 1e-5f);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
  }
  RaycastHit hit;
  EXPECT_FALSE(physics().BoxCast({2, 5, 3}, {1, 0.5f, 2}, glm::quat(1, 0, 0, 0), {0, -1, 0}, 50.0f,
                                 1u << 4, hit))
      << "ground is on layer 0";
  // This box covers y from -0.5 to 0.5 and so overlaps the ground from the start; the cast passes
  // over it just as a ray does with a collider it begins in.
  EXPECT_FALSE(physics().BoxCast({2, 0, 3}, {1, 0.5f, 2}, glm::quat(1, 0, 0, 0), {0, -1, 0}, 50.0f,
                                 Physics::kAllLayers, hit))
      << "a box starting in the ground does not hit it";
}

TEST_F(CastTest, BoxCastMeetsTurnedBoxesAndSpheres) {
  GameObject& wall = Object("Wall", {10, 0.5f, 0});
  Box(wall, {1, 4, 20});  // face at x = 9.5
  RaycastHit hit;
  glm::quat turned(glm::radians(glm::vec3(0, 45, 0)));
  ASSERT_TRUE(physics().BoxCast({0, 0.5f, 0}, glm::vec3(0.5f), turned, {1, 0, 0}, 100.0f,
                                Physics::kAllLayers, hit));
  // Turned by 45 degrees, the unit cube reaches sqrt(0.5) = 0.707 ahead of its centre, so it stops
  // at 8.79 where a straight one would travel 9.
  EXPECT_NEAR(hit.distance, 9.5f - std::sqrt(0.5f), 1e-4f) << "the turned cube leads with an edge";
  EXPECT_NEAR(hit.point.x, 9.5f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(-1, 0, 0)), 0.0f, 1e-5f);

  wall.SetActive(false);
  GameObject& ball = Object("Ball", {5, 0.5f, 1.1f});
  ball.AddComponent<SphereCollider>()->SetRadius(1.0f);
  // The cube's edge at z = 0.5 meets the ball: (4.5 - t)^2 + 0.6^2 = 1.
  ASSERT_TRUE(physics().BoxCast({0, 0.5f, 0}, glm::vec3(0.5f), glm::quat(1, 0, 0, 0), {1, 0, 0},
                                100.0f, Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Ball");
  // The edge is 0.6 beside the ball's centre, so contact is sqrt(1 - 0.36) = 0.8 before it, at x =
  // 4.2. The cube's front began at 0.5, which leaves 3.7 to travel. The normal points from the
  // ball's centre to the contact.
  EXPECT_NEAR(hit.distance, 3.7f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit.point, glm::vec3(4.2f, 0.5f, 0.5f)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(-0.8f, 0, -0.6f)), 0.0f, 1e-4f);
  // Head on, the cube's face meets the ball's front.
  ball.transform().SetPosition({5, 0.5f, 0});
  ASSERT_TRUE(physics().BoxCast({0, 0.5f, 0}, glm::vec3(0.5f), glm::quat(1, 0, 0, 0), {1, 0, 0},
                                100.0f, Physics::kAllLayers, hit));
  // The ball's front is at x = 4 and the cube's face starts at 0.5.
  EXPECT_NEAR(hit.distance, 3.5f, 1e-4f);
}

TEST_F(CastTest, BoxCastMeetsEdgeToEdge) {
  // A cube on its edge (turned about z) rises towards a cube on its edge turned about x: the
  // crossed edges meet when the centres are sqrt(2) apart.
  GameObject& above = Object("Above", {0, 13, 0});
  above.transform().SetEulerAngles({45, 0, 0});
  Box(above);
  RaycastHit hit;
  glm::quat onEdge(glm::radians(glm::vec3(0, 0, 45)));
  ASSERT_TRUE(physics().BoxCast({0, 10, 0}, glm::vec3(0.5f), onEdge, {0, 1, 0}, 10.0f,
                                Physics::kAllLayers, hit));
  EXPECT_EQ(hit.collider->gameObject().Name(), "Above");
  // The centres start 3 apart and meet at sqrt(2) apart, so the cube travels about 1.59. The
  // contact lies on the upper cube's lowest edge, sqrt(0.5) under its centre, and the normal
  // points down against the motion.
  EXPECT_NEAR(hit.distance, 3.0f - std::sqrt(2.0f), 1e-4f);
  EXPECT_NEAR(glm::distance(hit.point, glm::vec3(0, 13 - std::sqrt(0.5f), 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hit.normal, glm::vec3(0, -1, 0)), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace hw
