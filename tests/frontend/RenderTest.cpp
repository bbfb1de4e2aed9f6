#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/PlayLoop.h"
#include "frontend/FrameStats.h"
#include "frontend/Frontend.h"
#include "frontend/Renderer.h"
#include "frontend/Shaders.h"
#include "frontend/Window.h"
#include "platform/engine/AssetStore.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/Sprite.h"
#include "platform/services/HeadlessServices.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "support/ShippedSession.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include "stb_image.h"
#pragma GCC diagnostic pop

namespace hw {
namespace {

// Half the 720 x 1280 canvas reference in both directions, so the interface tests convert with a
// factor of 2. The projection sums use the ratio as well, because they start from the vertical
// view angle.
constexpr int kW = 360, kH = 640;

// A rendered picture, rows from the top.
struct Picture {
  int width = 0, height = 0;
  // Four bytes per pixel with no padding between rows. It stays empty when the run or the decoding
  // fails, so tests check it, or the size, before they call At.
  std::vector<unsigned char> rgba;
  // Drops the alpha byte. At a width of 360, pixel (5, 5) starts at byte (5 * 360 + 5) * 4 = 7220.
  // Both coordinates must lie inside the picture.
  glm::ivec3 At(int x, int y) const {  // y from the top
    const unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
    return {p[0], p[1], p[2]};
  }
};

// Compares channel by channel with the limit included: at a tolerance of 8, a red of 247 still
// matches 255 but 246 does not.
bool Near(glm::ivec3 a, glm::ivec3 b, int tolerance) {
  return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
         std::abs(a.z - b.z) <= tolerance;
}

// The game's asset store takes ownership of the material; the pointer returned is borrowed from it
// and must not be deleted by the caller.
Material* AddMaterial(Game& game, const char* name, glm::vec4 color, const char* texture = "") {
  auto m = std::make_unique<Material>();
  m->SetName(name);
  m->color = color;
  m->texture = texture;
  m->unlit = true;  // exact colours for the checks
  return static_cast<Material*>(&game.Assets().Add(std::move(m)));
}

GameObject& Mesh(Scene& s, const char* name, MeshKind kind, Material* m, glm::vec3 at,
                 glm::vec3 scale = glm::vec3(1)) {
  GameObject& o = s.CreateObject(name);
  o.transform().SetPosition(at);
  o.transform().SetLocalScale(scale);
  auto* r = o.AddComponent<MeshRenderer>();
  r->SetMesh(kind);
  r->SetSharedMaterial(m);
  return o;
}

// Renders the scene `build` makes on the offscreen window through the game's frame loop, and
// reads the screenshot.
// HW_KEEP_RENDER=FILE.png keeps the last picture for a look.
Picture Render(const std::function<void(Game&, Scene&)>& build, int frames = 2) {
  Game game;
  game.SetLog(std::make_unique<MemoryLog>(true));
  game.SetSceneSource([&](Game& g, const std::string& name) {
    auto scene = std::make_unique<Scene>(g, name);
    build(g, *scene);
    return scene;
  });
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("hw_render_" + std::to_string(::getpid()) + ".png"))
                               .string();
  frontend::DeviceOptions device;
  device.width = kW;
  device.height = kH;
  device.offscreen = true;
  device.vsync = false;
  LoopOptions o;
  o.device = true;
  o.frames = frames;
  o.screenshot = path;
  Picture pic;
  game.LoadScene("fixture");
  if (!frontend::Init(game, device)) {
    ADD_FAILURE() << "no offscreen window";
    return pic;
  }
  const int code = PlayLoop(game, o).Run();
  frontend::Shutdown();
  EXPECT_EQ(code, 0);
  if (code != 0) return pic;
  int n = 0;
  unsigned char* data = stbi_load(path.c_str(), &pic.width, &pic.height, &n, 4);
  if (data) {
    pic.rgba.assign(data, data + size_t(pic.width) * pic.height * 4);
    stbi_image_free(data);
  }
  if (const char* keep = std::getenv("HW_KEEP_RENDER"))
    std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(path);
  return pic;
}

// A camera at the origin's -z side looking along +z, tagged main.
Camera& LookAlongZ(Scene& s, glm::vec3 at = {0, 0, -10}) {
  GameObject& cam = s.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetPosition(at);
  auto* c = cam.AddComponent<Camera>();
  // Black unless the caller changes it through the returned camera, as the outline test does to
  // get a white background.
  c->backgroundColor = {0, 0, 0, 1};
  return *c;
}

TEST(Render, ObjectsAppearWhereTheCameraSeesThem) {
  const Picture pic = Render([](Game& g, Scene& s) {
    LookAlongZ(s);
    Mesh(s, "Right", MeshKind::Cube, AddMaterial(g, "Red", {1, 0, 0, 1}), {1.5f, 0, 0});
    Mesh(s, "Left", MeshKind::Cube, AddMaterial(g, "Blue", {0, 0, 1, 1}), {-1.5f, 0, 0});
    Mesh(s, "Up", MeshKind::Sphere, AddMaterial(g, "Green", {0, 1, 0, 1}), {0, 3, 0});
    // Thirty units wide around z = -20, this cube reaches from z = -35 to -5 and so encloses the
    // camera at z = -10. If its inner faces were drawn, white would cover the background and fail
    // the two black checks below.
    Mesh(s, "Behind", MeshKind::Cube, AddMaterial(g, "White", {1, 1, 1, 1}), {0, 0, -20},
         glm::vec3(30));  // around the camera
  });
  // The size is checked first because the sums below assume it and a failed run has no pixels to
  // read.
  ASSERT_EQ(pic.width, kW);
  ASSERT_EQ(pic.height, kH);
  // project by hand: 50 degrees of vertical view, 10 units away
  const float f = 1.0f / std::tan(glm::radians(25.0f));
  // With f about 2.14, x = 1.5 gives 0.5 + 0.5 * 0.15 * 2.14 * 640 / 360, about 0.786 of the
  // width, so column 282; x = -1.5 gives column 77.
  auto column = [&](float x) { return int((0.5f + 0.5f * x / 10.0f * f * kH / kW) * kW); };
  // Rows count downwards, hence the minus: y = 3 gives about 0.178 of the height, row 114.
  auto row = [&](float y) { return int((0.5f - 0.5f * y / 10.0f * f) * kH); };
  EXPECT_TRUE(Near(pic.At(column(1.5f), kH / 2), {255, 0, 0}, 8)) << "red cube on the right";
  EXPECT_TRUE(Near(pic.At(column(-1.5f), kH / 2), {0, 0, 255}, 8)) << "blue cube on the left";
  EXPECT_TRUE(Near(pic.At(kW / 2, row(3)), {0, 255, 0}, 8)) << "green sphere above";
  EXPECT_TRUE(Near(pic.At(kW / 2, kH / 2), {0, 0, 0}, 8)) << "nothing in the middle";
  EXPECT_TRUE(Near(pic.At(5, 5), {0, 0, 0}, 8)) << "inside the big cube its faces are culled";
}

TEST(Render, AnOutlineRingsTheMeshesBelowIt) {
  const Picture pic = Render([](Game& g, Scene& s) {
    LookAlongZ(s).backgroundColor = {1, 1, 1, 1};
    GameObject& truck = s.CreateObject("Truck");
    auto* outline = truck.AddComponent<Outline>();
    outline->color = {0, 0, 1, 1};
    outline->width = 0.2f;
    GameObject& body =
        Mesh(s, "Body", MeshKind::Cube, AddMaterial(g, "Red", {1, 0, 0, 1}), {0, 0, 0}, {2, 2, 2});
    // The outline sits on the parent, which has no mesh of its own, so the body must be its child
    // to be ringed. The green cube stays outside that hierarchy.
    body.transform().SetParent(&truck.transform(), false);
    Mesh(s, "Other", MeshKind::Cube, AddMaterial(g, "Green", {0, 1, 0, 1}), {0, 3, 0});
  });
  ASSERT_FALSE(pic.rgba.empty());
  // the cube's front face spans 2 units at a distance of 9: about 0.27 of the view's height
  const float f = 1.0f / std::tan(glm::radians(25.0f));
  // Half the face is 1 unit: 1 / 9 * 2.14 * 320 gives 76 pixels. The probes to the right of the
  // centre column 180 are therefore at column 260, just past the edge, and at column 296, well
  // beyond the ring.
  const int half = int(1.0f / 9.0f * f * kH / 2);
  const int cx = kW / 2, cy = kH / 2;
  EXPECT_TRUE(Near(pic.At(cx, cy), {255, 0, 0}, 8)) << "the mesh itself";
  EXPECT_TRUE(Near(pic.At(cx + half + 4, cy), {0, 0, 255}, 8)) << "the ring just outside it";
  EXPECT_TRUE(Near(pic.At(cx + half + 40, cy), {255, 255, 255}, 8)) << "background beyond";
  // Scans down the middle column for the first green row. The cube's front face is 9.5 units away
  // with its top at y = 3.5, about 253 rows above the centre, so the scan should stop near row 67.
  // Reaching the middle of the picture means no green was found.
  int top = 0;  // the green cube's top row
  while (top < kH / 2 && !Near(pic.At(cx, top), {0, 255, 0}, 8)) ++top;
  ASSERT_LT(top, kH / 2);
  EXPECT_TRUE(Near(pic.At(cx, top - 3), {255, 255, 255}, 8)) << "no outline on other objects";
}

TEST(Render, InterfaceTextIsDrawnInsideItsRectangle) {
  const RectTransform::Rect box{{60, 600}, {600, 200}};  // canvas units of the 720 x 1280 canvas
  const Picture pic = Render([&](Game&, Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& label = s.CreateObject("Label", &canvas.transform());
    auto* rt = label.AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(box.min);
    rt->SetSizeDelta(box.size);
    label.AddComponent<UiImage>()->color = {0, 0, 0.5f, 1};
    auto* text = label.AddComponent<UiText>();
    text->text = "HAUL 123";
    text->fontSize = 90;
    text->color = {1, 1, 1, 1};
  });
  ASSERT_FALSE(pic.rgba.empty());
  // the canvas is half the reference size on this screen
  int white = 0, panel = 0, whiteOutside = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // Turns a pixel back into canvas units, flipping the rows because canvas y grows upwards:
      // the bottom row 639 becomes y = 0 and the top row becomes 1278.
      const glm::vec2 canvasPoint(x * 2.0f, (kH - 1 - y) * 2.0f);
      const bool inside = box.Contains(canvasPoint);
      const glm::ivec3 c = pic.At(x, y);
      // The wide tolerance also accepts slightly blended glyph edges. The default sky cannot pass
      // as white, since its red of 158 is 97 away.
      const bool isWhite = Near(c, {255, 255, 255}, 40);
      if (inside && isWhite) ++white;
      if (inside && Near(c, {0, 0, 128}, 8)) ++panel;
      if (!inside && isWhite) ++whiteOutside;
    }
  // The panel covers about 300 x 100 = 30000 pixels, so this asks for some 2 percent of it to be
  // text. Blended pixels may fall into neither count.
  EXPECT_GT(white, 600) << "the glyphs cover part of the panel";
  EXPECT_GT(panel, white) << "and leave most of it blue";
  EXPECT_EQ(whiteOutside, 0);
}

