#include "platform/scene_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/particle_system.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/text_label.h"

namespace zh {

namespace {

uint8_t Channel(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

Rgba8 ToRgba(const Color& c, double alphaScale = 1) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a * alphaScale)};
}

// Text is rasterised at a few sizes only, so a growing label is stretched
// between them instead of being drawn again every frame.
int TextBucket(double linePx) {
  if (linePx <= 24) return static_cast<int>(std::lround(linePx));
  double step = std::ceil(std::log(linePx) / std::log(1.0905077) - 1e-9);
  return static_cast<int>(std::lround(std::pow(1.0905077, step)));
}

// A picture placed at a point of the screen: pivot from its bottom-left, mirrored
// by negative scale, turned by the world rotation (counter-clockwise in the world).
DrawItem Place(double sx, double sy, double w, double h, Vec2 pivot, bool flipX, bool flipY, double rotZ) {
  double px = flipX ? 1 - pivot.x : pivot.x;
  double py = flipY ? 1 - pivot.y : pivot.y;
  DrawItem d;
  d.dst = {static_cast<float>(sx - px * w), static_cast<float>(sy - (1 - py) * h), static_cast<float>(w),
           static_cast<float>(h)};
  d.center = {static_cast<float>(px * w), static_cast<float>((1 - py) * h)};
  d.angle = -rotZ;
  d.flip = static_cast<uint8_t>((flipX ? FLIP_HORIZONTAL : 0) | (flipY ? FLIP_VERTICAL : 0));
  return d;
}

}  // namespace

SceneDrawer::SceneDrawer(ArtSource& art, TextSource& text) : art_(art), text_(text) {}

SceneDrawer::~SceneDrawer() {
  if (dot_) art_.FreeTexture(dot_);
}

bool SceneDrawer::OffScreen(const FRect& r, double angle, const View& v) {
  float grow = angle != 0 ? std::max(r.w, r.h) : 0;
  return r.x + r.w + grow < 0 || r.y + r.h + grow < 0 || r.x - grow > v.w || r.y - grow > v.h;
}

void SceneDrawer::Build(const Scene& scene, int w, int h, DrawList& out) {
  out.items.clear();
  notReady_ = 0;
  View v;
  v.w = w;
  v.h = h;
  v.pixelsPerUnit = h / 10.0;
  out.background = {0, 0, 0, 255};
  if (Camera* cam = scene.MainCamera()) {
    Vec3 c = cam->object().Position();
    v.cx = c.x;
    v.cy = c.y;
    if (cam->orthographicSize > 0) v.pixelsPerUnit = h / (2 * cam->orthographicSize);
    out.background = ToRgba(cam->background.WithAlpha(1));
  }

  pieces_.clear();
  uint32_t seq = 0;
  for (Component* c : scene.components()) {
    if (!c || !c->IsLive()) continue;
    if (auto* s = dynamic_cast<const Sprite*>(c)) {
      pieces_.push_back({s->sortingOrder, c->object().Position().z, seq++, 0, s});
    } else if (auto* t = dynamic_cast<const TextLabel*>(c)) {
      pieces_.push_back({t->sortingOrder, c->object().Position().z, seq++, 1, t});
    } else if (auto* p = dynamic_cast<const ParticleSystem*>(c)) {
      if (!p->particles().empty())
        pieces_.push_back({p->sortingOrder, c->object().Position().z, seq++, 2, p});
    }
  }
  // Higher order on top; within an order the farther (larger z) goes first.
  std::sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.z != b.z) return a.z > b.z;
    return a.seq < b.seq;
  });
  Resources& res = scene.engine().resources();
  for (const Piece& p : pieces_) {
    switch (p.kind) {
      case 0:
        AddSprite(*static_cast<const Sprite*>(p.part), res, v, out);
        break;
      case 1:
        AddLabel(*static_cast<const TextLabel*>(p.part), v, out);
        break;
      default:
        AddParticles(*static_cast<const ParticleSystem*>(p.part), res, v, out);
        break;
    }
  }
}

void SceneDrawer::AddSprite(const Sprite& s, Resources& res, const View& v, DrawList& out) {
  if (s.sprite.empty() || s.color.a <= 0) return;
  const SceneObject& o = s.object();
  Vec3 scale = o.LossyScale();
  if (scale.x == 0 || scale.y == 0) return;
  const ArtInfo& art = Art(s.sprite, res);
  Vec2 size = s.size;
  Vec2 own = art.own;
  if (size.x == 0 || size.y == 0) size = own;
  double wPx = std::abs(size.x * scale.x) * v.pixelsPerUnit;
  double hPx = std::abs(size.y * scale.y) * v.pixelsPerUnit;
  Vec3 pos = o.Position();
  DrawItem d = Place(v.ScreenX(pos.x), v.ScreenY(pos.y), wPx, hPx, s.pivot, scale.x < 0, scale.y < 0,
                     o.WorldRotationZ());
  if (art.fileId < 0) {
    AddPlaceholder(s.sprite, d.dst, out);
    return;
  }
  // Rasterised so that the picture covers the shown box on both axes.
  double k = std::max(wPx / std::max(own.x, 1e-6), hPx / std::max(own.y, 1e-6));
  bool failed = false;
  const Picture* pic = art_.Get(art.fileId, own.x * k, failed);
  if (failed) {
    AddPlaceholder(s.sprite, d.dst, out);
    return;
  }
  if (!pic) {
    notReady_++;
    return;
  }
  if (OffScreen(d.dst, d.angle, v)) return;
  d.texture = pic->texture;
  d.color = ToRgba(s.color);
  out.items.push_back(d);
}

