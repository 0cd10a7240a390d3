// Turns a scene into a sorted list of textured quads for one frame, and
// submits such a list to an SDL renderer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace zh {

class Scene;
class Resources;
class ArtCache;
class TextCache;
class Sprite;
class TextLabel;
class ParticleSystem;

// One copy of a texture (or, without one, a filled box) as SDL draws it.
struct DrawItem {
  SDL_Texture* texture = nullptr;
  SDL_FRect dst{};
  double angle = 0;  // degrees, clockwise on screen
  SDL_FPoint center{};
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  SDL_Color color{255, 255, 255, 255};
};

struct DrawList {
  SDL_Color background{0, 0, 0, 255};
  std::vector<DrawItem> items;
};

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
  SceneDrawer(SDL_Renderer* renderer, ArtCache& art, TextCache& text);
  ~SceneDrawer();

  // Everything live in the scene, back to front, for a w x h drawable.
  void Build(const Scene& scene, int w, int h, DrawList& out);
  static void Submit(SDL_Renderer* renderer, const DrawList& list);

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
  void AddPlaceholder(const std::string& name, const SDL_FRect& box, DrawList& out);
  struct ArtInfo {
    int fileId = -1;  // -1: no such picture
    Vec2 own{1, 1};   // world units at 100 px a unit
  };
  const ArtInfo& Art(const std::string& name, Resources& res);
  SDL_Texture* SoftDot();
  static bool OffScreen(const SDL_FRect& r, double angle, const View& v);

  SDL_Renderer* renderer_;
  ArtCache& art_;
  TextCache& text_;
  SDL_Texture* dot_ = nullptr;
  std::vector<Piece> pieces_;
  std::unordered_map<std::string, ArtInfo> artInfo_;
  const Resources* artInfoFor_ = nullptr;
  int notReady_ = 0;
};

}  // namespace zh