// A white image in canvas units of the 720 x 1280 reference (the screen is half that size).
UiImage& Image(Scene& s, GameObject& canvas, const char* name, glm::vec2 min, glm::vec2 size) {
  GameObject& o = s.CreateObject(name, &canvas.transform());
  auto* rt = o.AddComponent<RectTransform>();
  // With anchors and pivot at the lower-left corner, the anchored position is the rectangle's
  // minimum corner, so tests can pass plain canvas coordinates.
  rt->SetAnchors({0, 0}, {0, 0});
  rt->SetPivot({0, 0});
  rt->SetAnchoredPosition(min);
  rt->SetSizeDelta(size);
  auto* image = o.AddComponent<UiImage>();
  image->color = {1, 1, 1, 1};
  return *image;
}

TEST(Render, ImagesHonourFillShapeAndThePressedLook) {
  const Picture pic = Render([](Game& g, Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    // left half shown of a horizontal fill
    Image(s, canvas, "Fill", {0, 1000}, {400, 200}).SetFillAmount(0.5f);
    // a quarter of a radial fill: clockwise from the top, so only the upper-right quarter
    UiImage& radial = Image(s, canvas, "Radial", {400, 1000}, {200, 200});
    radial.fillMethod = FillMethod::Radial;
    // The image's centre is (500, 1100). The probes lie 60 units from it in both directions, in
    // three different quarters, so a fill with the wrong start or direction shows up.
    radial.SetFillAmount(0.25f);
    // a circle leaves its corners empty
    auto circle = std::make_unique<Sprite>();
    circle->SetName("Circle");
    circle->shape = "circle";
    Image(s, canvas, "Disc", {0, 600}, {300, 300})
        .SetSprite(static_cast<Sprite*>(&g.Assets().Add(std::move(circle))));
    // two buttons, one held down
    for (int i = 0; i < 2; ++i) {
      // Idle spans y 400 to 600 and Held spans y 100 to 300, both from x 400 to 600.
      UiImage& b = Image(s, canvas, i ? "Held" : "Idle", {400.0f, 400.0f - 300.0f * i}, {200, 200});
      b.gameObject().AddComponent<UiButton>();
    }
    // Presses the button directly, so no pointer input is needed, and never releases it, so it is
    // still down when the picture is taken.
    s.Find("Canvas/Held")->GetComponent<UiButton>()->PointerDown();
  });
  ASSERT_FALSE(pic.rgba.empty());
  // canvas units to picture pixels (rows from the top)
  auto at = [&](float x, float y) { return pic.At(int(x / 2), int(kH - 1 - y / 2)); };
  const glm::ivec3 white(255, 255, 255), sky(158, 209, 242);  // no camera: the default sky
  struct Case {
    const char* what;
    glm::vec2 point;
    glm::ivec3 expect;
  };
  // The disc's centre is (150, 750) with a radius of 150; the corner probe is 142 units off in
  // both directions, about 201 from the centre, and so outside. The button probes lie 6 units
  // inside the full-size far corner, a strip that the held button gives up when it shrinks.
  const Case cases[] = {
      {"filled half", {100, 1100}, white},
      {"unfilled half", {300, 1100}, sky},
      {"radial upper right", {560, 1160}, white},
      {"radial upper left", {440, 1160}, sky},
      {"radial lower right", {560, 1040}, sky},
      {"disc centre", {150, 750}, white},
      {"disc corner", {8, 608}, sky},
      {"idle button far corner", {594, 594}, white},
      {"held button far corner", {594, 294}, sky},  // drawn smaller, towards its pivot
  };
  for (const Case& c : cases) EXPECT_TRUE(Near(at(c.point.x, c.point.y), c.expect, 12)) << c.what;
  const glm::ivec3 idle = at(500, 500), held = at(500, 200);
  EXPECT_TRUE(Near(idle, white, 4));
  EXPECT_LT(held.x, 230) << "held buttons are darker";
  EXPECT_GT(held.x, 150);
}

