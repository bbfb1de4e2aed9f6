/*
 * Draws one frame of a scene with OpenGL: instanced meshes first, then effects and text in the
 * world, then the user interface. Render walks the scene once through Collect, which sorts visible
 * meshes into batches and lists the other components; the draw methods then read those lists, so
 * Collect has to run before them. All draw methods share one Impl, which holds the GL objects made
 * by Init, a texture cache filled on first use, and containers reused between frames. Passes
 * depend on GL state left by the pass before, such as depth written by opaque meshes, so their
 * order matters. Init must succeed before the first Render, with a GL context current.
 */
#include "frontend/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frontend/FontAtlas.h"
#include "frontend/FrameStats.h"
#include "frontend/Gl.h"
#include "frontend/Meshes.h"
#include "frontend/Shaders.h"
#include "frontend/SpriteBatch.h"
#include "frontend/Textures.h"
#include "platform/engine/Game.h"
#include "platform/engine/Scene.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/Sprite.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/WorldText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace hw::frontend {

namespace {

// Sizes every array indexed by int(MeshKind), and Init casts 0 to 5 back to MeshKind. A new kind
// needs this count and kMeshRadius to change with it.
constexpr int kMeshKinds = 6;

// Into the bound texture: the picture and every smaller level down to 1 x 1 (HalfSize).
void UploadMipmapped(const Image& img) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               img.rgba.data());
  // The loop works on a copy and halves until both sides are 1, because a mipmapped minification
  // filter can sample a texture only when its chain of levels is complete.
  Image level = img;
  for (int i = 1; level.width > 1 || level.height > 1; ++i) {
    level = HalfSize(level);
    glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.rgba.data());
  }
}

// This struct is copied byte for byte into the instance buffer. The draw methods find color and
// tiling with offsetof, but read the matrix columns from offset 0, so model has to stay the first
// member.
struct Instance {
  glm::mat4 model;
  glm::vec4 color;
  // The default leaves texture coordinates unchanged; outlines and meshes without a material rely
  // on it.
  glm::vec4 tiling{1.0f, 1.0f, 0.0f, 0.0f};  // the texture's scale and offset
};

// Instances share a draw call when they share a mesh and the material state that is not per
// instance (texture, light, blending); colours and texture tilings travel with each instance, so
// a material whose tiling changes every frame (a guide line stretching) keeps its batch.
struct BatchKey {
  int mesh;
  std::string texture;
  bool unlit;
  bool transparent;
  // The front-face direction is GL state and cannot change inside one draw call, so mirrored
  // instances need a batch of their own.
  bool mirrored;
  bool operator==(const BatchKey& o) const {
    return mesh == o.mesh && texture == o.texture && unlit == o.unlit &&
           transparent == o.transparent && mirrored == o.mirrored;
  }
};
struct BatchKeyHash {
  // The three flags are shifted to different bits so that they do not cancel each other. A
  // collision costs time but not correctness, since operator== decides.
  size_t operator()(const BatchKey& k) const {
    size_t h = std::hash<std::string>()(k.texture) ^ (size_t(k.mesh) * 0x9e3779b9u);
    return h ^ (size_t(k.unlit) << 1) ^ (size_t(k.transparent) << 2) ^ (size_t(k.mirrored) << 3);
  }
};

// Whether `key` is the batch of `mesh` with `m`'s look now (a material may change its texture,
// tiling or transparency between frames).
bool HasLook(const BatchKey& key, MeshKind mesh, const Material* m, bool mirrored) {
  // Compares field by field without building a BatchKey, which keeps the per-renderer check in
  // Collect cheap. It must agree with KeyOf, including for a null material, which counts as
  // untextured, lit and opaque; otherwise Collect would look the batch up again for every
  // instance.
  if (key.mesh != int(mesh) || key.mirrored != mirrored) return false;
  if (!m) return key.texture.empty() && !key.unlit && !key.transparent;
  return key.texture == m->Texture() && key.unlit == m->unlit &&
         key.transparent == m->Transparent();
}

BatchKey KeyOf(MeshKind mesh, const Material* m, bool mirrored) {
  if (!m) return {int(mesh), "", false, false, mirrored};
  return {int(mesh), m->Texture(), m->unlit, m->Transparent(), mirrored};
}

// A sphere around each mesh kind's unit shape, for culling.
constexpr float kMeshRadius[] = {0.87f, 0.71f, 0.71f, 0.5f, 0.71f, 0.71f};

// The key stays fixed once the batch exists, because batchIndex maps that key to the batch's
// position. Only the instances change from frame to frame.
struct Batch {
  BatchKey key;
  std::vector<Instance> instances;
};

struct GpuMesh {
  unsigned vao = 0, vbo = 0, ibo = 0;
  int indexCount = 0;
};

// Scales red, green and blue by the tint and leaves alpha as it is. Nothing is multiplied by alpha
// here; the blend functions set in Render do that.
glm::vec4 Premul(glm::vec4 c, float tint) {
  return {c.r * tint, c.g * tint, c.b * tint, c.a};
}

}  // namespace

// The GL names live from Init to the destructor. The component lists hold plain pointers into the
// scene, valid only during the Render call that collected them, and the next Render clears them
// before reading anything.
struct Renderer::Impl {
  bool gles = false;
  MeshProgram meshProgram, cutOutProgram, plainProgram;  // textured, cut-out, no texture
  SpriteProgram spriteProgram;
  GpuMesh meshes[kMeshKinds];
  // One buffer serves DrawMeshes and DrawOutlines, and each of them refills it completely before
  // drawing.
  unsigned instanceVbo = 0;
  struct GpuTexture {
    unsigned id = 0;
    bool cutOut = false;  // has see-through texels
  };
  // Entries stay until the renderer is destroyed. References into an unordered_map survive later
  // insertions, which is why Texture may hand them out.
  std::unordered_map<std::string, GpuTexture> textures;
  unsigned fontTexture = 0, iconTexture = 0;
  FontAtlas font;
  IconAtlas icons;
  SpriteBatch sprites;
  Stats stats;

