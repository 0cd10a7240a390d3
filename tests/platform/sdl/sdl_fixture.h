// A tiny offscreen screen for back-end tests: a temp asset root with art,
// an engine on the SDL back end, and pixel reads through screenshots.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_backend.h"

namespace zh::testing {

// Has to run before SDL starts video or audio, because SDL reads these variables then. The final 1
// replaces values already set.
inline void UseOffscreenDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The process id keeps test programs running side by side out of each other's directories. The
// caller removes the tree.
inline std::string TempDir(const std::string& tag) {
  auto dir = std::filesystem::temp_directory_path() /
             ("zh_sdl_" + tag + "_" + std::to_string(::getpid()) + "_" + std::to_string(std::rand()));
  std::filesystem::create_directories(dir / "art");
  return dir.string();
}

// Creates missing parent folders first, because ofstream does not. The temporary stream closes at
// the end of its statement, so the file is complete on return.
inline void WriteFile(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A 100 x 100 square in one colour, or split left/right in two.
inline std::string SquareSvg(const std::string& left, const std::string& right = "") {
  std::string r = right.empty() ? left : right;
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\" viewBox=\"0 0 100 100\">"
         "<rect x=\"0\" y=\"0\" width=\"50\" height=\"100\" fill=\"" +
         left +
         "\"/>"
         "<rect x=\"50\" y=\"0\" width=\"50\" height=\"100\" fill=\"" +
         r + "\"/></svg>";
}

// Channels run from 0 to 255; Pixel returns -1 in all three when the screenshot cannot be loaded.
struct Rgb {
  int r, g, b;
};

// Builds an engine and a scene holding just a camera on black, but keeps the scene back until
// Start, so a test can add objects first. A test that loads its own scenes need not call Start.
class SdlScreen {
 public:
  explicit SdlScreen(const std::string& root, int w = 400, int h = 300, SdlOptions opt = {}) : root_(root) {
    UseOffscreenDrivers();
    opt.width = w;
    opt.height = h;
    opt.offscreen = true;
    if (opt.artCacheDir.empty()) opt.artCacheDir = root + "/cache";
    std::string error;
    auto b = CreateSdlBackend(opt, error);
    EXPECT_TRUE(b) << error;
    // Taken before the move below gives the back end to the engine; the pointer is valid only
    // while engine lives.
    backend = static_cast<SdlBackend*>(b.get());
    EngineConfig config;
    config.assetRoots = {root};
    engine = std::make_unique<Engine>(config, std::move(b));
    auto s = std::make_unique<Scene>(*engine, "T");
    scene = s.get();
    SceneObject* cam = scene->CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    cam->AddComponent<Camera>()->background = {0, 0, 0, 1};
    pending_ = std::move(s);
  }
  // Leaves pending_ empty, so this is for one call per screen; scene still points at the adopted
  // scene.
  void Start() { engine->AdoptScene(std::move(pending_)); }

  // Reads the last frame back through a screenshot file.
  Rgb Pixel(int x, int y) {
    std::string png = root_ + "/shot.png";
    std::string error;
    EXPECT_TRUE(backend->Screenshot(png, error)) << error;
    SDL_Surface* s = IMG_Load(png.c_str());
    EXPECT_NE(s, nullptr);
    if (!s) return {-1, -1, -1};
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    // Rows are pitch bytes apart, which can exceed width * 4. RGBA32 puts the bytes in R, G, B, A
    // order on any host.
    auto* p = static_cast<Uint8*>(c->pixels) + y * c->pitch + x * 4;
    Rgb out{p[0], p[1], p[2]};
    SDL_FreeSurface(c);
    return out;
  }
  // Pixel at a world point (camera at the origin, 10 units top to bottom).
  Rgb WorldPixel(double x, double y) {
    Vec2 s = engine->WorldToScreen({x, y, 0});
    return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  std::unique_ptr<Engine> engine;
  SdlBackend* backend = nullptr;
  Scene* scene = nullptr;

 private:
  std::string root_;
  std::unique_ptr<Scene> pending_;
};

}  // namespace zh::testing
