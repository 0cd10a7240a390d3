// Draws the shared draw list with WebGL: one quad shader, batched by texture,
// premultiplied alpha throughout.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/draw_list.h"

namespace zh {

class WebGl {
 public:
  // On the page's canvas; false when the browser gives no WebGL.
  bool Init();
  void Submit(const DrawList& list, int w, int h);
  // Straight-alpha RGBA pixels into a texture.
  TextureHandle Texture(const uint8_t* rgba, int w, int h);
  void Free(TextureHandle texture);
  int drawCalls() const { return drawCalls_; }
  // The largest side a texture may have here.
  int MaxTextureSize() const { return maxTexture_; }

 private:
  struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
  };
  void Flush(uint32_t texture, bool opaque, size_t firstQuad, size_t quads);
  unsigned program_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  int screenLoc_ = -1, posLoc_ = -1, uvLoc_ = -1, colorLoc_ = -1;
  size_t indexQuads_ = 0;
  std::vector<Vertex> vertices_;
  int drawCalls_ = 0;
  int maxTexture_ = 4096;
  bool blending_ = true;
};

}  // namespace zh