  // Per frame. The batches, their look-ups and every list keep their storage from frame to
  // frame: a batch is emptied, not dropped, so a steady frame allocates nothing.
  glm::vec4 frustum[6];  // world-space planes, inside: dot(n, p) + d >= 0
  int culled = 0;
  // Stores positions rather than pointers, because the batches vector moves its elements when it
  // grows.
  std::unordered_map<BatchKey, size_t, BatchKeyHash> batchIndex;
  // The material pointer serves as a lookup key and is not followed from here. Should a new
  // material appear at an old address, HasLook compares the batch with its present look and
  // Collect corrects the entry.
  struct MaterialSlot {
    const Material* material;
    // Twice the mesh kind plus one if mirrored, so kind 3 gives 6 normally and 7 when mirrored.
    int meshAndSide;
    bool operator==(const MaterialSlot& o) const {
      return material == o.material && meshAndSide == o.meshAndSide;
    }
  };
  struct MaterialSlotHash {
    size_t operator()(const MaterialSlot& m) const {
      return std::hash<const void*>()(m.material) * 31 + size_t(m.meshAndSide);
    }
  };
  // a material's batch as last looked up; checked against the material's look at each use
  std::unordered_map<MaterialSlot, size_t, MaterialSlotHash> batchOfMaterial;
  // Batches are added but not removed, so positions held in batchIndex, batchOfMaterial and
  // frameBatches stay valid.
  std::vector<Batch> batches;
  std::vector<size_t> frameBatches;  // the batches this frame filled, in the order it met them
  struct Todo {
    const Batch* batch;
    size_t first;  // index of its first instance in `upload`
    bool cutOut;
    float height;  // a ground layer's (plane batches)
    size_t order;  // its place in frameBatches: the sort keeps it among equals
  };
  std::vector<Todo> todo;
  // Scratch space for the instance buffer, cleared by DrawMeshes and DrawOutlines on entry, so its
  // contents do not outlast either call.
  std::vector<Instance> upload;
  std::vector<const BlobShadow*> shadows;
  std::vector<const ParticleEffect*> particles;
  std::vector<const TrailRenderer*> trails;
  std::vector<const WorldText*> worldTexts;
  std::vector<const Canvas*> canvases;

  bool Init(std::string* error);
  const GpuTexture& Texture(const std::string& name);
  void Collect(const GameObject& object, const Outline* outline);
  void DrawOutlines(const glm::mat4& viewProj);
  // content names the renderer does not know, each reported once
  void Unknown(const std::string& what);
  Log* log = nullptr;
  std::unordered_set<std::string> reported;
  // Shells listed per mesh kind, so that DrawOutlines needs at most one draw call for each kind.
  std::vector<Instance> outlines[kMeshKinds];
  void SetMeshUniforms(const MeshProgram& p, const glm::mat4& viewProj);
  void DrawMeshes(bool transparent, const glm::mat4& viewProj, const glm::vec3& eye);
  void UseSpriteProgram(const glm::mat4& viewProj);
  void DrawWorldSprites(const Camera& camera, const glm::mat4& viewProj);
  void DrawCanvas(const Canvas& canvas, glm::ivec2 size);
  void DrawUi(const GameObject& object, const RectTransform::Frame& parent, float tint);
  void Text(const std::string& text, bool bold, float size, glm::vec4 color, float outline,
            glm::vec4 outlineColor, const RectTransform::Rect& rect, TextAlign align,
            TextVerticalAlign valign, bool wrap, const glm::mat3& toCanvas, float scale);
  void BillboardText(const WorldText& t, const glm::vec3& right, const glm::vec3& up);
  void UploadFontIfDirty();
  // Draws the collected sprites; text may have made new glyphs, which go up first.
  void Flush() {
    // Glyph coordinates were stored while the quads were collected, so the atlas pixels have to
    // reach the texture before the draw calls that sample them.
    UploadFontIfDirty();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    stats.drawCalls += sprites.Flush();
  }
};

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

Renderer::~Renderer() {
  if (!impl_->meshProgram.id) return;  // never initialised: no GL objects to free
  // After an Init that failed partway, the names not yet created are still 0, and the glDelete
  // functions ignore 0.
  for (GpuMesh& m : impl_->meshes) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    glDeleteVertexArrays(1, &m.vao);
  }
  glDeleteBuffers(1, &impl_->instanceVbo);
  for (auto& [name, t] : impl_->textures) glDeleteTextures(1, &t.id);
  glDeleteTextures(1, &impl_->fontTexture);
  glDeleteTextures(1, &impl_->iconTexture);
  glDeleteProgram(impl_->meshProgram.id);
  glDeleteProgram(impl_->cutOutProgram.id);
  glDeleteProgram(impl_->plainProgram.id);
  glDeleteProgram(impl_->spriteProgram.id);
}

bool Renderer::Init(bool gles, std::string* error) {
  // The flag has to be stored first, as the shader builders called by Impl::Init read it.
  impl_->gles = gles;
  return impl_->Init(error);
}

// The counts are reset at the start of each Render and describe the latest one.
const Renderer::Stats& Renderer::LastStats() const {
  return impl_->stats;
}

