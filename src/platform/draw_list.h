// One frame as a back end draws it: textured quads (or filled boxes) in screen
// pixels, back to front. Textures are opaque handles each back end hands out,
// so the scene drawer is shared by the SDL and web back ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zh {

// An SDL texture's address or a GL texture name; 0 is none.
using TextureHandle = std::uintptr_t;

struct FRect {
  float x = 0, y = 0, w = 0, h = 0;
};
struct FPoint {
  float x = 0, y = 0;
};
struct Rgba8 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
};
enum DrawFlip : uint8_t { FLIP_NONE = 0, FLIP_HORIZONTAL = 1, FLIP_VERTICAL = 2 };

// One copy of a texture (or, without one, a filled box).
struct DrawItem {
  TextureHandle texture = 0;
  FRect dst{};
  double angle = 0;  // degrees, clockwise on screen
  FPoint center{};   // of the turn, from dst's top-left
  uint8_t flip = FLIP_NONE;
  // Replaces every pixel under it: copied without blending.
  bool opaque = false;
  Rgba8 color{};  // multiplies the texture (straight alpha)
};

struct DrawList {
  Rgba8 background{0, 0, 0, 255};
  std::vector<DrawItem> items;
};

// A picture ready to draw: its texture and its size in pixels.
struct Picture {
  TextureHandle texture = 0;
  int w = 0, h = 0;
  // Every pixel fully opaque, as found in its rasterised pixels.
  bool opaque = false;
  // One colour all over (`color`): drawn as a filled box at any size.
  bool solid = false;
  Rgba8 color{};
};

// The raster of a picture a drawer asks for.
struct ArtRequest {
  double w = 0, h = 0;  // shown size in pixels
  // Rasterised at w x h rounded to whole pixels, to be drawn 1:1; otherwise a
  // width near w will do (a picture that is scaling shares a few sizes).
  bool exact = true;
  // Lower is made first.
  int priority = 0;
  // On screen now, nothing opaque over it: a back end makes it ready at once if it can.
  bool shown = true;
};

// What the drawer asks of a back end's art: pictures rasterised at the size
// they are shown at, loaded in the background.
class ArtSource {
 public:
  virtual ~ArtSource() = default;
  // A small number for a file path, to ask for it cheaply every frame.
  virtual int FileId(const std::string& file) = 0;
  // The file's picture for this request; while that size loads, another ready
  // size of the same file; null when none is ready yet. `failed` is set when
  // the file cannot be read as a picture.
  virtual const Picture* Get(int fileId, const ArtRequest& request, bool& failed) = 0;
  // A texture from straight-alpha RGBA pixels, row by row; 0 when it cannot be made.
  virtual TextureHandle MakeTexture(const uint8_t* rgba, int w, int h) = 0;
  virtual void FreeTexture(TextureHandle texture) = 0;
};

// Text in white ink (the label's colour is applied when drawn).
class TextSource {
 public:
  virtual ~TextSource() = default;
  // linePx: pixels from the top of a line to the next; wrapPx 0 = no wrap;
  // align 0 left, 1 centre, 2 right. Null for empty text or without a font.
  virtual const Picture* Get(const std::string& text, int linePx, bool bold, int wrapPx, int align) = 0;
};

}  // namespace zh
