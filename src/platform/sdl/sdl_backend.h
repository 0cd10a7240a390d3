// The screen back end: an SDL window and renderer, mouse/touch/keys/sensor
// input, SDL2_mixer sound, screenshots and the system browser.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/scene_drawer.h"

namespace zh {

class ArtCache;
class TextCache;
class SdlAudio;

struct SdlOptions {
  int width = 1280, height = 720;  // window size in screen points
  bool fullscreen = false;
  bool offscreen = false;  // SDL's offscreen video driver, software renderer, no sound device
  bool showFps = false;
  // Where rasterised art is kept between runs; "" = the user's data folder.
  std::string artCacheDir;
  // Draw() finishes loading the art it needs before drawing. Default: only
  // offscreen, where a screenshot must show the whole scene.
  int waitForArt = -1;  // -1 = as offscreen, 0 = never, 1 = always
  // Main-thread seconds a frame may spend turning decoded art into textures.
  double uploadBudget = 0.004;
  // Presents held to the display's refresh: -1 = windows only (offscreen
  // runs go as fast as they can), 0 = never, 1 = always.
  int pace = -1;
  // "software", "opengl", ... ; "" = accelerated, falling back to software.
  std::string renderer;
  // The scene the game starts with: what it showed first last time is read
  // from the art cache while the renderer is being created.
  std::string firstScene;
  // How pictures are drawn; the defaults are the game's (tests compare with the old drawing).
  DrawOptions draw;
};

class SdlBackend : public Backend {
 public:
  SdlBackend() = default;
  ~SdlBackend() override;
  bool Init(const SdlOptions& opt, std::string& error);

  bool Headless() const override { return false; }
  void PumpEvents(Engine& engine) override;
  double FrameSeconds() override;
  int ScreenWidth() const override { return drawW_; }
  int ScreenHeight() const override { return drawH_; }
  double PixelsPerDp() const override { return pixelsPerDp_; }
  void Draw(const Scene& scene) override;
  bool Screenshot(const std::string& path, std::string& error) override;
  bool OpenUrl(const std::string& url) override;
  AudioOut& Audio() override;
  void ShowMessage(const std::string& title, const std::string& text) override;
  void StartTextInput() override;
  void StopTextInput() override;
  void SetCaption(const std::string& text) override { caption_ = text; }
  uint64_t PersonInputs() const override { return personInputs_; }

  SDL_Renderer* renderer() const { return renderer_; }
  std::string RendererName() const;
  ArtCache& art() { return *art_; }
  TextCache& text() { return *text_; }
  // The list the last Draw() submitted (benchmarks replay it).
  const DrawList& lastDrawList() const { return list_; }
  // Seconds the last Draw() took: building, submitting and presenting.
  double lastDrawSeconds() const { return lastDrawSeconds_; }
  // The last Draw() showed every picture of the scene (none was still loading).
  bool lastFrameComplete() const { return lastFrameComplete_; }
  // SDL's performance counter when the last Draw() had presented its frame
  // (before any wait for the display's next picture).
  uint64_t presentedAt() const { return presentedAt_; }
  uint64_t framesDrawn() const { return framesDrawn_; }

 private:
  void HandleEvent(const SDL_Event& e, Engine& engine);
  void HandleKey(const SDL_KeyboardEvent& k, bool down, Engine& engine);
  void UpdateTilt(Engine& engine, double dt);
  void SetFocus(bool focused, Engine& engine);
  void RefreshSize();
  Vec2 MouseToPixels(int x, int y) const;
  void DrawFpsOverlay();
  void DrawCaption();
  // Seconds between two pictures of the window's display (60 Hz when it does not say).
  double RefreshSeconds() const;
  // Holds a window's frames to the display's refresh; returns the time after the wait.
  uint64_t PaceToDisplay(uint64_t now);
  static int AppEventWatch(void* self, SDL_Event* e);

  SdlOptions opt_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  int drawW_ = 0, drawH_ = 0, winW_ = 0, winH_ = 0;
  double pixelsPerDp_ = 1;
  std::unique_ptr<ArtCache> art_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<SceneDrawer> drawer_;
  std::unique_ptr<SdlAudio> audio_;
  DrawList list_;
  double lastDrawSeconds_ = 0;
  bool lastFrameComplete_ = false;
  uint64_t presentedAt_ = 0;
  // The scene being drawn (by the engine's count of switches), and until when
  // the pictures it asks for are noted down.
  uint64_t drawnSwitches_ = UINT64_MAX;
  uint64_t recordUntil_ = 0;
  uint64_t framesDrawn_ = 0;

  uint64_t lastCounter_ = 0;
  uint64_t lastPresent_ = 0;
  uint64_t nextPresent_ = 0;
  uint64_t startCounter_ = 0;
  uint64_t lastPump_ = 0;
  bool focused_ = true;
  // Set from SDL's event watch, which mobile systems may call off the main thread.
  SDL_atomic_t wentBackground_{0}, cameForeground_{0};

  // The primary pointer: a finger id, or -1 for the mouse, or none.
  bool pointerDown_ = false;
  SDL_FingerID finger_ = 0;
  bool fingerOwns_ = false;
  bool keyLeft_ = false, keyRight_ = false;
  double keyTilt_ = 0;
  SDL_Sensor* accel_ = nullptr;
  bool textInput_ = false;
  std::string caption_;
  uint64_t personInputs_ = 0;

  std::vector<double> frameTimes_;
  double fpsShown_ = 0;
  uint64_t fpsUpdated_ = 0;
};

std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& opt, std::string& error);
// The user's data folder (SDL_GetPrefPath) + "store.db".
std::string DefaultStorePath();
// The user's data folder, with a trailing separator; "" when the system gives none.
std::string UserDataFolder();

}  // namespace zh
