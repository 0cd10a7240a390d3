// Feeds arbitrary bytes to the scene loader: bad input must come back as
// errors, never a crash or a hang. A scene that loads runs a few frames.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/scene_loader.h"

namespace {

zh::Engine& FuzzEngine() {
  static zh::Engine* engine = [] {
    zh::RegisterGame();
    return new zh::Engine();
  }();
  return *engine;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zh::Engine& engine = FuzzEngine();
  zh::Log::Clear();  // keeps the once-only keys from growing across inputs
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> errors;
  auto scene = zh::LoadSceneFromText(engine, "Fuzz", text, "scenes/Fuzz.json", errors);
  if (scene && !errors.empty()) __builtin_trap();  // a scene that starts must have loaded clean
  if (!scene && errors.empty()) __builtin_trap();  // a refusal must say why
  if (scene) {
    engine.AdoptScene(std::move(scene));
    for (int i = 0; i < 5; ++i) engine.Frame();
    engine.AdoptScene(std::make_unique<zh::Scene>(engine, "Empty"));
  }
  return 0;
}
