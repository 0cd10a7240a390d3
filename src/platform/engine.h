// The engine: clock, store, input and gestures, random numbers, resources,
// the back end and the running scene, advanced one frame at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/gestures.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/resources.h"

namespace zh {

class Scene;
class Store;

struct EngineConfig {
  std::vector<std::string> assetRoots;  // empty = the built-in assets and generated folders
  uint64_t seed = 1;
  std::string storePath;  // "" = in memory
  int screenWidth = 1280, screenHeight = 720;
  // A scripted run starts no browser: each address it would open goes to stderr as "open URL <address>".
  bool scripted = false;
};

// The built-in data folder and the build's generated one (sounds).
std::vector<std::string> DefaultAssetRoots();

struct Clock {
  double time = 0;       // game time
  double realTime = 0;   // real time since start
  double deltaTime = 0;  // game seconds of this frame
  double realDelta = 0;  // real seconds of this frame (capped)
  double timeScale = 1;
  uint64_t frame = 0;
  static constexpr double kMaxFrame = 0.1;
};

class Engine {
 public:
  // Without a back end the engine runs headless: fixed 1/60 s frames.
  explicit Engine(EngineConfig config = {}, std::unique_ptr<Backend> backend = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  double time() const { return clock_.time; }
  double deltaTime() const { return clock_.deltaTime; }
  double timeScale() const { return clock_.timeScale; }
  void SetTimeScale(double s) { clock_.timeScale = s; }

  Store& store() { return *store_; }
  void ReplaceStore(std::unique_ptr<Store> store);
  Random& random() { return random_; }
  Input& input() { return input_; }
  Gestures& gestures() { return gestures_; }
  Resources& resources() { return resources_; }
  Backend& backend() { return *backend_; }
  AudioOut& audio() { return backend_->Audio(); }
  const EngineConfig& config() const { return config_; }

  Scene* scene() const { return scene_.get(); }
  // Loads at once, replacing the running scene; false with errors when the
  // scene cannot start (the old one keeps running).
  bool LoadScene(const std::string& name, std::vector<std::string>* errors = nullptr);
  // What gameplay calls: the scene changes at the end of this frame. One change
  // at a time: a request made while another is pending is logged and ignored,
  // so a doubled tap or two leaving paths cannot start two scenes.
  void RequestScene(const std::string& name);
  const std::string& pendingScene() const { return pendingScene_; }
  // Scene switches so far (the first load counts).
  uint64_t sceneSwitches() const { return sceneSwitches_; }
  // Runs a scene built in code (tests, fixtures): replaces the running one and starts it.
  Scene& AdoptScene(std::unique_ptr<Scene> scene);

  // One frame with the back end's frame time (fixed 1/60 s headless).
  void Frame();
  void Frame(double realSeconds);

  void OpenUrl(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Called when the app goes to the background or quits: the store is flushed.
  void OnBackground();
  void OnForeground();
  // Components that want to hear of focus changes (the fight's pause).
  std::function<void()> onFocusLost;
  // Told of a scene that is about to be replaced, while it still stands (a checker's last look).
  std::function<void(Scene&)> onSceneLeaving;

  // Screen size in pixels and pixels per dp, from the back end.
  int screenWidth() const;
  int screenHeight() const;
  Vec3 ScreenToWorld(const Vec2& screen) const;
  Vec2 WorldToScreen(const Vec3& world) const;

 private:
  void ProcessInput();
  void Pick(GestureKind kind, const Vec2& screen);
  void SwitchScene(std::unique_ptr<Scene> next);

  EngineConfig config_;
  std::unique_ptr<Backend> backend_;
  Clock clock_;
  std::unique_ptr<Store> store_;
  Random random_;
  Input input_;
  Gestures gestures_;
  Resources resources_;
  std::unique_ptr<Scene> scene_;
  std::string pendingScene_;
  uint64_t sceneSwitches_ = 0;
  bool leaving_ = false;
  std::vector<std::string> openedUrls_;
  bool quit_ = false;
  bool inFrame_ = false;
  double downRealTime_ = 0;
  Vec2 downAt_;
  bool tapPossible_ = false;
};

}  // namespace zh