// Everything that can fail comes first: the programs, then the font. The first failure returns
// false with the error pointer already passed to the step that failed, and before any mesh or
// texture is created here.
bool Renderer::Impl::Init(std::string* error) {
  if (!BuildMeshProgram(meshProgram, gles, false, error)) return false;
  if (!BuildMeshProgram(cutOutProgram, gles, true, error)) return false;
  if (!BuildMeshProgram(plainProgram, gles, false, error, false)) return false;
  if (!BuildSpriteProgram(spriteProgram, gles, error)) return false;
  if (!font.Load(error)) return false;
  icons = MakeIconAtlas();

  glGenBuffers(1, &instanceVbo);
  for (int k = 0; k < kMeshKinds; ++k) {
    const MeshData data = BuildMesh(static_cast<MeshKind>(k));
    GpuMesh& m = meshes[k];
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    // The vertex array must be bound before the rest, since it records the attribute setup and the
    // index buffer that follow. Drawing then needs only this one bind to get both.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshData::Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(MeshData::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          (void*)offsetof(MeshData::Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          (void*)offsetof(MeshData::Vertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(MeshData::Vertex, uv));
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Attributes 3 to 6 take the matrix columns, 7 the colour and 8 the tiling. Divisor 1 advances
    // them once per instance instead of once per vertex. Their pointers are set at draw time,
    // because the offset depends on where a batch starts in the shared buffer.
    for (int i = 0; i < 6; ++i) {
      glEnableVertexAttribArray(3 + i);
      glVertexAttribDivisor(3 + i, 1);
    }
    m.indexCount = int(data.indices.size());
  }
  // Unbound so that an index buffer bound later does not replace the one recorded in the last
  // mesh's vertex array.
  glBindVertexArray(0);

  // the font atlas: one channel, rows from the top, so v runs downwards (FontAtlas::Glyph::uv)
  glGenTextures(1, &fontTexture);
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  // The atlas has one byte per texel and its rows are packed. With the default alignment of 4, a
  // width of 510 would be read as rows of 512 bytes and the picture would slant.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.Width(), font.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.Pixels().data());
  // GL's default minification filter expects mip levels. This texture has only level 0, so without
  // a plain filter it would be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenTextures(1, &iconTexture);
  glBindTexture(GL_TEXTURE_2D, iconTexture);
  UploadMipmapped(icons.image);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The pixels went up a few steps earlier, so the first Flush need not send them again.
  font.ClearDirty();

  sprites.Init();
  return true;
}

// Returns the cached texture or makes it on first use. A new texture is left bound to the active
// unit but a cached one is not, so callers bind the id themselves.
const Renderer::Impl::GpuTexture& Renderer::Impl::Texture(const std::string& name) {
  auto it = textures.find(name);
  if (it != textures.end()) return it->second;
  bool known = true;
  // An unknown name also yields a picture, and it is cached under that name like any other, so it
  // is generated once.
  const Image img = MakeTexture(name, &known);
  if (!known) Unknown("unknown texture \"" + name + "\", drawing a checker");
  GpuTexture t;
  // Looks at every fourth byte, the alpha, and stops at the first one below 128: a single texel of
  // 127 makes the texture cut-out, while 128 does not.
  for (size_t i = 3; i < img.rgba.size() && !t.cutOut; i += 4) t.cutOut = img.rgba[i] < 128;
  glGenTextures(1, &t.id);
  glBindTexture(GL_TEXTURE_2D, t.id);
  UploadMipmapped(img);
  // cut-out textures keep their alpha sharp: no mip levels
  // bilinear within the nearest mip level: half the cost of trilinear on a software rasteriser,
  // and the patterns are soft enough not to show the level seams
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  t.cutOut ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Repeating lets an instance's tiling run past 1, so a scale of 3 shows the picture three times.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // The assignment yields the element stored in the map, so the returned reference does not point
  // at the local t.
  return textures[name] = t;
}

void Renderer::Impl::Unknown(const std::string& what) {
  // The log is tested first, so a message met without a log is not marked as reported and can
  // still appear later.
  if (log && reported.insert(what).second) log->Line("renderer: " + what);
}

// Walks the hierarchy depth first, and an inactive object ends the walk for its whole subtree. The
// outline argument is the one in force from the nearest ancestor that has an enabled Outline.
void Renderer::Impl::Collect(const GameObject& object, const Outline* outline) {
  if (!object.ActiveInHierarchy()) return;
  // A first pass over the components, so that an Outline applies to a MeshRenderer on the same
  // object whichever comes first. Types are compared by address, which is what makes the static
  // casts valid. An enabled Canvas ends the walk here, so mesh renderers on it or below it are not
  // collected.
  for (const auto& c : object.Components()) {
    if (&c->Type() == &Canvas::StaticType() && c->IsActiveAndEnabled()) {
      canvases.push_back(static_cast<const Canvas*>(c.get()));
      return;  // the interface is drawn after the world
    }
    // Replaces the inherited outline for this object and its descendants. One of width 0 therefore
    // switches the shells off for a subtree.
    if (&c->Type() == &Outline::StaticType() && c->IsActiveAndEnabled())
      outline = static_cast<const Outline*>(c.get());
  }
  for (const auto& c : object.Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    const ComponentType* type = &c->Type();
    if (type == &MeshRenderer::StaticType()) {
      const auto* r = static_cast<const MeshRenderer*>(c.get());
      const glm::mat4& model = object.transform().LocalToWorld();
      // A negative determinant means an odd number of mirrored axes, for example scale (-1, 1, 1),
      // and such a matrix reverses the winding of the triangles.
      const bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
      // outside the view: skipped before it costs a vertex
      const glm::vec3 centre(model[3]);
      // The unit radius times the longest axis, so a radius of 0.87 with axes of length 2, 1 and 1
      // reaches 1.74. The mesh is dropped when its centre lies farther than this behind any one
      // plane; a sphere near a corner of the view may still pass, which costs only some drawing.
      const float reach =
          kMeshRadius[int(r->Mesh())] *
          std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                    glm::length(glm::vec3(model[2]))});
      bool visible = true;
      for (const glm::vec4& plane : frustum)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -reach) visible = false;
      if (!visible) {
        ++culled;
        continue;
      }
      // most renderers share a few materials: look the batch up by material first
      const Material* material = r->SharedMaterial();
      const MaterialSlot slot{material, int(r->Mesh()) * 2 + int(mirrored)};
      auto cached = batchOfMaterial.find(slot);
      // A hit with an unchanged look skips building a key. Otherwise the batch is found or created
      // by key and the slot is pointed at it, so a material that turns transparent moves to
      // another batch while the old one stays for other users.
      if (cached == batchOfMaterial.end() ||
          !HasLook(batches[cached->second].key, r->Mesh(), material, mirrored)) {
        BatchKey key = KeyOf(r->Mesh(), material, mirrored);
        // The present size is the position the new batch will take, so it has to be read before
        // push_back. The key is copied into the map here and can then be moved into the batch.
        auto [it, fresh] = batchIndex.try_emplace(key, batches.size());
        if (fresh) batches.push_back({std::move(key), {}});
        if (cached == batchOfMaterial.end())
          cached = batchOfMaterial.emplace(slot, it->second).first;
        else
          cached->second = it->second;
      }
      Batch& batch = batches[cached->second];
      // The first instance of the frame registers the batch, so each batch is listed once. This
      // relies on Render having emptied the batches used in the previous frame.
      if (batch.instances.empty()) frameBatches.push_back(cached->second);
      if (material)
        batch.instances.push_back(
            {model, material->Color(),
             glm::vec4(material->TextureTiling(), material->TextureOffset())});
      else
        batch.instances.push_back({model, glm::vec4(1.0f)});
      // Flat kinds get no shell, and neither does a mesh culled above, since the loop has already
      // moved on.
      if (outline && outline->width > 0.0f && r->Mesh() != MeshKind::Plane &&
          r->Mesh() != MeshKind::Quad) {
        // a shell grown by the width on every side, about the mesh's centre
        glm::mat4 shell = model;
        // A unit mesh spans 1 along an axis, so the axis length is its size. With size 2 and width
        // 0.1 the factor is 1.1 and the new size 2.2, which is 0.1 more on each side. Axes close
        // to zero are left alone to avoid the division.
        for (int axis = 0; axis < 3; ++axis) {
          const float size = glm::length(glm::vec3(model[axis]));
          if (size > 1e-6f) shell[axis] *= 1.0f + 2.0f * outline->width / size;
        }
        outlines[int(r->Mesh())].push_back({shell, outline->color});
      }
    } else if (type == &BlobShadow::StaticType()) {
      // The effects are listed without a view test; DrawWorldSprites tests the shadows itself.
      shadows.push_back(static_cast<const BlobShadow*>(c.get()));
    } else if (type == &ParticleEffect::StaticType()) {
      particles.push_back(static_cast<const ParticleEffect*>(c.get()));
    } else if (type == &TrailRenderer::StaticType()) {
      trails.push_back(static_cast<const TrailRenderer*>(c.get()));
    } else if (type == &WorldText::StaticType()) {
      worldTexts.push_back(static_cast<const WorldText*>(c.get()));
    }
  }
  for (const Transform* child : object.transform().Children())
    Collect(child->gameObject(), outline);
}

