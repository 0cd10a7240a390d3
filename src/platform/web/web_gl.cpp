/*
 * Draws a list of boxes as textured quads. Init comes first, as it makes the context, shaders,
 * buffers and the white texel. Submit writes four vertices per item into one buffer, then cuts the
 * list into runs of equal texture and opacity that Flush draws in list order, so later items cover
 * earlier ones. Colours are premultiplied on both sides, texels in Texture and tints in the vertex
 * shader, to suit the blend function. blending_ mirrors the GL switch, so the two must change
 * together.
 */
#include "platform/web/web_gl.h"

#include <GLES2/gl2.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/log.h"

namespace zh {

namespace {

// 16-bit indices reach 16383 quads; longer lists are drawn in several calls.
constexpr size_t kMaxQuadsPerCall = 16383;

// Maps pixels with y down to clip space with y up: on an 800 by 600 screen, 0, 0 becomes -1, 1 and
// 800, 600 becomes 1, -1.
const char* kVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_screen;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
})";

// Texel and tint are both premultiplied, so their product is too.
const char* kFragment = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_tex, v_uv) * v_color; })";

unsigned Compile(unsigned kind, const char* source) {
  unsigned s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Write(std::string("webgl: shader: ") + log);
  }
  return s;
}

}  // namespace

bool WebGl::Init() {
  EmscriptenWebGLContextAttributes attr;
  emscripten_webgl_init_context_attributes(&attr);
  // Without alpha in the canvas, the page behind cannot show through.
  attr.alpha = false;
  attr.antialias = false;
  attr.premultipliedAlpha = true;
  attr.preserveDrawingBuffer = false;
  attr.majorVersion = 1;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context("#canvas", &attr);
  if (ctx <= 0) return false;
  emscripten_webgl_make_context_current(ctx);

  program_ = glCreateProgram();
  glAttachShader(program_, Compile(GL_VERTEX_SHADER, kVertex));
  glAttachShader(program_, Compile(GL_FRAGMENT_SHADER, kFragment));
  glLinkProgram(program_);
  glUseProgram(program_);
  posLoc_ = glGetAttribLocation(program_, "a_pos");
  uvLoc_ = glGetAttribLocation(program_, "a_uv");
  colorLoc_ = glGetAttribLocation(program_, "a_color");
  screenLoc_ = glGetUniformLocation(program_, "u_screen");
  // The sampler reads texture unit 0, the one Submit makes active.
  glUniform1i(glGetUniformLocation(program_, "u_tex"), 0);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glEnable(GL_BLEND);
  // The source already carries its alpha, hence GL_ONE: half-transparent red arrives as 0.5, 0, 0,
  // 0.5 and is added to half of what lies below.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  blending_ = true;
  GLint most = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  // If no size is reported, the default of 4096 stays.
  if (most > 0) maxTexture_ = std::min(most, 8192);
  glDisable(GL_DEPTH_TEST);
  // Filled boxes are a white texel tinted.
  const uint8_t white[4] = {255, 255, 255, 255};
  white_ = static_cast<unsigned>(Texture(white, 1, 1));
  return program_ != 0;
}

TextureHandle WebGl::Texture(const uint8_t* rgba, int w, int h) {
  std::vector<uint8_t> pre(rgba, rgba + static_cast<size_t>(w) * h * 4);
  // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain division
  // would give 100.
  for (size_t i = 0; i < pre.size(); i += 4)
    for (size_t c = 0; c < 3; ++c) pre[i + c] = static_cast<uint8_t>((pre[i + c] * pre[i + 3] + 127) / 255);
  unsigned t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pre.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // WebGL 1 samples textures whose sides are not powers of two only with clamped edges and without
  // mipmaps, so the wrap and filter settings are both needed.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return t;
}

void WebGl::Free(TextureHandle texture) {
  unsigned t = static_cast<unsigned>(texture);
  if (t) glDeleteTextures(1, &t);
}

