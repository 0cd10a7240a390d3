/*
 * Runs the game one frame at a time and changes the running scene. A frame caps the elapsed time,
 * advances the clocks, ticks the audio, turns queued input into per-frame flags and gestures,
 * ticks the scene, carries out a pending scene request and draws. RequestScene only sets
 * pendingScene_, while LoadScene switches at once when called outside a frame. Both ways end in
 * SwitchScene, which shuts the old scene down, drops leftover input and saves the store before the
 * next scene starts.
 */
#include "platform/engine.h"

#include <algorithm>
#include <cstdio>

#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"
#include "platform/store.h"

namespace zh {

std::vector<std::string> DefaultAssetRoots() { return {ZH_ASSETS_DIR, ZH_GENERATED_DIR}; }

// Members are built in their order in the header, config_ first, so the later ones read config_
// and not the moved-from parameter.
Engine::Engine(EngineConfig config, std::unique_ptr<Backend> backend)
    : config_(std::move(config)),
      backend_(backend ? std::move(backend)
                       : std::make_unique<HeadlessBackend>(config_.screenWidth, config_.screenHeight)),
      store_(Store::Open(config_.storePath.empty() ? ":memory:" : config_.storePath)),
      random_(config_.seed),
      resources_(config_.assetRoots.empty() ? DefaultAssetRoots() : config_.assetRoots) {}

Engine::~Engine() {
  // The scene is shut down and freed while the store and back end still exist, and the store is
  // saved last to keep what the shutdown wrote.
  if (scene_) scene_->Shutdown();
  scene_.reset();
  if (store_) store_->Save();
}

void Engine::ReplaceStore(std::unique_ptr<Store> store) {
  if (store_) store_->Save();
  store_ = std::move(store);
}

int Engine::screenWidth() const { return backend_->ScreenWidth(); }
int Engine::screenHeight() const { return backend_->ScreenHeight(); }

Vec3 Engine::ScreenToWorld(const Vec2& screen) const {
  if (Camera* cam = scene_ ? scene_->MainCamera() : nullptr)
    return cam->ScreenToWorld(screen, screenWidth(), screenHeight());
  // Without a camera the screen shows 10 world units from top to bottom, centred on the origin
  // with y up. At 1280 x 720 the pixel (640, 0) maps to (0, 5).
  double k = 10.0 / screenHeight();
  return {(screen.x - screenWidth() / 2.0) * k, -(screen.y - screenHeight() / 2.0) * k, 0};
}

Vec2 Engine::WorldToScreen(const Vec3& world) const {
  if (Camera* cam = scene_ ? scene_->MainCamera() : nullptr)
    return cam->WorldToScreen(world, screenWidth(), screenHeight());
  double k = screenHeight() / 10.0;
  return {screenWidth() / 2.0 + world.x * k, screenHeight() / 2.0 - world.y * k};
}

bool Engine::LoadScene(const std::string& name, std::vector<std::string>* errors) {
  if (inFrame_) {
    // Never pull the scene out from under the code that is running in it.
    RequestScene(name);
    // True means only that the request was passed on: the name has not been looked up, and errors
    // stays untouched.
    return true;
  }
  std::vector<std::string> errs;
  auto next = LoadSceneByName(*this, name, errs);
  if (!next) {
    for (auto& e : errs) Log::Write(e);
    if (errors) *errors = errs;
    return false;
  }
  SwitchScene(std::move(next));
  return true;
}

void Engine::RequestScene(const std::string& name) {
  if (!pendingScene_.empty() || leaving_) {
    Log::Write("scene \"" + name + "\" asked for while \"" + (leaving_ ? scene_->name() : pendingScene_) +
               "\" is being replaced; ignored");
    return;
  }
  pendingScene_ = name;
}

Scene& Engine::AdoptScene(std::unique_ptr<Scene> scene) {
  // Takes effect at once even inside a frame, so code run by the current scene must not call this.
  SwitchScene(std::move(scene));
  return *scene_;
}

void Engine::SwitchScene(std::unique_ptr<Scene> next) {
  if (scene_) {
    if (onSceneLeaving) onSceneLeaving(*scene_);
    // What the old scene asks for while it is switched off is not a new request.
    leaving_ = true;
    scene_->Shutdown();
    scene_.reset();
    leaving_ = false;
  }
  // A request the old scene made dies with it.
  if (!pendingScene_.empty()) {
    Log::Write("scene \"" + pendingScene_ + "\" was asked for by a scene that is gone; ignored");
    pendingScene_.clear();
  }
  // Input that arrived for the old scene must not land in the new one, and a
  // press begun there has no object here to be released on.
  input_.queue().clear();
  input_.pointerHeld = false;
  tapPossible_ = false;
  store_->Save();
  sceneSwitches_++;
  scene_ = std::move(next);
  scene_->Start();
}

void Engine::Frame() {
  backend_->PumpEvents(*this);
  Frame(backend_->FrameSeconds());
}

void Engine::Frame(double realSeconds) {
  // A stall of 0.5 s counts as 0.1 s; with a time scale of 0.5 that is 0.05 s of game time.
  // realTime sums these capped steps too, so it can fall behind a wall clock.
  double dt = std::clamp(realSeconds, 0.0, Clock::kMaxFrame);
  clock_.realDelta = dt;
  clock_.realTime += dt;
  clock_.deltaTime = dt * clock_.timeScale;
  clock_.time += clock_.deltaTime;
  clock_.frame++;
  backend_->Audio().Tick(clock_.realTime);
  inFrame_ = true;
  ProcessInput();
  if (scene_) scene_->Tick();
  // Must be false before the pending scene is loaded, or LoadScene would only queue the request
  // again.
  inFrame_ = false;
  if (!pendingScene_.empty()) {
    // Whatever the new scene's start asks for is a request of its own, for the next frame.
    std::string name = std::exchange(pendingScene_, {});
    std::vector<std::string> errors;
    // The running scene goes on; the reason must be seen, not only logged.
    if (!LoadScene(name, &errors))
      for (const auto& e : errors) {
        const std::string line = "*** scene \"" + name + "\" cannot be loaded: " + e;
        Log::Write(line);
        if (!Log::Echo()) std::fprintf(stderr, "%s\n", line.c_str());
      }
  }
  if (scene_) backend_->Draw(*scene_);
}

void Engine::Pick(GestureKind kind, const Vec2& screen) {
  GestureEvent e{kind, {}, screen, ScreenToWorld(screen)};
  if (scene_) {
    Camera* cam = scene_->MainCamera();
    double fromZ = cam ? cam->object().Position().z : -10;
    RayHit hit = RaycastZ(scene_->colliders(), e.world.x, e.world.y, fromZ, 1000);
    if (hit.collider) e.picked = hit.collider->object().Ref();
  }
  gestures_.Dispatch(e);
}

void Engine::ProcessInput() {
  Input& in = input_;
  in.pointerWentDown = in.pointerWentUp = in.backPressed = in.focusLost = in.focusGained = false;
  in.typed.clear();
  in.backspaces = 0;
  in.edits.clear();
  // 3% of the height but at least 10 pixels: 21.6 at 720, with the floor applying below about 333.
  double slop = std::max(10.0, 0.03 * screenHeight());
  while (!in.queue().empty()) {
    InputEvent ev = std::move(in.queue().front());
    in.queue().pop_front();
    switch (ev.kind) {
      case InputEvent::Kind::POINTER_DOWN:
        in.pointerHeld = in.pointerWentDown = true;
        in.pointer = downAt_ = ev.screen;
        downRealTime_ = clock_.realTime;
        tapPossible_ = true;
        Pick(GestureKind::TOUCH_START, ev.screen);
        break;
      case InputEvent::Kind::POINTER_MOVE:
        in.pointer = ev.screen;
        if (std::hypot(ev.screen.x - downAt_.x, ev.screen.y - downAt_.y) > slop) tapPossible_ = false;
        break;
      case InputEvent::Kind::POINTER_UP:
        // A release with no press on record, such as one begun before a scene switch, is ignored.
        if (!in.pointerHeld) break;
        in.pointer = ev.screen;
        in.pointerHeld = false;
        in.pointerWentUp = true;
        // Checked again because a release can arrive far from the press with no move event
        // between.
        if (std::hypot(ev.screen.x - downAt_.x, ev.screen.y - downAt_.y) > slop) tapPossible_ = false;
        Pick(GestureKind::TOUCH_UP, ev.screen);
        if (tapPossible_ && clock_.realTime - downRealTime_ <= 1.0) Pick(GestureKind::TAP, ev.screen);
        break;
      case InputEvent::Kind::TEXT:
        in.typed += ev.text;
        // typed and backspaces lose the order between them; edits keeps it, so "ab", backspace,
        // "c" can be replayed to "ac".
        in.edits.push_back({ev.text, false});
        break;
      case InputEvent::Kind::BACKSPACE:
        in.backspaces++;
        in.edits.push_back({{}, true});
        break;
      case InputEvent::Kind::BACK:
        in.backPressed = true;
        break;
      case InputEvent::Kind::FOCUS_LOST:
        in.focusLost = true;
        OnBackground();
        break;
      case InputEvent::Kind::FOCUS_GAINED:
        in.focusGained = true;
        OnForeground();
        break;
    }
  }
  // Sent once per frame after the queue is empty, so it uses the last position; a press and
  // release within one frame sends none.
  if (in.pointerHeld) Pick(GestureKind::TOUCH_DOWN, in.pointer);
}

void Engine::OpenUrl(const std::string& url) {
  // Recorded in both modes, before it is known whether a browser takes the address.
  openedUrls_.push_back(url);
  if (config_.scripted) {
    const std::string line = "open URL " + url;
    Log::Write(line);
    if (!Log::Echo()) std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  Log::Write("open url: " + url);
  if (!backend_->OpenUrl(url)) Log::Write("open url: the system browser did not take it");
}

void Engine::OnBackground() {
  store_->Save();
  backend_->Audio().PauseAll(true);
  if (onFocusLost) onFocusLost();
}

void Engine::OnForeground() { backend_->Audio().PauseAll(false); }

}  // namespace zh