// Counts the dashes of a guide line seen from above: runs of lit pixels along its length.
int CountDashes(float length, float tiling) {
  const Picture pic = Render([&](Game& g, Scene& s) {
    Camera& cam = LookAlongZ(s, {0, 30, 0});
    cam.transform().SetEulerAngles({90, 0, 0});  // looking straight down, +z up the screen
    Material* dash = AddMaterial(g, "Dash", {1, 1, 0, 1}, "dash");
    dash->SetTextureTiling({1, tiling});
    Mesh(s, "Line", MeshKind::Plane, dash, {0, 0, 0}, {1, 1, length});
  });
  // No expected count is negative, so a failed render cannot pass for a result.
  if (pic.rgba.empty()) return -1;
  int runs = 0;
  bool on = false;
  for (int y = 0; y < kH; ++y) {
    const bool lit = Near(pic.At(kW / 2, y), {255, 255, 0}, 40);
    // Counts a dash at its first lit row only; the following lit rows belong to the same run.
    if (lit && !on) ++runs;
    on = lit;
  }
  return runs;
}

TEST(Render, TheDashTextureRepeatsWithTheTiling) {
  // the guide line's rule: tiling d / 10 along a line 10 * (d / 10) long keeps dashes 2 units apart
  EXPECT_EQ(CountDashes(10, 1), 5);
  // Five dashes per unit of tiling: 1.6 * 5 = 8 over 16 units, again 2 units apart. The next case
  // doubles the tiling without the length, which packs 10 dashes 1 unit apart.
  EXPECT_EQ(CountDashes(16, 1.6f), 8);
  EXPECT_EQ(CountDashes(10, 2), 10);
}

