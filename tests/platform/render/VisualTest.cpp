/*
 * Checks the visual components and the audio clip through the behaviour a game sees. The tests
 * build a Game and a Scene in memory, add components to objects, step time with fixed calls of
 * Game::Frame, and read the resulting state back instead of drawing anything. Content loading is
 * imitated by SetString, a field visitor that is handed to Reflect and changes a single named
 * string. Expected counts and positions follow from frame time multiplied by the configured rates,
 * so changing a frame count or a rate means working out the numbers next to it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/AssetStore.h"
#include "platform/engine/Game.h"
#include "platform/engine/Reflect.h"
#include "platform/engine/Scene.h"
#include "platform/render/AudioClip.h"
#include "platform/render/FloatingText.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/services/HeadlessServices.h"

namespace hw {
namespace {

// Sets one string field by name, as content loading does.
class SetString : public Fields {
 public:
  SetString(const char* name, std::string value) : name_(name), value_(std::move(value)) {}
  void Bool(const char*, bool&) override {}
  void Int(const char*, int&) override {}
  void Float(const char*, float&) override {}
  // Reflect offers its fields one after another; only the one whose name has the same characters
  // as name_ is written. The empty overrides leave fields of other kinds as they were.
  void String(const char* n, std::string& v) override {
    if (name_ == n) v = value_;
  }
  void Vec2(const char*, glm::vec2&) override {}
  void Vec3(const char*, glm::vec3&) override {}
  void Vec4(const char*, glm::vec4&) override {}
  void Quat(const char*, glm::quat&) override {}
  void Ref(const char*, const RefSlot&) override {}
  void List(const char*, const ListSlot&) override {}
  void Struct(const char*, const StructSlot&) override {}
  void Handler(const char*, HandlerRef&) override {}

 private:
  std::string name_, value_;
};

TEST(MeshRenderer, MeshNamesFromContentSelectTheKindAndUnknownNamesAreReported) {
  Game game;
  auto log = std::make_unique<MemoryLog>();
  // The game takes ownership of the log in SetLog, so the plain pointer has to be taken before the
  // move. It stays usable as long as the game keeps that log.
  MemoryLog* lines = log.get();
  game.SetLog(std::move(log));
  Scene& scene = game.NewScene("meshes");
  scene.Activate();
  const std::pair<const char*, MeshKind> names[] = {
      {"cube", MeshKind::Cube},     {"cylinder", MeshKind::Cylinder}, {"cone", MeshKind::Cone},
      {"sphere", MeshKind::Sphere}, {"plane", MeshKind::Plane},       {"quad", MeshKind::Quad}};
  // Runs the table in both directions: the name read by Reflect must give the kind, and MeshName
  // must give back the same name, so the two mappings cannot drift apart.
  for (auto [name, kind] : names) {
    MeshRenderer r;
    SetString set("mesh", name);
    r.Reflect(set);
    EXPECT_EQ(r.Mesh(), kind) << name;
    EXPECT_STREQ(MeshRenderer::MeshName(kind), name);
  }
  // an unknown name keeps a drawable mesh and says so once the object wakes up
  Scene* loading = new Scene(game, "loading");
  GameObject& o = loading->CreateObject("Rock");
  auto* r = o.AddComponent<MeshRenderer>();
  // Set before the bad name arrives, to show that a failed lookup leaves the current mesh alone.
  r->SetMesh(MeshKind::Sphere);
  SetString bad("mesh", "pyramid");
  r->Reflect(bad);
  EXPECT_EQ(r->Mesh(), MeshKind::Sphere);
  // The scene becomes the game's here, and its object wakes up. The log must then hold exactly one
  // line, which also proves that the six known names above logged nothing.
  game.SetScene(std::unique_ptr<Scene>(loading));
  ASSERT_EQ(lines->lines.size(), 1u);
  EXPECT_NE(lines->lines[0].find("Rock"), std::string::npos);
  EXPECT_NE(lines->lines[0].find("pyramid"), std::string::npos);
}

TEST(MeshRenderer, ClonesShareTheMaterialAndKeepTheMesh) {
  Game game;
  auto made = std::make_unique<Material>();
  made->SetName("Dash");
  // Add takes ownership and returns a reference of a more general type. The cast back is valid
  // because the object just added is a Material.
  Material& dash = static_cast<Material&>(game.Assets().Add(std::move(made)));
  Scene& scene = game.NewScene("clone");
  GameObject& line = scene.CreateObject("Dash");
  auto* r = line.AddComponent<MeshRenderer>();
  r->SetMesh(MeshKind::Plane);
  r->SetSharedMaterial(&dash);
  GameObject& copy = scene.Instantiate(line);
  auto* rc = copy.GetComponent<MeshRenderer>();
  EXPECT_EQ(rc->Mesh(), MeshKind::Plane);
  EXPECT_EQ(rc->SharedMaterial(), &dash);
  dash.SetTextureTiling({1, 3.5f});  // one shared material: both renderers see it
  EXPECT_EQ(r->SharedMaterial()->TextureTiling(), rc->SharedMaterial()->TextureTiling());
  // A plane is flat: one unit along x and z, and no height in y.
  EXPECT_EQ(r->LocalBounds().size, glm::vec3(1, 0, 1));
}

struct Particles : ::testing::Test {
  Game game;
  // Initialized from game, so it must stay declared after it.
  Scene& scene = game.NewScene("fx");
  // The object is switched off while the component is added and set up, because activation starts
  // the effect with the values it finds. Pass false to change more settings first, then activate
  // the object in the test.
  ParticleEffect* Make(bool active = true) {
    GameObject& o = scene.CreateObject("Smoke");
    o.SetActive(false);
    auto* p = o.AddComponent<ParticleEffect>();
    p->rateOverTime = 10;
    p->lifetime = 100;  // nothing dies during these runs
    p->maxParticles = 10000;
    o.SetActive(active);
    return p;
  }
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a product that lands just under a whole number
    // does not lose one. For 0.3 s: 0.3 * 50 + 0.5 = 15.5, which gives 15 frames of 0.02 s.
    for (int i = 0; i < int(seconds * 50 + 0.5f); ++i) game.Frame(0.02f);
  }
};

TEST_F(Particles, EmissionFollowsTheSwitchAndTheRateMultiplier) {
  ParticleEffect* p = Make();
  Run(1.0f);
  EXPECT_NEAR(double(p->Particles().size()), 10.0, 1.0);
  p->SetEmissionEnabled(false);
  Run(1.0f);
  EXPECT_NEAR(double(p->Particles().size()), 10.0, 1.0);
  p->SetEmissionEnabled(true);
  p->SetRateMultiplier(20);
  // Drops the 10 particles from before, so that the next second counts from zero: 10 per second
  // times the multiplier 20 gives 200.
  p->Clear();
  Run(1.0f);
  EXPECT_NEAR(double(p->Particles().size()), 200.0, 2.0);
  // Stop ends the emission but leaves the living particles, so the count holds at 200.
  p->Stop();
  Run(0.5f);
  EXPECT_NEAR(double(p->Particles().size()), 200.0, 2.0);
}

TEST_F(Particles, ActivationPlaysTheBurstAndParticlesDieAtTheirLifetime) {
  ParticleEffect* p = Make(false);
  p->burst = 30;
  p->rateOverTime = 0;
  p->lifetime = 0.5f;  // each lives 0.4 to 0.6 s
  p->gravity = 9.8f;
  EXPECT_TRUE(p->Particles().empty());
  p->gameObject().SetActive(true);
  // The burst is there as soon as SetActive returns, before a single frame has run. With a rate of
  // 0 nothing is added later.
  EXPECT_EQ(p->Particles().size(), 30u);
  Run(0.3f);
  EXPECT_EQ(p->Particles().size(), 30u);
  // 0.7 s have now passed in total, beyond the longest life of 0.6 s; the look at 0.3 s came
  // before the shortest, 0.4 s.
  Run(0.4f);
  EXPECT_TRUE(p->Particles().empty());
}

// Motion is worked out when the particles are read: an effect read at every frame and one read
// only now and then hold the same particles, bit for bit, whatever the frame times, the gravity
// on the way and the number of frames between two looks.
TEST_F(Particles, MotionIsTheSameWhetherReadEveryFrameOrSeldom) {
  ParticleEffect* watched = Make();
  // The comparison below goes index by index, so both effects must give their n-th particle the
  // same start values and keep the particles in the same order.
  ParticleEffect* unseen = Make();
  for (ParticleEffect* p : {watched, unseen}) {
    p->lifetime = 1.5f;  // 1.2 to 1.8 s: some die between two looks, some live through many
    p->rateOverTime = 40;
    p->gravity = 3.0f;
    p->look = ParticleLook::Square;
  }
  const float times[] = {0.02f, 1.0f / 60.0f, 0.013f, 0.031f};
  // The frames last about 0.02 s on average, so the gap of 300 is some 6 s: longer than the
  // longest life, and the whole population is replaced unseen. The gap of 1 covers the opposite
  // end.
  const int looks[] = {60, 1, 7, 300, 40, 257, 3};  // frames between two looks at `unseen`
  int frame = 0;
  for (int gap : looks) {
    for (int i = 0; i < gap; ++i, ++frame) {
      // Frame 500 falls inside the gap of 257, which runs from frame 408 to 664. The unread effect
      // must apply the old gravity to the first 92 of those frames and the new one to the other
      // 165.
      if (frame == 500) watched->gravity = unseen->gravity = -1.0f;
      game.Frame(times[frame % 4]);
      // The result is ignored on purpose: reading is what makes the effect work out its motion.
      watched->Particles();
    }
    const auto& a = watched->Particles();
    const auto& b = unseen->Particles();
    ASSERT_EQ(a.size(), b.size()) << frame;
    // Without a minimum, two empty lists would pass the comparison.
    ASSERT_GT(a.size(), 10u) << frame;
    for (size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i].position, b[i].position) << frame << " " << i;
      ASSERT_EQ(a[i].velocity, b[i].velocity) << frame << " " << i;
      ASSERT_EQ(a[i].spin, b[i].spin) << frame << " " << i;
      ASSERT_EQ(a[i].age, b[i].age) << frame << " " << i;
    }
  }
  // emitted in a frame before the effect's update and after it
  watched->Emit(5);
  unseen->Emit(5);
  game.Frame(0.02f);
  watched->Emit(3);
  unseen->Emit(3);
  game.Frame(0.02f);
  ASSERT_EQ(watched->Particles().size(), unseen->Particles().size());
  for (size_t i = 0; i < watched->Particles().size(); ++i)
    ASSERT_EQ(watched->Particles()[i].position, unseen->Particles()[i].position) << i;
  // the oldest particle is where its speed took it: the motion is there at all
  const auto& all = unseen->Particles();
  const ParticleEffect::Particle& p = *std::max_element(
      all.begin(), all.end(), [](const auto& x, const auto& y) { return x.age < y.age; });
  EXPECT_GT(p.age, 0.5f);
  EXPECT_GT(glm::length(p.velocity), 0.1f);
  EXPECT_GT(glm::length(p.position - unseen->transform().Position()), 0.01f);
}

TEST(TrailRenderer, KeepsPointsWhileEmittingAndDropsOldOnes) {
  Game game;
  Scene& scene = game.NewScene("trail");
  GameObject& wheel = scene.CreateObject("Wheel");
  auto* trail = wheel.AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.2f;
  trail->SetEmitting(false);
  for (int i = 0; i < 10; ++i) {
    wheel.transform().Translate({0, 0, 0.5f});
    game.Frame(0.02f);
  }
  EXPECT_TRUE(trail->Points().empty());
  trail->SetEmitting(true);
  for (int i = 0; i < 10; ++i) {
    wheel.transform().Translate({0, 0, i % 2 ? 0.5f : 0.05f});  // short steps are skipped
    game.Frame(0.02f);
  }
  // Steps alternate between 0.05 and 0.5 against a minimum distance of 0.2: one first point plus
  // five long steps makes 6. The ten frames take 0.2 s, less than the trail's 0.5 s, so none has
  // expired yet.
  EXPECT_EQ(trail->Points().size(), 6u);  // the first point, then every long step
  trail->SetEmitting(false);
  // 30 frames are 0.6 s, longer than the trail's time, so points must go on ageing after emission
  // stops.
  for (int i = 0; i < 30; ++i) game.Frame(0.02f);
  EXPECT_TRUE(trail->Points().empty());
}

TEST(FloatingText, RisesFadesAndGoes) {
  Game game;
  Scene& scene = game.NewScene("labels");
  GameObject& label = scene.CreateObject("Counter");
  label.transform().SetPosition({0, 3, 0});
  // The text sits on a child object, so the fade has to reach below the object that carries
  // FloatingText.
  auto* text = scene.CreateObject("Text", &label.transform()).AddComponent<WorldText>();
  text->SetText("+3");
  auto* f = label.AddComponent<FloatingText>();
  f->rise = {0, 2, 0};
  f->lifetime = 1.0f;
  f->fade = 0.5f;
  for (int i = 0; i < 25; ++i) game.Frame(0.02f);  // half its life: still opaque
  // 25 frames are 0.5 s; at 2 units per second the label climbs from 3 to 4.
  EXPECT_NEAR(label.transform().Position().y, 4.0f, 1e-3f);
  EXPECT_FLOAT_EQ(text->Color().a, 1.0f);
  for (int i = 0; i < 13; ++i) game.Frame(0.02f);  // three quarters: half faded
  // 38 frames are 0.76 s, which leaves 0.24 s of life; divided by the fade of 0.5 that is 0.48.
  EXPECT_NEAR(text->Color().a, 0.48f, 0.03f);
  for (int i = 0; i < 13; ++i) game.Frame(0.02f);  // just past its life
  // Looked up by name, because label, text and f no longer refer to living objects here.
  EXPECT_EQ(scene.Find("Counter"), nullptr) << "destroyed at the end of its life";
}

TEST(AudioClip, LengthCountsTheRepeats) {
  AudioClip clip;
  clip.duration = 0.2f;
  EXPECT_FLOAT_EQ(clip.Length(), 0.2f);
  clip.repeats = 3;
  clip.repeatGap = 0.1f;
  // The gap runs from one start to the next, not from an end to a start: two gaps of 0.1 plus the
  // last sound of 0.2 make 0.4.
  EXPECT_FLOAT_EQ(clip.Length(), 0.4f);
  SetString set("waveform", "square");
  clip.Reflect(set);
  EXPECT_EQ(clip.waveform, Waveform::Square);
  SetString bad("waveform", "kazoo");
  clip.Reflect(bad);
  EXPECT_EQ(clip.waveform, Waveform::Square);
  // The rejected name is kept beside the unchanged waveform, so it can still be reported.
  EXPECT_EQ(clip.unknownWaveform, "kazoo");
}

}  // namespace
}  // namespace hw