void Renderer::Render(Game& game, glm::ivec2 size) {
  Impl& d = *impl_;
  d.stats = {};
  // Only the batches filled last time hold instances, so emptying these is enough. It has to
  // happen before frameBatches is cleared, and before the return for a missing scene so that no
  // old pointers are kept.
  for (size_t b : d.frameBatches) d.batches[b].instances.clear();
  d.frameBatches.clear();
  d.shadows.clear();
  d.particles.clear();
  d.trails.clear();
  d.worldTexts.clear();
  d.canvases.clear();

  Scene* scene = game.ActiveScene();
  // Without a camera the world is not drawn, but Collect still runs because it is what finds the
  // canvases.
  const Camera* camera = scene ? Camera::Main(*scene) : nullptr;
  const glm::vec4 sky = camera ? camera->backgroundColor : glm::vec4(0.62f, 0.82f, 0.95f, 1.0f);
  glViewport(0, 0, size.x, size.y);
  glClearColor(sky.r, sky.g, sky.b, 1.0f);
  // glClear obeys the depth mask, so writing must be on or the depth buffer would keep its old
  // contents.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!scene) return;
  const float aspect = size.y > 0 ? float(size.x) / float(size.y) : 1.0f;
  const glm::mat4 viewProj =
      camera ? camera->ProjectionMatrix(aspect) * camera->ViewMatrix() : glm::mat4(1.0f);
  // the planes of the view volume from the rows of the view-projection matrix
  const glm::mat4 t = glm::transpose(viewProj);
  // After the transpose, t[i] is row i of the matrix. A point is inside when -w <= x <= w, and
  // likewise for y and z, so row 3 plus or minus each other row gives a plane that is not negative
  // inside. The identity matrix gives (1, 0, 0, 1) first, meaning x >= -1.
  const glm::vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                               t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  // Dividing by the normal's length turns the plane equation into a distance in world units, which
  // Collect and DrawWorldSprites compare with a radius.
  for (int i = 0; i < 6; ++i) d.frustum[i] = planes[i] / glm::length(glm::vec3(planes[i]));
  d.culled = 0;
  d.log = &game.GetLog();
  for (auto& o : d.outlines) o.clear();
  for (const Transform* root : scene->Roots()) d.Collect(root->gameObject(), nullptr);
  d.stats.culled = d.culled;

  if (camera && size.x > 0 && size.y > 0) {
    const glm::vec3 eye = camera->transform().Position();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // meshes wind counter-clockwise in the right-handed sense; the world's left-handed view
    // shows them clockwise
    glDisable(GL_BLEND);
    // Opaque meshes write the depth that everything after them is tested against. Outlines follow
    // so that the meshes hide all but the rim of each shell, and blended things come last with
    // depth writes off, so they do not hide one another.
    d.DrawMeshes(false, viewProj, eye);
    d.DrawOutlines(viewProj);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that the target stays opaque: 0.5 drawn over 1 gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    d.DrawMeshes(true, viewProj, eye);
    d.DrawWorldSprites(*camera, viewProj);
    glDepthMask(GL_TRUE);
  }

  // The state is set in full here because the world pass above may have been skipped. With no
  // depth test, what is drawn later covers what was drawn earlier.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // in sort order, equals in the order met (a few canvases: sorted in place, no buffer)
  for (size_t i = 1; i < d.canvases.size(); ++i)
    for (size_t j = i; j > 0 && d.canvases[j]->sortOrder < d.canvases[j - 1]->sortOrder; --j)
      std::swap(d.canvases[j], d.canvases[j - 1]);
  for (const Canvas* c : d.canvases) d.DrawCanvas(*c, size);
  glDisable(GL_BLEND);
  DeviceCounts::AddDrawCalls(d.stats.drawCalls);
}