// Two lines of one texture at two tilings share a draw call, and each keeps its own tiling.
TEST(Render, LinesOfOneTextureAtTwoTilingsKeepTheirOwnDashes) {
  const Picture pic = Render([&](Game& g, Scene& s) {
    Camera& cam = LookAlongZ(s, {0, 30, 0});
    cam.transform().SetEulerAngles({90, 0, 0});
    Material* sparse = AddMaterial(g, "Sparse", {1, 1, 0, 1}, "dash");
    Material* dense = AddMaterial(g, "Dense", {1, 1, 0, 1}, "dash");
    dense->SetTextureTiling({1, 2});
    Mesh(s, "Left", MeshKind::Plane, sparse, {-3, 0, 0}, {1, 1, 10});
    Mesh(s, "Right", MeshKind::Plane, dense, {3, 0, 0}, {1, 1, 10});
  });
  ASSERT_FALSE(pic.rgba.empty());
  auto runs = [&](int x) {
    int count = 0;
    bool on = false;
    for (int y = 0; y < kH; ++y) {
      const bool lit = Near(pic.At(x, y), {255, 255, 0}, 40);
      if (lit && !on) ++count;
      on = lit;
    }
    return count;
  };
  // the most dashes any column shows in each half of the screen: one line in each
  int left = 0, right = 0;
  for (int x = 0; x < kW; ++x)
    (x < kW / 2 ? left : right) = std::max(x < kW / 2 ? left : right, runs(x));
  EXPECT_EQ(std::min(left, right), 5);
  EXPECT_EQ(std::max(left, right), 10);
}