void SceneDrawer::AddLabel(const TextLabel& t, const View& v, DrawList& out) {
  if (t.text.empty() || t.color.a <= 0) return;
  const SceneObject& o = t.object();
  Vec3 scale = o.LossyScale();
  if (scale.x == 0 || scale.y == 0) return;
  double linePx = t.size * std::abs(scale.y) * v.pixelsPerUnit;
  int bucket = TextBucket(linePx);
  if (bucket < 2) return;
  double stretch = linePx / bucket;
  int wrapPx =
      t.maxWidth > 0 ? static_cast<int>(t.maxWidth * v.pixelsPerUnit * std::abs(scale.y) / stretch) : 0;
  int align = t.align == TextAlign::LEFT ? 0 : t.align == TextAlign::RIGHT ? 2 : 1;
  const Picture* pic = text_.Get(t.text, bucket, t.bold, wrapPx, align);
  if (!pic) return;
  double w = pic->w * stretch * std::abs(scale.x) / std::abs(scale.y), h = pic->h * stretch;
  Vec3 pos = o.Position();
  Vec2 pivot{align * 0.5, 0.5};
  DrawItem d =
      Place(v.ScreenX(pos.x), v.ScreenY(pos.y), w, h, pivot, scale.x < 0, scale.y < 0, o.WorldRotationZ());
  if (OffScreen(d.dst, d.angle, v)) return;
  d.texture = pic->texture;
  d.color = ToRgba(t.color);
  out.items.push_back(d);
}

void SceneDrawer::AddParticles(const ParticleSystem& p, Resources& res, const View& v, DrawList& out) {
  TextureHandle tex = 0;
  int fileId = p.sprite.empty() ? -1 : Art(p.sprite, res).fileId;
  double largest = 0;
  for (auto& q : p.particles()) largest = std::max(largest, q.size);
  if (fileId >= 0) {
    bool failed = false;
    if (const Picture* pic = art_.Get(fileId, largest * v.pixelsPerUnit, failed)) tex = pic->texture;
    if (!tex && !failed) return;  // still loading
  }
  if (!tex) tex = SoftDot();
  if (!tex) return;
  for (auto& q : p.particles()) {
    double life = q.life > 0 ? q.life : 1;
    double fade = std::clamp(1 - q.age / life, 0.0, 1.0);
    double px = q.size * v.pixelsPerUnit;
    DrawItem d = Place(v.ScreenX(q.pos.x), v.ScreenY(q.pos.y), px, px, {0.5, 0.5}, false, false, 0);
    if (OffScreen(d.dst, 0, v)) continue;
    d.texture = tex;
    d.color = ToRgba(p.startColor, fade);
    out.items.push_back(d);
  }
}

const SceneDrawer::ArtInfo& SceneDrawer::Art(const std::string& name, Resources& res) {
  // Resources answers by file look-ups and string keys; once per name is enough.
  if (artInfoFor_ != &res) {
    artInfo_.clear();
    artInfoFor_ = &res;
  }
  auto it = artInfo_.find(name);
  if (it != artInfo_.end()) return it->second;
  ArtInfo info;
  std::string file = res.ArtFile(name);
  if (file.empty()) {
    Log::Once("art-missing:" + name, "art: no picture \"" + name + "\" (art/" + name + ".svg)");
  } else {
    info.fileId = art_.FileId(file);
    info.own = res.ArtSize(name);
  }
  return artInfo_.emplace(name, info).first->second;
}

void SceneDrawer::AddPlaceholder(const std::string& name, const FRect& box, DrawList& out) {
  DrawItem d;
  d.dst = box;
  if (d.dst.w < 8) d.dst.w = 8;
  if (d.dst.h < 8) d.dst.h = 8;
  d.color = {255, 0, 255, 255};
  out.items.push_back(d);
  int linePx = static_cast<int>(std::clamp(d.dst.h / 4.0, 10.0, 28.0));
  if (const Picture* pic = text_.Get(name, linePx, true, static_cast<int>(d.dst.w), 1)) {
    DrawItem t;
    t.texture = pic->texture;
    t.dst = {d.dst.x + (d.dst.w - pic->w) / 2, d.dst.y + (d.dst.h - pic->h) / 2, static_cast<float>(pic->w),
             static_cast<float>(pic->h)};
    t.color = {0, 0, 0, 255};
    out.items.push_back(t);
  }
}

TextureHandle SceneDrawer::SoftDot() {
  if (dot_) return dot_;
  const int n = 32;
  std::vector<uint8_t> px(static_cast<size_t>(n * n * 4), 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      double dx = (x + 0.5) / n * 2 - 1, dy = (y + 0.5) / n * 2 - 1;
      double a = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
      px[static_cast<size_t>((y * n + x) * 4 + 3)] = Channel(a * a * (3 - 2 * a));
    }
  dot_ = art_.MakeTexture(px.data(), n, n);
  return dot_;
}

}  // namespace zh
