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
  double cx = 0, cy = 0;  // world point at the screen's centre
  double pixelsPerUnit = 72;
  int w = 0, h = 0;
  double ScreenX(double x) const { return w / 2.0 + (x - cx) * pixelsPerUnit; }
  double ScreenY(double y) const { return h / 2.0 - (y - cy) * pixelsPerUnit; }
};

class SceneDrawer {
 public:
  SceneDrawer(ArtSource& art, TextSource& text);
  ~SceneDrawer();
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;

  // Everything live in the scene, back to front, for a w x h drawable.
  void Build(const Scene& scene, int w, int h, DrawList& out);

  // Sprites skipped last frame because their art was still loading.
  int notReady() const { return notReady_; }

 private:
  struct Piece {
    int order;
    double z;
    uint32_t seq;
    uint8_t kind;  // 0 sprite, 1 label, 2 particles
    const void* part;
  };
  void AddSprite(const Sprite& s, Resources& res, const View& v, DrawList& out);
  void AddLabel(const TextLabel& t, const View& v, DrawList& out);
  void AddParticles(const ParticleSystem& p, Resources& res, const View& v, DrawList& out);
  void AddPlaceholder(const std::string& name, const FRect& box, DrawList& out);
  struct ArtInfo {
    int fileId = -1;  // -1: no such picture
    Vec2 own{1, 1};   // world units at 100 px a unit
  };
  const ArtInfo& Art(const std::string& name, Resources& res);
  TextureHandle SoftDot();
  static bool OffScreen(const FRect& r, double angle, const View& v);

  ArtSource& art_;
  TextSource& text_;
  TextureHandle dot_ = 0;
  std::vector<Piece> pieces_;
  std::unordered_map<std::string, ArtInfo> artInfo_;
  const Resources* artInfoFor_ = nullptr;
  int notReady_ = 0;
};

}  // namespace zh