// An offscreen window of kW x kH with the renderer ready, and a session on the shipped content
// (its store in memory) once StartShipped has started a scene in it.
struct RenderInWindow : ::testing::Test {
  frontend::Window window;
  frontend::Renderer renderer;
  std::unique_ptr<GameSession> session;

  void SetUp() override {
    frontend::Window::Options o;
    o.width = kW;
    o.height = kH;
    o.offscreen = true;
    o.vsync = false;
    std::string error;
    ASSERT_TRUE(window.Open(o, &error)) << error;
    ASSERT_TRUE(renderer.Init(false, &error)) << error;
  }
  ::testing::AssertionResult StartShipped(const std::string& scene) {
    session = test::ShippedSession();
    std::vector<std::string> errors;
    if (!session || !session->StartScene(scene, errors))
      return ::testing::AssertionFailure() << (errors.empty() ? scene : errors.front());
    return ::testing::AssertionSuccess();
  }
};

TEST_F(RenderInWindow, ManyTreesShareAFewDrawCalls) {
  ASSERT_TRUE(StartShipped("showcase"));
  Game& game = session->GetGame();
  game.Frame(1.0f / 60.0f);
  renderer.Render(game, window.FramebufferSize());
  const int showcaseCalls = renderer.LastStats().drawCalls;

  std::vector<std::string> errors;
  GameObject* tree = session->Content().Template("Tree", errors);
  ASSERT_TRUE(tree);
  for (int i = 0; i < 500; ++i)  // a grid in front of the camera, all in view
    game.ActiveScene()->Instantiate(*tree, glm::vec3(-12 + (i % 25), 0, -5 + (i / 25) * 2.0f),
                                    glm::quat(1, 0, 0, 0));
  game.Frame(1.0f / 60.0f);
  renderer.Render(game, window.FramebufferSize());
  const auto& stats = renderer.LastStats();
  EXPECT_GT(stats.meshInstances, 1000);
  EXPECT_LE(stats.drawCalls, showcaseCalls + 2) << "trees add no draw call of their own";
  EXPECT_LT(stats.drawCalls, 50);
}

