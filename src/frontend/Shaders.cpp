/*
 * Holds the GLSL sources of the mesh and sprite programs and turns them into linked GL programs
 * with their uniform locations. A build call goes through Link, which puts the version prelude and
 * any variant defines in front of both stage sources, compiles each with Compile and joins them.
 * The first failure ends the chain: its message goes to the error string, the id becomes 0 and the
 * build call returns false. A GL context must be current for the build calls, and a program left
 * in id is the caller's to delete.
 */
#include "frontend/Shaders.h"

#include <vector>

#include "frontend/Gl.h"

namespace hw::frontend {

namespace {

// Light is worked out per vertex: the meshes are low-poly and mostly flat-shaded, so per pixel
// would look the same and cost far more on a software rasteriser.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iTiling;  // the texture's xy scale, zw offset
uniform mat4 uViewProj;
uniform vec3 uLightDir;  // towards the light
uniform vec3 uSunColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform float uUnlit;
#ifndef PLAIN
out vec2 vUv;
#endif
out vec4 vColor;  // the instance colour with its light
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // normals through the cofactor matrix: right for any scale, mirrored ones included
  vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
  vec3 n = cross(c1, c2) * aNormal.x + cross(c2, c0) * aNormal.y + cross(c0, c1) * aNormal.z;
  n = normalize(n * sign(dot(c0, cross(c1, c2))));
  float wrap = clamp(dot(n, uLightDir) * 0.65 + 0.35, 0.0, 1.0);
  vec3 light = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5) + uSunColor * wrap;
  vColor = vec4(iColor.rgb * mix(light, vec3(1.0), uUnlit), iColor.a);
#ifndef PLAIN
  vUv = aUv * iTiling.xy + iTiling.zw;
#endif
  gl_Position = uViewProj * world;
}
)";

// PLAIN: no texture, nothing but the interpolated colour per pixel (most meshes).
const char* kMeshFragment = R"(
in vec4 vColor;
layout(location = 0) out vec4 outColor;
#ifdef PLAIN
void main() {
  outColor = vColor;
}
#else
in vec2 vUv;
uniform sampler2D uTexture;
void main() {
  vec4 texel = texture(uTexture, vUv);
#ifdef CUT_OUT
  if (texel.a < 0.5) discard;
#endif
  outColor = vec4(vColor.rgb * texel.rgb, vColor.a);
}
#endif
)";

// aLocal is split because its halves travel differently: the position from the centre is
// interpolated to give each pixel its place, while the half size stays flat. The flat qualifiers
// must match those in the fragment source.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocal;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aColor2;
uniform mat4 uViewProj;
out vec2 vUv;
out vec2 vLocal;
// the same at the four corners of a quad: not interpolated
flat out vec4 vColor;
flat out vec2 vHalf;
flat out vec4 vParams;
flat out vec4 vColor2;
void main() {
  vUv = aUv;
  vColor = aColor;
  vLocal = aLocal.xy;
  vHalf = aLocal.zw;
  vParams = aParams;
  vColor2 = aColor2;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// The mode numbers tested here are the values of SpriteMode, so both change together; mode 0
// passes the colour through. Fill example: w = 2.5 gives method floor(1.25) = 1 and amount 0.5, so
// pixels right of the centre are dropped, and w = 3 is method 1 at amount 1, which drops nothing.
// The radial fill starts at +y and grows towards +x. In text the glyph's edge lies at 0.5 in the
// font texture, and an outline moves a second edge outwards to 0.5 - z.
const char* kSpriteFragment = R"(
in vec2 vUv;
in vec2 vLocal;        // pixels from the centre
flat in vec4 vColor;
flat in vec2 vHalf;    // half size in pixels
flat in vec4 vParams;  // x mode, y corner radius, z border (outline for text), w fill
flat in vec4 vColor2;
uniform sampler2D uFont;
uniform sampler2D uIcons;
layout(location = 0) out vec4 outColor;

float RoundedBox(vec2 p, vec2 h, float r) {
  vec2 q = abs(p) - h + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
  vec2 p = vLocal;
  vec2 h = max(vHalf, vec2(0.0001));
  // fill: w = method * 2 + amount (method 0 none, 1 horizontal, 2 vertical, 3 radial)
  float method = floor(vParams.w * 0.5);
  float amount = vParams.w - method * 2.0;
  if (method > 0.5 && amount < 1.0) {
    float k;
    if (method < 1.5) k = (p.x + h.x) / (2.0 * h.x);
    else if (method < 2.5) k = (p.y + h.y) / (2.0 * h.y);
    else {
      float a = atan(p.x, p.y);
      k = (a < 0.0 ? a + 6.2831853 : a) / 6.2831853;
    }
    if (k > amount) discard;
  }
  int mode = int(vParams.x + 0.5);
  vec4 color = vColor;
  if (mode == 1) {
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.004);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float edge = 0.5 - vParams.z;
    float line = vParams.z > 0.0 ? smoothstep(edge - w, edge + w, d) : 0.0;
    vec3 rgb = mix(vColor2.rgb, vColor.rgb, fill);
    float alpha = max(fill * vColor.a, line * vColor2.a);
    color = vec4(rgb, alpha);
  } else if (mode == 2) {
    float r = min(vParams.y, min(h.x, h.y));
    float dist = RoundedBox(p, h, r);
    float aa = max(fwidth(dist), 0.0001);
    float alpha = clamp(0.5 - dist / aa, 0.0, 1.0);
    if (vParams.z > 0.0) alpha *= clamp(0.5 + (dist + vParams.z) / aa, 0.0, 1.0);
    color.a *= alpha;
  } else if (mode == 3) {
    color *= texture(uIcons, vUv);
  } else if (mode == 4) {
    float r = length(p / h);
    float k = clamp(1.0 - r * r, 0.0, 1.0);
    color.a *= k * k;
  }
  if (color.a <= 0.002) discard;
  outColor = color;
}
)";

