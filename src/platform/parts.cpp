// The engine's built-in parts: colliders, animator, audio, particles, camera.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/particle_system.h"
#include "platform/path.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"

namespace zh {

namespace {

Bounds BoxAround(const SceneObject& o, const Vec3& center, const Vec3& size) {
  Vec3 s = o.LossyScale();
  Vec3 c = o.LocalToWorld(center);
  // A mirrored object has a negative scale, and without abs its min and max would change places
  // and overlap tests would fail.
  Vec3 half{std::abs(size.x * s.x) / 2, std::abs(size.y * s.y) / 2, std::abs(size.z * s.z) / 2};
  // A turned box is covered by the box around its turned corners.
  double a = o.WorldRotationZ() * std::numbers::pi / 180;
  if (a != 0) {
    // Each half extent adds up what both sides reach along that axis: half sizes 2 by 1 turned by
    // 90 degrees become 1 by 2.
    double hx = std::abs(half.x * std::cos(a)) + std::abs(half.y * std::sin(a));
    double hy = std::abs(half.x * std::sin(a)) + std::abs(half.y * std::cos(a));
    half.x = hx;
    half.y = hy;
  }
  return {c - half, c + half};
}

}  // namespace

Bounds Collider::WorldBounds() const { return BoxAround(object(), center, size); }

bool Collider::Hittable() const { return enabled() && object().activeInHierarchy() && !object().destroyed(); }

Bounds MeshCollider::WorldBounds() const {
  Vec3 sz = size;
  // One missing measure is enough to take both x and y from the sprite; z stays as set.
  if (sz.x == 0 || sz.y == 0) {
    if (auto* sp = object().GetComponent<Sprite>()) {
      Vec2 s = sp->size;
      // A sprite without a full size of its own is measured by its art.
      if (s.x == 0 || s.y == 0) s = engine().resources().ArtSize(sp->sprite);
      sz.x = s.x;
      sz.y = s.y;
      // The pivot is a fraction of the size and sits at the object's position, so the box centre
      // moves off it: pivot x 0 with width 2 shifts the centre by 1 to the right.
      Vec3 pivotShift{(0.5 - sp->pivot.x) * s.x, (0.5 - sp->pivot.y) * s.y, 0};
      return BoxAround(object(), center + pivotShift, sz);
    }
  }
  return BoxAround(object(), center, sz);
}

RayHit RaycastZ(const std::vector<Collider*>& colliders, double x, double y, double fromZ,
                double maxDistance) {
  RayHit best;
  for (Collider* c : colliders) {
    if (!c->Hittable()) continue;
    Bounds b = c->WorldBounds();
    // Boxes that end before the start of the ray are passed over.
    if (!b.ContainsXY(x, y) || b.max.z < fromZ) continue;
    // A ray that starts inside a box hits at distance 0. From z 0, a box spanning 3 to 5 is hit at
    // 3.
    double d = std::max(0.0, b.min.z - fromZ);
    if (d > maxDistance) continue;
    // Only a strictly nearer hit replaces the best, so on a tie the collider earlier in the list
    // wins.
    if (!best.collider || d < best.distance) best = {c, d};
  }
  return best;
}

// --- SpriteAnimator -------------------------------------------------------

void SpriteAnimator::OnEnable() {
  // Stop leaves current_ set, so enabling the object again does not restart a clip that was
  // already played.
  if (playOnEnable && !clip.empty() && current_.empty()) Play(clip);
}

void SpriteAnimator::Play(const std::string& clipName) {
  clipData_ = scene().Clip(clipName);
  current_ = clipName;
  frame_ = 0;
  clock_ = 0;
  if (!clipData_ || clipData_->frames.empty()) {
    // The key holds the clip name, so asking for the same missing clip again adds no further line.
    Log::Once("clip:" + clipName,
              "animation: no clip \"" + clipName + "\" in scene \"" + scene().name() + "\"");
    playing_ = false;
    return;
  }
  playing_ = true;
  ShowFrame();
}

void SpriteAnimator::Stop() { playing_ = false; }

void SpriteAnimator::Resume() {
  // Stop leaves the frame and clock alone, so playback goes on from where it halted.
  if (clipData_) playing_ = true;
}

void SpriteAnimator::ShowFrame() {
  if (auto* sp = object().GetComponent<Sprite>()) sp->sprite = clipData_->frames[frame_];
}

void SpriteAnimator::Update() {
  if (!playing_ || !clipData_ || clipData_->fps <= 0) return;
  clock_ += engine().deltaTime();
  double step = 1.0 / clipData_->fps;
  int n = static_cast<int>(clipData_->frames.size());
  bool finished = false;
  if (clock_ >= step) {
    // Whole frames at once: a fast clip or a large time step must not cost a step per frame.
    double due = std::floor(clock_ / step);
    // The part of a frame left over is carried on: at 10 frames a second, 0.35 s gives 3 frames
    // and keeps 0.05 s. The max guards against a tiny negative remainder from rounding.
    clock_ = std::max(0.0, clock_ - due * step);
    double ahead = static_cast<double>(n - 1 - frame_);
    if (due <= ahead) {
      frame_ += static_cast<int>(due);
    } else if (clipData_->loop) {
      // Whole rounds are removed before the sum, so the cast stays in range. With 4 frames, at
      // frame 3 and 5 due, this gives 3 + 1, which wraps to 0.
      frame_ = static_cast<int>(std::fmod(frame_ + std::fmod(due, n), n));
    } else {
      frame_ = n - 1;
      finished = true;
    }
  }
  ShowFrame();
  if (finished) {
    // Cleared before the callback, so a handler that starts another clip is not stopped again
    // here.
    playing_ = false;
    if (onComplete) onComplete(current_);
  }
}

// --- AudioSource ------------------------------------------------------------

bool AudioSource::SetClip(const std::string& path) {
  Stop();
  clip = path;
  loadedPath_ = path;
  loaded_ = path.empty() ? nullptr : engine().resources().Sound(path);
  return loaded_ != nullptr;
}

void AudioSource::ClearClip() {
  Stop();
  clip.clear();
  loadedPath_.clear();
  loaded_.reset();
}

void AudioSource::EnsureLoaded() {
  // The clip field can be changed directly, so the path last loaded is compared at each use.
  if (loadedPath_ != clip) {
    // Recorded even when no sound is found, so a missing one is not looked up again on every call.
    loadedPath_ = clip;
    loaded_ = clip.empty() ? nullptr : engine().resources().Sound(clip);
  }
}

bool AudioSource::HasClip() const { return !clip.empty(); }

double AudioSource::ClipLength() const {
  // Loading on demand changes only the cached sound, yet a source must not itself be declared
  // const.
  const_cast<AudioSource*>(this)->EnsureLoaded();
  return loaded_ ? loaded_->length : 0;
}

void AudioSource::Play() {
  if (!enabled() || !object().activeInHierarchy()) return;
  EnsureLoaded();
  // The previous voice ends first, so a source never has two sounding and playing again starts
  // over.
  Stop();
  if (loaded_) voice_ = engine().audio().Play(*loaded_, loop, volume);
}

void AudioSource::Stop() {
  // Voice 0 means nothing was started.
  if (voice_) engine().audio().Stop(voice_);
  voice_ = 0;
}

void AudioSource::Pause() { Stop(); }

bool AudioSource::IsPlaying() const { return voice_ && engine().audio().Playing(voice_); }

void AudioSource::OnEnable() {
  if (playOnEnable) Play();
}

void AudioSource::OnDisable() { Stop(); }

// --- ParticleSystem ---------------------------------------------------------

void ParticleSystem::Play() {
  // Restarts the emission schedule but leaves particles already in flight.
  emitting_ = true;
  emitClock_ = 0;
  emitted_ = 0;
}

// Ends emission only; live particles age out in Update, and IsPlaying stays true until the last is
// gone.
void ParticleSystem::Stop() { emitting_ = false; }

void ParticleSystem::OnEnable() {
  if (playOnEnable) Play();
}

void ParticleSystem::Update() {
  double dt = engine().deltaTime();
  for (auto& p : particles_) {
    p.age += dt;
    // Speed changes before position, so gravity already acts on this frame's move.
    p.vel.y -= gravity * dt;
    p.pos = p.pos + p.vel * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  // Tested after the ageing above, so particles still move and expire once emission has stopped.
  if (!emitting_) return;
  emitClock_ += dt;
  // Counted from the start of emission, not per frame, so fractions are not lost: at rate 20, 0.12
  // s makes 2.4 due and two have gone out.
  double due = emitClock_ * rate;
  Random& rnd = engine().random();
  Vec3 origin = object().Position();
  // At the limit of 2000 emitted_ stops growing too, so the shortfall stays due until there is
  // room.
  while (emitted_ + 1 <= due && particles_.size() < 2000) {
    emitted_++;
    // 90 degrees is straight up; a spread of 180 covers 0 to 180, the upper half circle.
    double a = (90 + rnd.Range(-spread / 2, spread / 2)) * std::numbers::pi / 180;
    particles_.push_back(
        {origin, {std::cos(a) * startSpeed, std::sin(a) * startSpeed, 0}, 0, lifetime, startSize});
  }
  if (emitClock_ >= duration) {
    if (loop) {
      // Both are reset together because the number due is worked out from this clock.
      emitClock_ = 0;
      emitted_ = 0;
    } else {
      emitting_ = false;
    }
  }
}

// --- Camera -------------------------------------------------------------------

Vec3 Camera::ScreenToWorld(const Vec2& screen, int w, int h) const {
  Vec3 c = object().Position();
  // orthographicSize is half the visible height: 5 on a screen 1000 pixels high gives 0.01 units
  // per pixel. Width uses the same scale, and y is flipped because screen y runs down.
  double unitsPerPixel = 2 * orthographicSize / h;
  return {c.x + (screen.x - w / 2.0) * unitsPerPixel, c.y - (screen.y - h / 2.0) * unitsPerPixel, 0};
}

Vec2 Camera::WorldToScreen(const Vec3& world, int w, int h) const {
  Vec3 c = object().Position();
  // The inverse of the scale in ScreenToWorld; the two must change together.
  double pixelsPerUnit = h / (2 * orthographicSize);
  return {w / 2.0 + (world.x - c.x) * pixelsPerUnit, h / 2.0 - (world.y - c.y) * pixelsPerUnit};
}

// --- What scene files and the script driver know of each part -------------------

void Sprite::Describe(TypeBuilder<Sprite>& t) {
  // The quoted names are the keys scene data uses, so changing one breaks existing scenes, while
  // renaming the member does not.
  t.Field("sprite", &Sprite::sprite)
      .Names(NameKind::SPRITE)
      .Field("color", &Sprite::color)
      .Field("sortingOrder", &Sprite::sortingOrder)
      .Field("size", &Sprite::size)
      .Field("pivot", &Sprite::pivot);
}

void TextLabel::Describe(TypeBuilder<TextLabel>& t) {
  t.Field("text", &TextLabel::text)
      .Field("color", &TextLabel::color)
      .Field("size", &TextLabel::size)
      .Field("align", &TextLabel::align)
      .Field("sortingOrder", &TextLabel::sortingOrder)
      .Field("maxWidth", &TextLabel::maxWidth)
      .Field("bold", &TextLabel::bold);
}

void SpriteAnimator::Describe(TypeBuilder<SpriteAnimator>& t) {
  t.Field("clip", &SpriteAnimator::clip)
      .Names(NameKind::CLIP)
      .Field("playOnEnable", &SpriteAnimator::playOnEnable)
      .Method("Stop", &SpriteAnimator::Stop)
      .Method("Resume", &SpriteAnimator::Resume);
}

void Collider::Describe(TypeBuilder<Collider>& t) {
  t.Field("center", &Collider::center).Field("size", &Collider::size);
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("playOnEnable", &AudioSource::playOnEnable)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& t) {
  t.Field("sprite", &ParticleSystem::sprite)
      .Names(NameKind::SPRITE)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("lifetime", &ParticleSystem::lifetime)
      .Field("rate", &ParticleSystem::rate)
      .Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnEnable", &ParticleSystem::playOnEnable)
      .Field("spread", &ParticleSystem::spread)
      .Field("gravity", &ParticleSystem::gravity)
      .Field("sortingOrder", &ParticleSystem::sortingOrder)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop);
}

void Camera::Describe(TypeBuilder<Camera>& t) {
  // WorldToScreen divides by orthographicSize, so scene data must not set it to zero.
  t.Field("orthographicSize", &Camera::orthographicSize)
      .Field("background", &Camera::background)
      .Field("depth", &Camera::depth);
}

void Path::Describe(TypeBuilder<Path>& t) {
  t.Field("pathName", &Path::pathName).Field("nodes", &Path::nodes);
}

}  // namespace zh