// The renderer keeps its batches, lists and text layouts from frame to frame: once a scene has
// been drawn, drawing it again allocates nothing (what the GL driver does aside).
TEST_F(RenderInWindow, ASteadyFrameDrawsWithoutAllocating) {
  if (!frontend::DeviceCounts::CountsAllocations()) GTEST_SKIP() << "allocations not counted";
  ASSERT_TRUE(StartShipped("harbour"));
  Game& game = session->GetGame();
  long allocations = 0;
  for (int frame = 0; frame < 12; ++frame) {
    game.Frame(1.0f / 60.0f);
    const long before = frontend::DeviceCounts::Totals().allocations;
    renderer.Render(game, window.FramebufferSize());
    if (frame >= 4) allocations += frontend::DeviceCounts::Totals().allocations - before;
  }
  EXPECT_GT(renderer.LastStats().meshInstances, 100);
  EXPECT_GT(renderer.LastStats().sprites, 20) << "the interface and its texts are drawn too";
  EXPECT_EQ(allocations, 0);
}

// A guide line stretches every frame: its material's tiling changes, its batch stays, and a
// frame still draws without allocating.
TEST_F(RenderInWindow, ATilingThatChangesEveryFrameKeepsItsBatch) {
  if (!frontend::DeviceCounts::CountsAllocations()) GTEST_SKIP() << "allocations not counted";
  Game game;
  game.SetLog(std::make_unique<MemoryLog>(true));
  Scene& s = game.NewScene("line");
  Camera& cam = LookAlongZ(s, {0, 30, 0});
  cam.transform().SetEulerAngles({90, 0, 0});
  Material* dash = AddMaterial(game, "Dash", {1, 1, 0, 1}, "dash");
  Mesh(s, "Line", MeshKind::Plane, dash, {0, 0, 0}, {1, 1, 10});
  long allocations = 0;
  int drawCalls = -1;
  for (int frame = 0; frame < 40; ++frame) {
    dash->SetTextureTiling({1, 1.0f + 0.01f * float(frame)});
    game.Frame(1.0f / 60.0f);
    const long before = frontend::DeviceCounts::Totals().allocations;
    renderer.Render(game, window.FramebufferSize());
    if (frame < 4) continue;
    allocations += frontend::DeviceCounts::Totals().allocations - before;
    if (drawCalls < 0) drawCalls = renderer.LastStats().drawCalls;
    EXPECT_EQ(renderer.LastStats().drawCalls, drawCalls) << "frame " << frame;
  }
  EXPECT_EQ(allocations, 0);
}

// Batches outlive a frame, so a material that changes its look between two frames moves its
// meshes to the batch of the new look: here a red cube that turns see-through.
TEST(Render, AMaterialThatTurnsSeeThroughIsBlendedTheNextFrame) {
  Material* red = nullptr;
  int frame = 0;
  const Picture pic = Render(
      [&](Game& g, Scene& s) {
        red = AddMaterial(g, "Red", {1, 0, 0, 1});
        Mesh(s, "Cube", MeshKind::Cube, red, {0, 0, 0}, glm::vec3(4));
        LookAlongZ(s).backgroundColor = {0, 0, 1, 1};
        GameObject& turner = s.CreateObject("Turner");
        struct Turn : Component {
          HW_COMPONENT_INLINE(Turn)
         public:
          Material* material = nullptr;
          int* frame = nullptr;
          void Update() override {
            if (++*frame == 2) material->SetColor({1, 0, 0, 0.5f});
          }
        };
        auto* turn = turner.AddComponent<Turn>();
        turn->material = red;
        turn->frame = &frame;
      },
      3);
  ASSERT_FALSE(pic.rgba.empty());
  EXPECT_TRUE(Near(pic.At(kW / 2, kH / 2), {128, 0, 127}, 8)) << "red over the blue sky, half";
}

TEST(Render, ShadersAlsoCompileForOpenGlEs3) {
  frontend::Window window;
  frontend::Window::Options o;
  o.width = 64;
  o.height = 64;
  o.offscreen = true;
  o.vsync = false;
  o.gles = true;
  std::string error;
  if (!window.Open(o, &error)) GTEST_SKIP() << "no GLES 3.0 context here: " << error;
  frontend::MeshProgram mesh;
  frontend::SpriteProgram sprite;
  EXPECT_TRUE(frontend::BuildMeshProgram(mesh, true, true, &error)) << error;
  frontend::MeshProgram plain;
  EXPECT_TRUE(frontend::BuildMeshProgram(plain, true, false, &error, false)) << error;
  EXPECT_TRUE(frontend::BuildSpriteProgram(sprite, true, &error)) << error;
}

}  // namespace
}  // namespace hw