void WebGl::Submit(const DrawList& list, int w, int h) {
  drawCalls_ = 0;
  glViewport(0, 0, w, h);
  const Rgba8& bg = list.background;
  glClearColor(bg.r / 255.f, bg.g / 255.f, bg.b / 255.f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glUseProgram(program_);
  glUniform2f(screenLoc_, static_cast<float>(w), static_cast<float>(h));

  vertices_.clear();
  for (const DrawItem& d : list.items) {
    // Corners of the box, turned about its centre of rotation (clockwise on screen).
    const float xs[4] = {0, d.dst.w, d.dst.w, 0}, ys[4] = {0, 0, d.dst.h, d.dst.h};
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    // Flipping swaps texture coordinates and leaves the corners alone, so it does not disturb the
    // rotation.
    if (d.flip & FLIP_HORIZONTAL) std::swap(u0, u1);
    if (d.flip & FLIP_VERTICAL) std::swap(v0, v1);
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
    const double rad = d.angle * 3.14159265358979323846 / 180;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    for (int i = 0; i < 4; ++i) {
      float x = xs[i] - d.center.x, y = ys[i] - d.center.y;
      Vertex v;
      // A 100 by 40 box at 0, 0 turned 90 degrees about 50, 20: its top left corner is -50, -20
      // from the centre, turns to 20, -50 and lands at 70, -30.
      v.x = d.dst.x + d.center.x + (d.angle != 0 ? x * c - y * s : x);
      v.y = d.dst.y + d.center.y + (d.angle != 0 ? x * s + y * c : y);
      v.u = us[i];
      v.v = vs[i];
      v.r = d.color.r;
      v.g = d.color.g;
      v.b = d.color.b;
      v.a = d.color.a;
      vertices_.push_back(v);
    }
  }
  const size_t quads = list.items.size();
  // The clear above has already run, so an empty list still shows its background.
  if (quads == 0) return;
  const size_t perCall = std::min(quads, kMaxQuadsPerCall);
  // The index pattern is the same for any list, so the buffer is rebuilt only when more quads are
  // needed than it holds.
  if (indexQuads_ < perCall) {
    std::vector<uint16_t> idx;
    for (size_t q = 0; q < perCall; ++q) {
      // The last quad of a full call starts at 16382 * 4 = 65528, so its top index, 65531, still
      // fits 16 bits.
      auto b = static_cast<uint16_t>(q * 4);
      // Two triangles that share the diagonal from corner 0 to corner 2.
      for (uint16_t k : {0, 1, 2, 0, 2, 3}) idx.push_back(static_cast<uint16_t>(b + k));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 2), idx.data(),
                 GL_STATIC_DRAW);
    indexQuads_ = perCall;
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(posLoc_);
  glEnableVertexAttribArray(uvLoc_);
  glEnableVertexAttribArray(colorLoc_);
  glActiveTexture(GL_TEXTURE0);

  size_t first = 0;
  uint32_t current = 0;
  bool currentOpaque = false;
  // One step past the end flushes the last run: textures A, A, B draw two quads at i = 2 and one
  // at i = 3.
  for (size_t i = 0; i <= quads; ++i) {
    uint32_t tex =
        i < quads ? static_cast<uint32_t>(list.items[i].texture ? list.items[i].texture : white_) : 0;
    bool opaque = i < quads && list.items[i].opaque;
    // i > first keeps the first item from being compared with the starting values of current.
    if (i == quads ||
        (i > first && (tex != current || opaque != currentOpaque || i - first == kMaxQuadsPerCall))) {
      Flush(current, currentOpaque, first, i - first);
      first = i;
    }
    current = tex;
    currentOpaque = opaque;
  }
}

void WebGl::Flush(uint32_t texture, bool opaque, size_t firstQuad, size_t quads) {
  if (quads == 0) return;
  // An opaque copy replaces what is under it: the blending is work for nothing.
  if (blending_ == opaque) {
    blending_ = !opaque;
    if (blending_)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
  }
  // Attribute offsets move instead of the indices, so one index buffer serves every batch.
  const size_t base = firstQuad * 4 * sizeof(Vertex);
  glVertexAttribPointer(posLoc_, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(base));
  glVertexAttribPointer(uvLoc_, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(base + 8));
  // GL_TRUE scales the colour bytes from 0..255 to 0..1.
  glVertexAttribPointer(colorLoc_, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(base + 16));
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
  drawCalls_++;
}

}  // namespace zh
