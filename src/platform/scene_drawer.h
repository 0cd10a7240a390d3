// Turns a scene into a sorted list of textured quads for one frame; each back
// end submits such a list in its own way.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/draw_list.h"
#include "platform/math.h"

namespace zh {

class Scene;
class Resources;
class Sprite;
class TextLabel;
class ParticleSystem;

// The mapping from world units to drawable pixels for one frame.
struct View {
  double originX = 0, originY = 0;  // screen point of the world's origin
  double pixelsPerUnit = 72;
  int w = 0, h = 0;
  double ScreenX(double x) const { return originX + x * pixelsPerUnit; }
  double ScreenY(double y) const { return originY - y * pixelsPerUnit; }
};

struct DrawOptions {
  // Pictures shown still are rasterised at their shown size and drawn 1:1 at
  // whole pixels, the camera held to whole pixels; off, every picture is
  // stretched from a size bucket (how the game drew before, kept to compare).
  // Still text is drawn at its own size either way.
  bool exact = true;
  // Draws wholly beneath an opaque picture are left out, and opaque pictures
  // are copied without blending.
  bool cull = true;
};

class SceneDrawer {
 public:
  SceneDrawer(ArtSource& art, TextSource& text, DrawOptions options = {});
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Everything live in the scene, back to front, for a w x h drawable.
  void Build(const Scene& scene, int w, int h, DrawList& out);

  // Sprites left out last frame because their art was still loading (those
  // beneath an opaque picture do not count: nothing of them would show).
  int notReady() const { return notReady_; }
  // Draws left out last frame beneath an opaque picture.
  int hidden() const { return hidden_; }
  const DrawOptions& options() const { return options_; }

  // Frames a sprite keeps its size before it counts as still (and gets a raster of its own).
  static constexpr int kStillFrames = 6;

  // Screen pixels, right and bottom edges excluded.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    bool Within(const Box& o) const { return x0 >= o.x0 && y0 >= o.y0 && x1 <= o.x1 && y1 <= o.y1; }
    long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  };

 private:
  struct Piece {
    int order;
    double z;
    uint32_t seq;
    uint8_t kind;  // 0 sprite, 1 label, 2 particles
    const void* part;
  };
  // A part's shown size over the last frames, to tell a still picture from a scaling one.
  struct Shown {
    int w = 0, h = 0, still = 0;
    uint64_t seen = 0;
  };
  // Each adds its draws on top of `topDown_` from the top down.
  void AddSprite(const Sprite& s, Resources& res, const View& v, int rank);
  void AddLabel(const TextLabel& t, const View& v);
  void AddParticles(const ParticleSystem& p, Resources& res, const View& v, int rank);
  void AddPlaceholder(const std::string& name, const FRect& box, const View& v);
  // Beneath an opaque draw already placed above it.
  bool Hidden(const DrawItem& d, const View& v) const;
  void Emit(const DrawItem& d, const View& v);
  struct ArtInfo {
    int fileId = -1;  // -1: no such picture
    Vec2 own{1, 1};   // world units at 100 px a unit
  };
  const ArtInfo& Art(const std::string& name, Resources& res);
  TextureHandle SoftDot();
  bool Still(const void* part, int w, int h);
  static bool OffScreen(const FRect& r, double angle, const View& v);

  ArtSource& art_;
  TextSource& text_;
  DrawOptions options_;
  TextureHandle dot_ = 0;
  std::vector<Piece> pieces_;
  std::vector<DrawItem> topDown_;
  std::vector<Box> occluders_;
  std::unordered_map<std::string, ArtInfo> artInfo_;
  std::unordered_map<const void*, Shown> shown_;
  const Resources* artInfoFor_ = nullptr;
  uint64_t frame_ = 0;
  int pieceCount_ = 0;
  int notReady_ = 0, hidden_ = 0;
};

}  // namespace zh
