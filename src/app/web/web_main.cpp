// zhovrak in the browser: options from the page's address, the store on
// IndexedDB, the main loop driven by the browser's frames.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "app/page_options.h"
#include "app/script_driver.h"
#include "menu/main_menu.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/web/web_backend.h"

extern "C" {
char* zh_web_query();
void zh_web_notice(const char* text, int error);
int zh_web_store_state();
}

namespace zh {
namespace {

constexpr const char* kSaveDir = "/save";

struct Page {
  PageOptions options;
  std::unique_ptr<WebBackend> backend;
  std::unique_ptr<Engine> engine;
  std::string reply;  // the last answer to the page's test hooks
};

Page& ThePage() {
  static Page page;
  return page;
}

void Frame(void*) {
  Page& p = ThePage();
  if (p.engine) p.engine->Frame();
}

void Start(int storeState) {
  Page& p = ThePage();
  if (storeState == 2) {
    zh_web_notice(
        "Игра уже открыта в другой вкладке: её сохранение занято. Закройте ту вкладку и обновите эту "
        "страницу.",
        1);
    return;
  }
  const bool storeOk = storeState == 1;
  EngineConfig config;
  config.assetRoots = {"/data/assets", "/data/generated"};
  config.seed = p.options.seed;
  config.screenWidth = p.backend->ScreenWidth();
  config.screenHeight = p.backend->ScreenHeight();
  const bool keep = storeOk && !p.options.memoryStore;
  config.storePath = keep ? std::string(kSaveDir) + "/store.db" : "";
  config.fallbackScene = p.options.scene;
  p.engine = std::make_unique<Engine>(config, std::move(p.backend));
  if (!p.engine->store().Persistent())
    zh_web_notice("Прогресс не сохранится: браузер не даёт игре хранилище. Игра идёт без сохранений.", 0);
  if (LevelOfScene(p.options.scene) >= 0) PrepareDirectFight(*p.engine, p.options.costume, p.options.scene);
  std::vector<std::string> errors;
  if (!p.engine->LoadScene(p.options.scene, &errors)) {
    zh_web_notice(("Сцена не загрузилась: " + (errors.empty() ? p.options.scene : errors.front())).c_str(),
                  1);
    return;
  }
  // Marks for the browser test's figures.
  EM_ASM(Module.zhSceneLoaded = performance.now());
  emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

}  // namespace
}  // namespace zh

extern "C" {

// Test hooks for the browser test: one script-driver line that runs no frames
// (print, set, expect, store), and where an object is on the page.
EMSCRIPTEN_KEEPALIVE const char* zh_web_run(const char* line) {
  zh::Page& p = zh::ThePage();
  p.reply.clear();
  if (!p.engine) return p.reply.c_str();
  const std::string text = line;
  const std::string command = text.substr(0, text.find(' '));
  if (command != "print" && command != "set" && command != "expect" && command != "store") {
    p.reply = "refused: only print, set, expect and store run from the page";
    return p.reply.c_str();
  }
  std::ostringstream out, err;
  zh::ScriptDriver driver(*p.engine, out, err);
  driver.RunLine(text, 1);
  p.reply = out.str() + err.str();
  return p.reply.c_str();
}

// NAME as the script driver takes it (a path, a unique name, Class.refField[i]);
// "x,y" in CSS pixels of the page, or "" when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* zh_web_point(const char* name) {
  zh::Page& p = zh::ThePage();
  p.reply.clear();
  zh::Scene* scene = p.engine ? p.engine->scene() : nullptr;
  if (!scene) return p.reply.c_str();
  zh::SceneObject* o = scene->Find(name);
  if (!o) {
    std::ostringstream out, err;
    zh::ScriptDriver driver(*p.engine, out, err);
    driver.RunLine(std::string("print ") + name, 1);
    // An object prints with its path; a reference prints as "@path".
    auto j = nlohmann::json::parse(out.str(), nullptr, false);
    if (j.is_object() && !j.empty()) {
      const auto& v = *j.begin();
      if (v.is_object() && v.contains("path") && v["path"].is_string())
        o = scene->Find(v["path"].get<std::string>());
      else if (v.is_string() && v.get<std::string>().rfind('@', 0) == 0)
        o = scene->Find(v.get<std::string>().substr(1));
    }
  }
  if (!o) return p.reply.c_str();
  zh::Vec3 at = o->Position();
  if (auto* box = o->GetComponent<zh::BoxCollider>()) at = box->WorldBounds().Center();
  zh::Vec2 px = p.engine->WorldToScreen(at);
  const double dpr = p.engine->backend().PixelsPerDp();
  p.reply = std::to_string(px.x / dpr) + "," + std::to_string(px.y / dpr);
  return p.reply.c_str();
}
}

int main() {
  using namespace zh;
  Page& p = ThePage();
  char* query = zh_web_query();
  std::string problem;
  RegisterGame();
  Resources resources({"/data/assets", "/data/generated"});
  bool ok = ParsePageOptions(query ? query : "", resources, p.options, problem);
  std::free(query);
  if (!ok) {
    zh_web_notice(problem.c_str(), 1);
    return 0;
  }
  Log::SetEcho(p.options.log);
  p.backend = std::make_unique<WebBackend>();
  std::string error;
  if (!p.backend->Init(error)) {
    zh_web_notice(("Игра не запустится: " + error).c_str(), 1);
    return 0;
  }
  // The saved store was read in from IndexedDB before main (or could not be).
  Start(zh_web_store_state());
  return 0;
}