// Uniform values belong to a program, so they are sent each time the draw loop switches to another
// one. The unlit flag is left to the caller, as it differs between batches.
void Renderer::Impl::SetMeshUniforms(const MeshProgram& p, const glm::mat4& viewProj) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  const glm::vec3 light = glm::normalize(glm::vec3(-0.45f, 0.85f, -0.35f));
  glUniform3fv(p.lightDir, 1, glm::value_ptr(light));
  glUniform3f(p.sunColor, 0.72f, 0.66f, 0.56f);
  glUniform3f(p.skyColor, 0.56f, 0.6f, 0.68f);
  glUniform3f(p.groundColor, 0.42f, 0.38f, 0.32f);
  glUniform1i(p.texture, 0);
}

// Works in three steps: gather the batches of one kind into a single upload, sort the draw order,
// then draw each batch from its offset. Transparent instances keep the order in which Collect met
// them.
void Renderer::Impl::DrawMeshes(bool transparent, const glm::mat4& viewProj, const glm::vec3& eye) {
  upload.clear();
  todo.clear();
  // These three values are the row that produces clip-space w. In a perspective projection w grows
  // with distance from the eye, so the row points along the view.
  const glm::vec3 forward =
      glm::normalize(glm::vec3(viewProj[0][3], viewProj[1][3], viewProj[2][3]));
  for (size_t b : frameBatches) {
    Batch& batch = batches[b];
    if (batch.key.transparent != transparent) continue;
    // The first use of a texture creates it here, before any draw call. An empty name means no
    // texture and is not looked up.
    const bool cutOut = !batch.key.texture.empty() && Texture(batch.key.texture).cutOut;
    const bool plane = batch.key.mesh == int(MeshKind::Plane);
    // Hidden pixels are rejected before shading only behind what is already drawn, so opaque
    // things go near to far, and flat ground layers from the highest down.
    if (!transparent) {
      auto& v = batch.instances;
      if (plane)
        std::sort(v.begin(), v.end(),
                  [](const Instance& x, const Instance& y) { return x.model[3].y > y.model[3].y; });
      else
        std::sort(v.begin(), v.end(), [&](const Instance& x, const Instance& y) {
          return glm::dot(glm::vec3(x.model[3]) - eye, forward) <
                 glm::dot(glm::vec3(y.model[3]) - eye, forward);
        });
    }
    // The start offset is taken before the instances are appended. The height is negated so that
    // an ascending sort puts the highest first: planes at 2 and 1 become -2 and -1. After the sort
    // above, front() is the highest plane of an opaque batch, and a listed batch has at least one
    // instance.
    todo.push_back({&batch, upload.size(), cutOut,
                    plane ? -batch.instances.front().model[3].y : 0.0f, todo.size()});
    upload.insert(upload.end(), batch.instances.begin(), batch.instances.end());
  }
  if (todo.empty()) return;
  // standing things, then ground layers from the highest, then cut-outs; equals as met
  auto order = [](const Todo& t) {
    const bool plane = t.batch->key.mesh == int(MeshKind::Plane);
    // The first number is 0 for solid shapes, 1 for planes, 2 for cut-outs and 3 for cut-out
    // planes. The last one breaks ties, because std::sort does not keep the order of equals.
    return std::make_tuple(int(plane) + 2 * int(t.cutOut), t.height, t.order);
  };
  std::sort(todo.begin(), todo.end(),
            [&](const Todo& a, const Todo& b) { return order(a) < order(b); });
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(upload.size() * sizeof(Instance)), upload.data(),
               GL_STREAM_DRAW);
  const MeshProgram* current = nullptr;
  for (const Todo& t : todo) {
    const BatchKey& key = t.batch->key;
    const bool textured = !key.texture.empty();
    const MeshProgram& program = t.cutOut ? cutOutProgram : textured ? meshProgram : plainProgram;
    if (&program != current) {
      SetMeshUniforms(program, viewProj);
      current = &program;
    }
    if (textured) {
      glBindTexture(GL_TEXTURE_2D, Texture(key.texture).id);
    }
    // Sent for each batch, since neighbours that share a program may differ in it.
    glUniform1f(program.unlit, key.unlit ? 1.0f : 0.0f);
    // Unmirrored meshes appear clockwise on screen, and a mirrored matrix turns that round. With
    // one fixed setting, culling would show the inside of mirrored meshes.
    glFrontFace(key.mirrored ? GL_CCW : GL_CW);
    const GpuMesh& mesh = meshes[key.mesh];
    glBindVertexArray(mesh.vao);
    // glVertexAttribPointer records whichever array buffer is bound at that moment, so the
    // instance buffer must be bound here.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // Moving the pointers is how a batch starts partway into the buffer, as core 3.3 has no
    // base-instance draw. An instance takes 24 floats or 96 bytes, so a batch whose first index is
    // 10 starts at byte 960.
    const size_t base = t.first * sizeof(Instance);
    for (int col = 0; col < 4; ++col)
      glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            (void*)(base + sizeof(glm::vec4) * size_t(col)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          (void*)(base + offsetof(Instance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          (void*)(base + offsetof(Instance, tiling)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            GLsizei(t.batch->instances.size()));
    ++stats.drawCalls;
    stats.meshInstances += int(t.batch->instances.size());
  }
  glBindVertexArray(0);
}

// Joins the per-kind lists into one upload, remembers where each begins, and draws them untextured
// and unlit. Shells add to the draw calls but not to meshInstances.
void Renderer::Impl::DrawOutlines(const glm::mat4& viewProj) {
  upload.clear();
  size_t firsts[kMeshKinds];
  for (int k = 0; k < kMeshKinds; ++k) {
    firsts[k] = upload.size();
    upload.insert(upload.end(), outlines[k].begin(), outlines[k].end());
  }
  // Returns before any GL state is touched, so a scene without outlines pays nothing.
  if (upload.empty()) return;
  SetMeshUniforms(plainProgram, viewProj);
  glUniform1f(plainProgram.unlit, 1.0f);
  glFrontFace(GL_CW);
  glCullFace(GL_FRONT);  // the inside of the shell, behind the mesh
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(upload.size() * sizeof(Instance)), upload.data(),
               GL_STREAM_DRAW);
  for (int k = 0; k < kMeshKinds; ++k) {
    if (outlines[k].empty()) continue;
    const GpuMesh& mesh = meshes[k];
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const size_t base = firsts[k] * sizeof(Instance);
    for (int col = 0; col < 4; ++col)
      glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            (void*)(base + sizeof(glm::vec4) * size_t(col)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          (void*)(base + offsetof(Instance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          (void*)(base + offsetof(Instance, tiling)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            GLsizei(outlines[k].size()));
    ++stats.drawCalls;
  }
  glBindVertexArray(0);
  // The transparent meshes drawn next rely on back faces being culled again.
  glCullFace(GL_BACK);
}

// The sprite program with the font atlas on unit 0 and the icon atlas on unit 1.
void Renderer::Impl::UseSpriteProgram(const glm::mat4& viewProj) {
  glUseProgram(spriteProgram.id);
  glUniformMatrix4fv(spriteProgram.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform1i(spriteProgram.font, 0);
  glUniform1i(spriteProgram.icons, 1);
  // Unit 1 is set up first so that unit 0 is left active, because UploadFontIfDirty binds the font
  // texture to whichever unit is active.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, iconTexture);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, fontTexture);
}

// Expects blending on and depth writes off, as Render sets them. Quads are only collected until
// Flush, so each group is flushed before the state it needs changes, and the quad count is read
// before that.
void Renderer::Impl::DrawWorldSprites(const Camera& camera, const glm::mat4& viewProj) {
  UseSpriteProgram(viewProj);
  // Trails and flat shadows may be seen from either side, so neither winding may be culled.
  glDisable(GL_CULL_FACE);

  SpriteBatch::Look look;
  // blob shadows, flat on the ground
  look.params = {kSpriteSoft, 0, 0, 0};
  for (const BlobShadow* s : shadows) {
    const glm::vec3 p = s->transform().Position();
    const float r = s->radius;
    bool visible = true;
    for (const glm::vec4& plane : frustum)
      if (glm::dot(glm::vec3(plane), glm::vec3(p.x, s->groundHeight, p.z)) + plane.w < -r)
        visible = false;
    if (!visible) continue;
    // The height comes from the ground and not from the object, so the shadow stays down when the
    // object jumps.
    const float y = s->groundHeight;
    const glm::vec3 corners[4] = {
        {p.x - r, y, p.z - r}, {p.x + r, y, p.z - r}, {p.x + r, y, p.z + r}, {p.x - r, y, p.z + r}};
    look.color = {0.12f, 0.1f, 0.08f, s->opacity};
    sprites.Quad(corners, {r, r}, look);
  }
  stats.sprites += int(sprites.QuadCount());
  Flush();

  const glm::vec3 right = camera.transform().Right(), up = camera.transform().Up();
  const glm::vec3 forward = camera.transform().Forward();
  // trails: bands of quads, fading with age
  const float now = camera.game().Time();
  look.params = {kSpriteSolid, 0, 0, 0};
  for (const TrailRenderer* t : trails) {
    const auto& pts = t->Points();
    for (size_t i = 1; i < pts.size(); ++i) {
      const glm::vec3 a = pts[i - 1].position, b = pts[i].position;
      // The band widens at right angles to the segment: within the ground plane for a flat trail,
      // otherwise across the line of sight.
      glm::vec3 side = t->flat ? glm::cross(glm::vec3(0, 1, 0), b - a) : glm::cross(forward, b - a);
      // Repeated points, or a segment parallel to the other vector, give a cross product near zero
      // that cannot be normalised.
      if (glm::dot(side, side) < 1e-10f) continue;
      side = glm::normalize(side) * (t->width * 0.5f);
      // Raised slightly so that a flat trail does not compete with the ground at the same depth.
      const glm::vec3 lift = t->flat ? glm::vec3(0, 0.03f, 0) : glm::vec3(0.0f);
      const glm::vec3 corners[4] = {a - side + lift, a + side + lift, b + side + lift,
                                    b - side + lift};
      // A point 0.5 s old in a trail of 2 s has age 0.25 and keeps 0.75 of its alpha. A trail time
      // of 0 means no fading and avoids the division.
      const float age = t->time > 0 ? std::clamp((now - pts[i].time) / t->time, 0.0f, 1.0f) : 0.0f;
      look.color = t->color * glm::vec4(1, 1, 1, 1.0f - age);
      sprites.Quad(corners, {t->width * 0.5f, glm::length(b - a) * 0.5f}, look);
    }
  }
  // particles: billboards
  for (const ParticleEffect* e : particles) {
    // The second number is the corner radius. A value far beyond any half size asks for fully
    // round corners, as the circle shape in DrawUi also does.
    const glm::vec4 params = e->look == ParticleLook::Soft ? glm::vec4(kSpriteSoft, 0, 0, 0)
                             : e->look == ParticleLook::Disc
                                 ? glm::vec4(kSpriteRounded, 1e6f, 0, 0)
                                 : glm::vec4(kSpriteRounded, 0.08f, 0, 0);
    look.params = params;
    for (const ParticleEffect::Particle& p : e->Particles()) {
      const float k = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
      // The size runs from full to endSize times full over the particle's life. With size 2,
      // endSize 0.5 and half the life gone, this is 2 * 0.75 * 0.5 = 0.75.
      const float half = p.size * (1.0f + (e->endSize - 1.0f) * k) * 0.5f;
      glm::vec3 r = right, u = up;
      // The spin, in degrees, turns the quad within the camera plane. The round looks would not
      // show it.
      if (e->look == ParticleLook::Square) {
        const float a = glm::radians(p.spin), c = std::cos(a), s = std::sin(a);
        r = right * c + up * s;
        u = up * c - right * s;
      }
      const glm::vec3 corners[4] = {
          p.position - r * half - u * half, p.position + r * half - u * half,
          p.position + r * half + u * half, p.position - r * half + u * half};
      // Alpha stays full for the first 70 percent of the life and then falls evenly to 0, so at
      // 0.85 it is halved.
      look.color = p.color * glm::vec4(1, 1, 1, std::clamp((1.0f - k) / 0.3f, 0.0f, 1.0f));
      sprites.Quad(corners, {half, half}, look);
    }
  }
  stats.sprites += int(sprites.QuadCount());
  Flush();
  // world texts last and over everything, so counts, prices and signs stay readable over the
  // geometry and the effects
  glDisable(GL_DEPTH_TEST);
  for (const WorldText* t : worldTexts) {
    if (t->faceCamera)
      BillboardText(*t, right, up);
    else
      BillboardText(*t, t->transform().Right(), t->transform().Up());
  }
  stats.sprites += int(sprites.QuadCount());
  // Has to come before the depth test is switched back on, because the text quads are drawn here
  // and not when they are collected.
  Flush();
  glEnable(GL_DEPTH_TEST);
}

// Lays the text out in a plane spanned by right and up, which are the camera's axes or the
// object's own. The size follows only the x scale of the object.
void Renderer::Impl::BillboardText(const WorldText& t, const glm::vec3& right,
                                   const glm::vec3& up) {
  if (t.text.empty()) return;
  const float size = t.fontSize * t.transform().LossyScale().x;
  const auto lines = font.Layout(t.text, t.bold, size, 0);
  const float k = size / FontAtlas::kBaseSize;
  const float lineHeight = font.LineHeight(t.bold) * k;
  const float ascent = font.Ascent(t.bold) * k;
  const glm::vec3 origin = t.transform().Position();
  SpriteBatch::Look look;
  look.color = t.color;
  look.color2 = t.outlineColor;
  // The width is a fraction of the font size, so it is turned into pixels at the base size and
  // then into distance-field units. The cap keeps it inside the range the field can express.
  const float outline =
      std::min(t.outlineWidth * FontAtlas::kBaseSize * FontAtlas::DistancePerPixel(), 0.45f);
  look.params = {kSpriteText, 0, outline, 0};
  // the block is centred on the object: lines from the top, the middle of the block at 0
  float baseline = lineHeight * float(lines.size()) * 0.5f - ascent;
  for (const auto& line : lines) {
    float x = -line.width * 0.5f;
    for (size_t i = 0; i < line.codepoints.size(); ++i) {
      const FontAtlas::Glyph& g = font.Find(t.bold, line.codepoints[i]);
      // Glyphs without a picture, such as spaces, add no quad but still move the pen.
      if (g.size.x > 0) {
        const glm::vec2 lo = glm::vec2(x, baseline) + g.offset * k, hi = lo + g.size * k;
        const glm::vec3 corners[4] = {
            origin + right * lo.x + up * lo.y, origin + right * hi.x + up * lo.y,
            origin + right * hi.x + up * hi.y, origin + right * lo.x + up * hi.y};
        look.uv = g.uv;
        sprites.Quad(corners, (hi - lo) * 0.5f, look);
      }
      x += g.advance * k;
      if (i + 1 < line.codepoints.size())
        x += font.Kerning(t.bold, line.codepoints[i], line.codepoints[i + 1]) * k;
    }
    baseline -= lineHeight;
  }
}

// Sends the whole atlas again into the existing storage, which works because its size is
// unchanged. The row alignment is 1 for the same reason as in Init and is then put back to 4.
void Renderer::Impl::UploadFontIfDirty() {
  if (!font.Dirty()) return;
  glBindTexture(GL_TEXTURE_2D, fontTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, font.Width(), font.Height(), GL_RED, GL_UNSIGNED_BYTE,
                  font.Pixels().data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  font.ClearDirty();
}

// One unit is one pixel here, with the origin at the bottom left and y upwards. Components on the
// canvas object itself are not drawn, and the flush at the end keeps the canvases in their sorted
// order.
void Renderer::Impl::DrawCanvas(const Canvas& canvas, glm::ivec2 size) {
  UseSpriteProgram(glm::ortho(0.0f, float(size.x), 0.0f, float(size.y), -1.0f, 1.0f));
  const RectTransform::Frame root = RectTransform::Place({}, canvas.gameObject());
  for (const Transform* child : canvas.transform().Children())
    DrawUi(child->gameObject(), root, 1.0f);
  stats.sprites += int(sprites.QuadCount());
  Flush();
}

// Draws an object before its children, and its image before its text, so that children and text
// lie on top. The tint is passed by value, so it builds up down a branch without touching
// siblings.
void Renderer::Impl::DrawUi(const GameObject& object, const RectTransform::Frame& parent,
                            float tint) {
  if (!object.ActiveInHierarchy()) return;
  RectTransform::Frame frame = RectTransform::Place(parent, object);
  const UiButton* button = object.GetComponent<UiButton>();
  if (button && button->IsActiveAndEnabled() && button->Pressed()) {
    // The scale is applied on the right, in the button's local space. Since the children are
    // placed with this frame, they shrink with it, and their tint multiplies: 0.8 inside 0.8 gives
    // 0.64.
    glm::mat3 s(1.0f);
    s[0][0] = s[1][1] = button->pressedScale;
    frame.toCanvas = frame.toCanvas * s;
    tint *= button->pressedTint;
  }
  const float px = frame.scale;
  // Local coordinates go through the canvas transform first and are then scaled to pixels.
  auto toScreen = [&](glm::vec2 local) {
    const glm::vec3 c = frame.toCanvas * glm::vec3(local, 1.0f);
    return glm::vec3(c.x * px, c.y * px, 0.0f);
  };
  if (const UiImage* image = object.GetComponent<UiImage>(); image && image->IsActiveAndEnabled()) {
    RectTransform::Rect r = frame.rect;
    const Sprite* sprite = image->GetSprite();
    SpriteBatch::Look look;
    look.color = Premul(image->Color(), tint);
    if (!image->unknownFillMethod.empty())
      Unknown(object.Path() + ": unknown fill method \"" + image->unknownFillMethod + "\"");
    const float fill = image->FillAmount();
    // Method and amount share one number: twice the method plus the amount. With a fillMethod
    // value of 1 and a fill of 0.25 this gives 2 * 2 + 0.25 = 4.25. The amount is held below 1 so
    // that it cannot run into the method, and a full image uses method 0.
    const float method = fill >= 1.0f ? 0.0f : float(int(image->fillMethod) + 1);
    look.params = {kSpriteSolid, 0, 0, method * 2.0f + std::clamp(fill, 0.0f, 0.9999f)};
    // Without a sprite, or with the shape "rect", the solid look set above stays; an unknown shape
    // keeps it too and is reported.
    if (sprite) {
      const std::string& shape = sprite->Shape();
      if (shape == "rounded") {
        look.params.x = kSpriteRounded;
        look.params.y = sprite->cornerRadius;
        look.params.z = sprite->border;
      } else if (shape == "circle") {
        look.params.x = kSpriteRounded;
        look.params.y = 1e6f;
        look.params.z = sprite->border;
      } else if (shape == "soft") {
        look.params.x = kSpriteSoft;
      } else if (auto it = icons.cells.find(shape); it != icons.cells.end()) {
        look.params.x = kSpriteIcon;
        look.uv = it->second;
      } else if (shape != "rect") {
        Unknown("sprite " + sprite->Name() + ": unknown shape \"" + shape +
                "\", drawing a rectangle");
      }
    }
    // Uses the largest centred square: a rectangle of 100 by 40 becomes 40 by 40, moved 30 to the
    // right.
    if (image->preserveAspect) {
      const float side = std::min(r.size.x, r.size.y);
      r.min += (r.size - glm::vec2(side)) * 0.5f;
      r.size = glm::vec2(side);
    }
    const glm::vec3 corners[4] = {toScreen(r.min), toScreen({r.Max().x, r.min.y}),
                                  toScreen(r.Max()), toScreen({r.min.x, r.Max().y})};
    // A fully transparent image adds no quad, yet the object's text and children are still drawn.
    if (look.color.a > 0.0f) sprites.Quad(corners, r.size * 0.5f, look);
  }
  if (const UiText* text = object.GetComponent<UiText>();
      text && text->IsActiveAndEnabled() && !text->text.empty())
    Text(text->text, text->bold, text->fontSize, Premul(text->color, tint), text->outlineWidth,
         text->outlineColor, frame.rect, text->alignment, text->verticalAlignment, text->wrap,
         frame.toCanvas, px);
  for (const Transform* child : object.transform().Children())
    DrawUi(child->gameObject(), frame, tint);
}

// Places text inside a rectangle in local units; each glyph corner then goes through the frame's
// transform. The outline colour arrives without the button tint, unlike the text colour.
void Renderer::Impl::Text(const std::string& text, bool bold, float size, glm::vec4 color,
                          float outline, glm::vec4 outlineColor, const RectTransform::Rect& rect,
                          TextAlign align, TextVerticalAlign valign, bool wrap,
                          const glm::mat3& toCanvas, float scale) {
  if (size <= 0.0f) return;
  // A width of 0 tells Layout not to wrap.
  auto lines = font.Layout(text, bold, size, wrap ? rect.size.x : 0.0f);
  if (!wrap && rect.size.x > 0.0f) {
    // a line that does not wrap still stays inside its rectangle: the text is drawn smaller
    float widest = 0.0f;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    if (widest > rect.size.x) {
      size *= rect.size.x / widest;
      lines = font.Layout(text, bold, size, 0.0f);
    }
  }
  // Has to follow the shrinking above, since every measure below is derived from the final size.
  const float k = size / FontAtlas::kBaseSize;
  const float lineHeight = font.LineHeight(bold) * k;
  const float ascent = font.Ascent(bold) * k;
  const float block = lineHeight * float(lines.size());
  float top = rect.Max().y;
  // In a rectangle of height 100 starting at 0, a block of 40 gets its top at 70, leaving 30 above
  // and below.
  if (valign == TextVerticalAlign::Middle) top = rect.min.y + (rect.size.y + block) * 0.5f;
  if (valign == TextVerticalAlign::Bottom) top = rect.min.y + block;
  // optical centring: the line box has more room below the baseline than caps need
  if (valign == TextVerticalAlign::Middle) top -= lineHeight * 0.04f;
  SpriteBatch::Look look;
  look.color = color;
  look.color2 = outlineColor;
  // Here the outline is in local units, so dividing by k converts it to base-size pixels: 2 units
  // at k = 0.5 are 4 pixels. BillboardText instead starts from a fraction of the font size.
  const float edge =
      outline > 0 ? std::min(outline / k * FontAtlas::DistancePerPixel(), 0.45f) : 0.0f;
  look.params = {kSpriteText, 0, edge, 0};
  float baseline = top - ascent;
  for (const auto& line : lines) {
    float x = rect.min.x;
    if (align == TextAlign::Center) x += (rect.size.x - line.width) * 0.5f;
    if (align == TextAlign::Right) x += rect.size.x - line.width;
    for (size_t i = 0; i < line.codepoints.size(); ++i) {
      const FontAtlas::Glyph& g = font.Find(bold, line.codepoints[i]);
      if (g.size.x > 0) {
        const glm::vec2 lo = glm::vec2(x, baseline) + g.offset * k, hi = lo + g.size * k;
        // Every corner is transformed separately, so rotation and the pressed scale also apply to
        // text.
        auto at = [&](glm::vec2 p) {
          const glm::vec3 c = toCanvas * glm::vec3(p, 1.0f);
          return glm::vec3(c.x * scale, c.y * scale, 0.0f);
        };
        const glm::vec3 corners[4] = {at(lo), at({hi.x, lo.y}), at(hi), at({lo.x, hi.y})};
        look.uv = g.uv;
        sprites.Quad(corners, (hi - lo) * 0.5f, look);
      }
      x += g.advance * k;
      if (i + 1 < line.codepoints.size())
        x += font.Kerning(bold, line.codepoints[i], line.codepoints[i + 1]) * k;
    }
    baseline -= lineHeight;
  }
}

}  // namespace hw::frontend
