#include "platform/sdl/sdl_backend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_submit.h"
#include "platform/sdl/text_cache.h"

namespace zh {

namespace {

double Seconds(uint64_t ticks) {
  return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

std::string UserDataFolder() {
  char* p = SDL_GetPrefPath("zhovrak", "zhovrak");
  if (!p) return "";
  std::string s = p;
  SDL_free(p);
  return s;
}

std::string DefaultStorePath() {
  std::string dir = UserDataFolder();
  return dir.empty() ? std::string("store.db") : dir + "store.db";
}

std::unique_ptr<Backend> CreateSdlBackend(const SdlOptions& opt, std::string& error) {
  auto b = std::make_unique<SdlBackend>();
  if (!b->Init(opt, error)) return nullptr;
  return b;
}

bool SdlBackend::Init(const SdlOptions& opt, std::string& error) {
  opt_ = opt;
  if (opt.offscreen) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // A scripted run makes no noise unless the caller chose a sound driver.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  }
  // Touch arrives as finger events only; the emulated mouse would double every tap.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL_Init: ") + SDL_GetError();
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
    for (int i = 0; i < SDL_NumSensors() && !accel_; ++i)
      if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accel_ = SDL_SensorOpen(i);
  }
  IMG_Init(IMG_INIT_PNG);
  SDL_AddEventWatch(&SdlBackend::AppEventWatch, this);

  // Software drawing shows its frames straight from the window surface; left to
  // itself SDL would push every frame through a hidden GL texture as well.
  if ((opt.offscreen && opt.renderer.empty()) || opt.renderer == "software")
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (!opt.offscreen) flags |= opt.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow("Жоврак: Погоня по деревне", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(64, opt.width), std::max(64, opt.height), flags);
  if (!window_) {
    error = std::string("SDL_CreateWindow: ") + SDL_GetError();
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 200);

  // The renderer takes long to start (a GL driver loads): meanwhile the
  // workers read the first scene's pictures from the disk.
  std::string cacheDir = opt.artCacheDir;
  if (cacheDir.empty()) {
    std::string user = UserDataFolder();
    if (!user.empty()) cacheDir = user + "art-cache";
  }
  art_ = std::make_unique<ArtCache>(nullptr, cacheDir);
  if (!opt.firstScene.empty()) {
    int pw = 0, ph = 0;
    SDL_GetWindowSizeInPixels(window_, &pw, &ph);
    art_->Prefetch(opt.firstScene, pw, ph);
  }

  std::string want = opt.offscreen && opt.renderer.empty() ? "software" : opt.renderer;
  if (want == "software") {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  } else {
    if (!want.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, want.c_str());
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_ && !want.empty()) {
      error = "no " + want + " renderer: " + SDL_GetError();
      return false;
    }
    if (!renderer_) {
      Log::Write(std::string("screen: no accelerated renderer (") + SDL_GetError() +
                 "); drawing in software");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
  }
  if (!renderer_) {
    error = std::string("SDL_CreateRenderer: ") + SDL_GetError();
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer_, &info);
  Log::Write(std::string("screen: renderer ") + info.name);
  RefreshSize();

  art_->SetRenderer(renderer_);
  text_ = std::make_unique<TextCache>(renderer_);
  drawer_ = std::make_unique<SceneDrawer>(*art_, *text_, opt.draw);
  audio_ = std::make_unique<SdlAudio>();
  audio_->Open();
  // Desktop SDL starts with text input on; the on-screen keyboard must wait for a text field.
  SDL_StopTextInput();
  lastCounter_ = lastPump_ = startCounter_ = SDL_GetPerformanceCounter();
  return true;
}

SdlBackend::~SdlBackend() {
  if (framesDrawn_ > 0 && !opt_.offscreen) {
    double secs = Seconds(SDL_GetPerformanceCounter() - startCounter_);
    char line[96];
    std::snprintf(line, sizeof line, "screen: %llu frames in %.1f s (%.1f a second)",
                  static_cast<unsigned long long>(framesDrawn_), secs, secs > 0 ? framesDrawn_ / secs : 0.0);
    Log::Write(line);
  }
  SDL_DelEventWatch(&SdlBackend::AppEventWatch, this);
  audio_.reset();
  drawer_.reset();
  text_.reset();
  art_.reset();
  if (accel_) SDL_SensorClose(accel_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (TTF_WasInit()) TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

std::string SdlBackend::RendererName() const {
  SDL_RendererInfo info{};
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "";
  return info.name;
}

void SdlBackend::RefreshSize() {
  SDL_GetWindowSize(window_, &winW_, &winH_);
  if (SDL_GetRendererOutputSize(renderer_, &drawW_, &drawH_) != 0) drawW_ = winW_, drawH_ = winH_;
  drawW_ = std::max(1, drawW_);
  drawH_ = std::max(1, drawH_);
  pixelsPerDp_ = winW_ > 0 ? static_cast<double>(drawW_) / winW_ : 1.0;
  float ddpi = 0;
  if (opt_.fullscreen &&
      SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
    pixelsPerDp_ = ddpi / 160.0;
}

double SdlBackend::FrameSeconds() {
  uint64_t now = SDL_GetPerformanceCounter();
  double dt = Seconds(now - lastCounter_);
  lastCounter_ = now;
  return dt;
}

AudioOut& SdlBackend::Audio() { return *audio_; }

void SdlBackend::Draw(const Scene& scene) {
  uint64_t start = SDL_GetPerformanceCounter();
  if (!text_->HasFont()) text_->FindFonts(scene.engine().resources());
  if (scene.engine().sceneSwitches() != drawnSwitches_) {
    drawnSwitches_ = scene.engine().sceneSwitches();
    // A scene's first seconds are what the next start reads ahead.
    art_->StopRecording(false);
    art_->StartRecording(scene.name(), drawW_, drawH_);
    recordUntil_ = start + 3 * SDL_GetPerformanceFrequency();
  }
  if (art_->recording() && start > recordUntil_) art_->StopRecording();
  art_->NextFrame();
  text_->NextFrame();
  art_->Upload(opt_.uploadBudget);
  drawer_->Build(scene, drawW_, drawH_, list_);
  art_->SubmitQueued();
  bool wait = opt_.waitForArt < 0 ? opt_.offscreen : opt_.waitForArt > 0;
  if (wait && drawer_->notReady() > 0) {
    art_->FinishAll();
    drawer_->Build(scene, drawW_, drawH_, list_);
    art_->SubmitQueued();
  }
  lastFrameComplete_ = drawer_->notReady() == 0;
  SubmitDrawList(renderer_, list_);
  if (opt_.showFps) DrawFpsOverlay();
  if (!caption_.empty()) DrawCaption();
  // Renderers batch until the present, so it is part of the frame's CPU cost.
  SDL_RenderPresent(renderer_);
  presentedAt_ = SDL_GetPerformanceCounter();
  lastDrawSeconds_ = Seconds(presentedAt_ - start);
  framesDrawn_++;
  uint64_t now = SDL_GetPerformanceCounter();
  if (opt_.pace < 0 ? !opt_.offscreen : opt_.pace > 0) now = PaceToDisplay(now);
  if (opt_.showFps) {
    frameTimes_.push_back(Seconds(now - lastPresent_));
    if (Seconds(now - fpsUpdated_) > 0.5) {
      double sum = 0;
      for (double t : frameTimes_) sum += t;
      fpsShown_ = frameTimes_.empty() ? 0 : sum / frameTimes_.size();
      frameTimes_.clear();
      fpsUpdated_ = now;
    }
  }
  lastPresent_ = now;
}

double SdlBackend::RefreshSeconds() const {
  SDL_DisplayMode mode{};
  int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetCurrentDisplayMode(std::max(0, display), &mode) == 0 && mode.refresh_rate > 0)
    return 1.0 / mode.refresh_rate;
  return 1.0 / 60;
}

uint64_t SdlBackend::PaceToDisplay(uint64_t now) {
  // A renderer that says it waits for the display may not (software drawing
  // reports vsync and returns at once); a frame the display cannot show is a
  // battery spent for nothing, so the present is held to the refresh whatever
  // the renderer claims. A renderer that really waits lands past the deadline
  // and sleeps not at all.
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const auto interval = static_cast<uint64_t>(RefreshSeconds() * freq);
  if (nextPresent_ == 0 || now > nextPresent_ + interval) nextPresent_ = now;
  nextPresent_ += interval;
  if (now < nextPresent_) {
    // Whole milliseconds, rounded up: never early, and the schedule keeps the average exact.
    double left = static_cast<double>(nextPresent_ - now) / freq;
    SDL_Delay(static_cast<Uint32>(std::ceil(left * 1000)));
    now = SDL_GetPerformanceCounter();
  }
  return now;
}

void SdlBackend::DrawFpsOverlay() {
  char line[64];
  std::snprintf(line, sizeof line, "%.1f ms  %.0f fps", fpsShown_ * 1000,
                fpsShown_ > 0 ? 1 / fpsShown_ : 0.0);
  int linePx = std::max(12, drawH_ / 36);
  const Picture* pic = text_->Get(line, linePx, true, 0, 0);
  if (!pic) return;
  SDL_Rect box{4, 4, pic->w + 8, pic->h + 4};
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 150);
  SDL_RenderFillRect(renderer_, &box);
  SDL_Texture* tex = SdlTexture(pic->texture);
  SDL_SetTextureColorMod(tex, 255, 255, 120);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_Rect dst{8, 6, pic->w, pic->h};
  SDL_RenderCopy(renderer_, tex, nullptr, &dst);
}

void SdlBackend::DrawCaption() {
  // Small, in the top left corner (under the frame-time line when that is shown), on a dim plate
  // of its own so it reads over any scene.
  int linePx = std::max(12, drawH_ / 30);
  const Picture* pic = text_->Get(caption_, linePx, true, 0, 0);
  if (!pic) return;
  int pad = std::max(3, linePx / 4);
  int top = opt_.showFps ? std::max(12, drawH_ / 36) + 3 * pad : pad;
  SDL_Rect box{pad, top, pic->w + 2 * pad, pic->h + 2 * pad};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 140);
  SDL_RenderFillRect(renderer_, &box);
  SDL_Texture* tex = SdlTexture(pic->texture);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 230);
  SDL_Rect dst{2 * pad, top + pad, pic->w, pic->h};
  SDL_RenderCopy(renderer_, tex, nullptr, &dst);
}

bool SdlBackend::Screenshot(const std::string& path, std::string& error) {
  if (framesDrawn_ == 0) {
    error = "nothing drawn yet: run a frame first";
    return false;
  }
  // The presented buffer may be gone (GL swaps), so the last frame is drawn again.
  SubmitDrawList(renderer_, list_);
  if (opt_.showFps) DrawFpsOverlay();
  if (!caption_.empty()) DrawCaption();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, drawW_, drawH_, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0;
  if (!ok) error = std::string("reading the frame: ") + SDL_GetError();
  if (ok && IMG_SavePNG(s, path.c_str()) != 0) {
    ok = false;
    error = "writing " + path + ": " + IMG_GetError();
  }
  SDL_FreeSurface(s);
  SDL_RenderPresent(renderer_);
  return ok;
}

bool SdlBackend::OpenUrl(const std::string& url) {
  // A scripted run must not start browsers; the engine has recorded the link.
  if (opt_.offscreen) return true;
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Write(std::string("open url: ") + SDL_GetError());
    return false;
  }
  return true;
}

void SdlBackend::ShowMessage(const std::string& title, const std::string& text) {
  if (opt_.offscreen) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), window_) != 0)
    Log::Write(std::string("screen: no message box: ") + SDL_GetError());
}

void SdlBackend::StartTextInput() {
  textInput_ = true;
  SDL_StartTextInput();
}

void SdlBackend::StopTextInput() {
  textInput_ = false;
  SDL_StopTextInput();
}

}  // namespace zh
