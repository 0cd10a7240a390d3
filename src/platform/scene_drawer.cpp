#include "platform/scene_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/art_sizes.h"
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

uint8_t Times(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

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

// Whole pixels for a 1:1 copy: the box keeps its size and moves to the nearest pixel.
void Snap(DrawItem& d) {
  d.dst.x = std::round(d.dst.x);
  d.dst.y = std::round(d.dst.y);
}

using Box = SceneDrawer::Box;

Box Clip(double x0, double y0, double x1, double y1, const View& v) {
  auto c = [](double a, int hi) { return static_cast<int>(std::clamp(a, 0.0, static_cast<double>(hi))); };
  return {c(x0, v.w), c(y0, v.h), c(x1, v.w), c(y1, v.h)};
}

// Every screen pixel a draw may touch.
Box Touched(const DrawItem& d, const View& v) {
  double x0 = d.dst.x, y0 = d.dst.y, x1 = d.dst.x + d.dst.w, y1 = d.dst.y + d.dst.h;
  double margin = 0;
  if (d.angle != 0) {
    // A turned copy's own rounding may reach a pixel past its exact corners.
    margin = 1;
    const double rad = d.angle * 3.14159265358979323846 / 180, c = std::cos(rad), s = std::sin(rad);
    const double ox = d.dst.x + d.center.x, oy = d.dst.y + d.center.y;
    x0 = y0 = 1e30;
    x1 = y1 = -1e30;
    for (double cx : {0.0, static_cast<double>(d.dst.w)})
      for (double cy : {0.0, static_cast<double>(d.dst.h)}) {
        double rx = cx - d.center.x, ry = cy - d.center.y;
        double x = ox + rx * c - ry * s, y = oy + rx * s + ry * c;
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  return Clip(std::floor(x0) - margin, std::floor(y0) - margin, std::ceil(x1) + margin,
              std::ceil(y1) + margin, v);
}

// The screen pixels an opaque, unturned draw replaces whole.
Box Covered(const DrawItem& d, const View& v) {
  return Clip(std::ceil(d.dst.x), std::ceil(d.dst.y), std::floor(d.dst.x + d.dst.w),
              std::floor(d.dst.y + d.dst.h), v);
}

bool CoversScreen(const DrawItem& d, const View& v) {
  return d.angle == 0 && d.dst.x <= 0 && d.dst.y <= 0 && d.dst.x + d.dst.w >= v.w && d.dst.y + d.dst.h >= v.h;
}

}  // namespace

SceneDrawer::SceneDrawer(ArtSource& art, TextSource& text, DrawOptions options)
    : art_(art), text_(text), options_(options) {}

SceneDrawer::~SceneDrawer() {
  if (dot_) art_.FreeTexture(dot_);
}

bool SceneDrawer::OffScreen(const FRect& r, double angle, const View& v) {
  float grow = angle != 0 ? std::max(r.w, r.h) : 0;
  return r.x + r.w + grow < 0 || r.y + r.h + grow < 0 || r.x - grow > v.w || r.y - grow > v.h;
}

void SceneDrawer::Build(const Scene& scene, int w, int h, DrawList& out) {
  out.items.clear();
  topDown_.clear();
  occluders_.clear();
  notReady_ = hidden_ = 0;
  frame_++;
  View v;
  v.w = w;
  v.h = h;
  v.pixelsPerUnit = h / 10.0;
  double cx = 0, cy = 0;
  out.background = {0, 0, 0, 255};
  if (Camera* cam = scene.MainCamera()) {
    Vec3 c = cam->object().Position();
    cx = c.x;
    cy = c.y;
    if (cam->orthographicSize > 0) v.pixelsPerUnit = h / (2 * cam->orthographicSize);
    out.background = ToRgba(cam->background.WithAlpha(1));
  }
  v.originX = w / 2.0 - cx * v.pixelsPerUnit;
  v.originY = h / 2.0 + cy * v.pixelsPerUnit;
  if (options_.exact) {
    // A panning camera moves the whole picture by whole pixels, so pictures
    // copied 1:1 keep their places against each other.
    v.originX = w / 2.0 - std::round(cx * v.pixelsPerUnit);
    v.originY = h / 2.0 + std::round(cy * v.pixelsPerUnit);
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
  pieceCount_ = static_cast<int>(pieces_.size());
  // From the top down: what an opaque draw hides is known before its art is
  // asked for, and the art of what hides the rest is asked for first.
  for (int rank = 0; rank < pieceCount_; ++rank) {
    const Piece& p = pieces_[static_cast<size_t>(pieceCount_ - 1 - rank)];
    switch (p.kind) {
      case 0:
        AddSprite(*static_cast<const Sprite*>(p.part), res, v, rank);
        break;
      case 1:
        AddLabel(*static_cast<const TextLabel*>(p.part), v);
        break;
      default:
        AddParticles(*static_cast<const ParticleSystem*>(p.part), res, v, rank);
        break;
    }
  }
  out.items.assign(topDown_.rbegin(), topDown_.rend());
  if (frame_ % 600 == 0) std::erase_if(shown_, [&](const auto& kv) { return frame_ - kv.second.seen > 600; });
}

bool SceneDrawer::Still(const void* part, int w, int h) {
  auto [it, fresh] = shown_.try_emplace(part);
  Shown& s = it->second;
  s.seen = frame_;
  // A picture that appears is taken as still: most never scale at all.
  if (fresh) s.still = kStillFrames;
  if (s.w != w || s.h != h) {
    if (!fresh) s.still = 0;
    s.w = w;
    s.h = h;
  } else if (s.still < kStillFrames) {
    s.still++;
  }
  return s.still >= kStillFrames;
}

bool SceneDrawer::Hidden(const DrawItem& d, const View& v) const {
  if (!options_.cull) return false;
  Box t = Touched(d, v);
  for (const Box& b : occluders_)
    if (t.Within(b)) return true;
  return false;
}

void SceneDrawer::Emit(const DrawItem& d, const View& v) {
  if (Hidden(d, v)) {
    hidden_++;
    return;
  }
  topDown_.push_back(d);
  if (!d.opaque) return;
  Box c = Covered(d, v);
  if (c.Empty()) return;
  // A few large ones hide nearly everything that can be hidden.
  constexpr size_t kMostOccluders = 16;
  if (occluders_.size() < kMostOccluders) {
    occluders_.push_back(c);
    return;
  }
  auto smallest = std::min_element(occluders_.begin(), occluders_.end(),
                                   [](const Box& a, const Box& b) { return a.Area() < b.Area(); });
  if (smallest->Area() < c.Area()) *smallest = c;
}

void SceneDrawer::AddSprite(const Sprite& s, Resources& res, const View& v, int rank) {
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
  const int wWhole = WholePixels(wPx), hWhole = WholePixels(hPx);
  const bool exact = options_.exact && Still(&s, wWhole, hWhole);
  Vec3 pos = o.Position();
  DrawItem d = Place(v.ScreenX(pos.x), v.ScreenY(pos.y), exact ? wWhole : wPx, exact ? hWhole : hPx, s.pivot,
                     scale.x < 0, scale.y < 0, o.WorldRotationZ());
  if (exact) Snap(d);
  if (art.fileId < 0) {
    AddPlaceholder(s.sprite, d.dst, v);
    return;
  }
  const bool away = OffScreen(d.dst, d.angle, v);
  const bool hidden = !away && Hidden(d, v);
  ArtRequest request;
  request.w = wPx;
  request.h = hPx;
  request.exact = exact;
  request.shown = !away && !hidden;
  // What covers the whole screen may hide the rest: it is made first, and
  // what is not seen now comes last.
  request.priority = !request.shown ? rank + pieceCount_ : CoversScreen(d, v) ? rank - pieceCount_ : rank;
  if (!exact) {
    // Rasterised so that the picture covers the shown box on both axes.
    double k = std::max(wPx / std::max(own.x, 1e-6), hPx / std::max(own.y, 1e-6));
    request.w = own.x * k;
  }
  bool failed = false;
  const Picture* pic = art_.Get(art.fileId, request, failed);
  if (failed) {
    AddPlaceholder(s.sprite, d.dst, v);
    return;
  }
  if (!request.shown) {
    hidden_ += hidden;
    return;
  }
  if (!pic) {
    notReady_++;
    return;
  }
  d.color = ToRgba(s.color);
  if (pic->solid && d.angle == 0) {
    // One colour at any size: a filled box, with nothing to stretch.
    d.color = {Times(d.color.r, pic->color.r), Times(d.color.g, pic->color.g), Times(d.color.b, pic->color.b),
               Times(d.color.a, pic->color.a)};
    d.opaque = options_.cull && d.color.a == 255;
  } else {
    d.texture = pic->texture;
    d.opaque = options_.cull && pic->opaque && d.color.a == 255 && d.angle == 0;
  }
  Emit(d, v);
}

void SceneDrawer::AddLabel(const TextLabel& t, const View& v) {
  if (t.text.empty() || t.color.a <= 0) return;
  const SceneObject& o = t.object();
  Vec3 scale = o.LossyScale();
  if (scale.x == 0 || scale.y == 0) return;
  double linePx = t.size * std::abs(scale.y) * v.pixelsPerUnit;
  const bool exact = Still(&t, WholePixels(linePx), 0);
  int bucket = exact ? static_cast<int>(std::lround(linePx)) : TextBucket(linePx);
  if (bucket < 2) return;
  double stretch = linePx / bucket;
  int wrapPx =
      t.maxWidth > 0 ? static_cast<int>(t.maxWidth * v.pixelsPerUnit * std::abs(scale.y) / stretch) : 0;
  int align = t.align == TextAlign::LEFT ? 0 : t.align == TextAlign::RIGHT ? 2 : 1;
  const Picture* pic = text_.Get(t.text, bucket, t.bold, wrapPx, align);
  if (!pic) return;
  // Still text at its own line height is copied 1:1; squeezed text is stretched.
  const bool oneToOne = exact && std::abs(scale.x) == std::abs(scale.y);
  double w = oneToOne ? pic->w : pic->w * stretch * std::abs(scale.x) / std::abs(scale.y);
  double h = oneToOne ? pic->h : pic->h * stretch;
  Vec3 pos = o.Position();
  Vec2 pivot{align * 0.5, 0.5};
  DrawItem d =
      Place(v.ScreenX(pos.x), v.ScreenY(pos.y), w, h, pivot, scale.x < 0, scale.y < 0, o.WorldRotationZ());
  if (oneToOne) Snap(d);
  if (OffScreen(d.dst, d.angle, v)) return;
  d.texture = pic->texture;
  d.color = ToRgba(t.color);
  Emit(d, v);
}

void SceneDrawer::AddParticles(const ParticleSystem& p, Resources& res, const View& v, int rank) {
  TextureHandle tex = 0;
  int fileId = p.sprite.empty() ? -1 : Art(p.sprite, res).fileId;
  double largest = 0;
  for (auto& q : p.particles()) largest = std::max(largest, q.size);
  if (fileId >= 0) {
    bool failed = false;
    ArtRequest request;
    request.w = request.h = largest * v.pixelsPerUnit;
    // Particles come in every size: a few shared rasters serve them all.
    request.exact = false;
    request.priority = rank;
    if (const Picture* pic = art_.Get(fileId, request, failed)) tex = pic->texture;
    if (!tex && !failed) return;  // still loading
  }
  if (!tex) tex = SoftDot();
  if (!tex) return;
  const auto& all = p.particles();
  // The later particles are drawn over the earlier ones.
  for (auto q = all.rbegin(); q != all.rend(); ++q) {
    double life = q->life > 0 ? q->life : 1;
    double fade = std::clamp(1 - q->age / life, 0.0, 1.0);
    double px = q->size * v.pixelsPerUnit;
    DrawItem d = Place(v.ScreenX(q->pos.x), v.ScreenY(q->pos.y), px, px, {0.5, 0.5}, false, false, 0);
    if (OffScreen(d.dst, 0, v)) continue;
    d.texture = tex;
    d.color = ToRgba(p.startColor, fade);
    Emit(d, v);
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

void SceneDrawer::AddPlaceholder(const std::string& name, const FRect& box, const View& v) {
  DrawItem d;
  d.dst = box;
  if (d.dst.w < 8) d.dst.w = 8;
  if (d.dst.h < 8) d.dst.h = 8;
  d.color = {255, 0, 255, 255};
  int linePx = static_cast<int>(std::clamp(d.dst.h / 4.0, 10.0, 28.0));
  if (const Picture* pic = text_.Get(name, linePx, true, static_cast<int>(d.dst.w), 1)) {
    DrawItem t;
    t.texture = pic->texture;
    t.dst = {d.dst.x + (d.dst.w - pic->w) / 2, d.dst.y + (d.dst.h - pic->h) / 2, static_cast<float>(pic->w),
             static_cast<float>(pic->h)};
    t.color = {0, 0, 0, 255};
    Emit(t, v);
  }
  Emit(d, v);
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