// Returns the shader's id, or 0 with the driver's log in `error` and the shader already deleted.
// The prelude has to be the first string, since GLSL wants #version ahead of everything else.
unsigned Compile(unsigned kind, const std::string& prelude, const char* body, std::string* error) {
  const unsigned s = glCreateShader(kind);
  const char* parts[] = {prelude.c_str(), body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  int ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error)
      *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Returns a linked program, or 0 with nothing left allocated. The defines reach both stages
// because the variants change the interface between them: PLAIN takes vUv out of the vertex
// outputs and the fragment inputs alike.
unsigned Link(const char* vs, const char* fs, bool gles, std::string* error,
              const char* defines = "") {
  const std::string prelude = std::string(ShaderPrelude(gles)) + defines;
  const unsigned v = Compile(GL_VERTEX_SHADER, prelude, vs, error);
  if (!v) return 0;
  const unsigned f = Compile(GL_FRAGMENT_SHADER, prelude, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  const unsigned p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // An attached shader is only marked for deletion here; GL frees it together with the program, so
  // deleting before the status check holds for both outcomes.
  glDeleteShader(v);
  glDeleteShader(f);
  int ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("shader link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace

const char* ShaderPrelude(bool gles) {
  return gles ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
              : "#version 330 core\n";
}

// On failure id is 0 and the locations keep their earlier values. A uniform that a variant does
// not use, such as uTexture in the plain one, gets location -1, which glUniform calls silently
// ignore, so the variants can be fed by the same code.
bool BuildMeshProgram(MeshProgram& m, bool gles, bool cutOut, std::string* error, bool textured) {
  m.id = Link(kMeshVertex, kMeshFragment, gles, error,
              !textured ? "#define PLAIN 1\n"
              : cutOut  ? "#define CUT_OUT 1\n"
                        : "");
  if (!m.id) return false;
  m.viewProj = glGetUniformLocation(m.id, "uViewProj");
  m.texture = glGetUniformLocation(m.id, "uTexture");
  m.lightDir = glGetUniformLocation(m.id, "uLightDir");
  m.sunColor = glGetUniformLocation(m.id, "uSunColor");
  m.skyColor = glGetUniformLocation(m.id, "uSkyColor");
  m.groundColor = glGetUniformLocation(m.id, "uGroundColor");
  m.unlit = glGetUniformLocation(m.id, "uUnlit");
  return true;
}

// The font and icon samplers need different texture units, set by the caller through these
// locations: both start at unit 0 after linking.
bool BuildSpriteProgram(SpriteProgram& s, bool gles, std::string* error) {
  s.id = Link(kSpriteVertex, kSpriteFragment, gles, error);
  if (!s.id) return false;
  s.viewProj = glGetUniformLocation(s.id, "uViewProj");
  s.font = glGetUniformLocation(s.id, "uFont");
  s.icons = glGetUniformLocation(s.id, "uIcons");
  return true;
}

}  // namespace hw::frontend
