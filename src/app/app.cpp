/*
 * Turns one command line into one run of the game and its exit status. The options are parsed and
 * conflicting ones refused, then the run goes to the campaign, or else a configuration and perhaps
 * a screen back end are built and handed to a single Engine. That engine is driven by a script, by
 * the demo bot or by the plain frame loop. Settings are loaded before the engine exists, and the
 * store is checked before any scene loads. In the checks made here, 2 means unusable input and 1 a
 * failed start or an unsuccessful campaign.
 */
#include "app/app.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <regex>
#include <stdexcept>

#include "app/game_types.h"
#include "app/script_driver.h"
#include "bot/bot.h"
#include "bot/campaign.h"
#include "dialogs/social_share.h"
#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/store.h"

#if ZH_HAVE_SDL
#include "platform/sdl/sdl_backend.h"
#endif

namespace zh {

namespace {

constexpr const char* kFirstScene = "MainMenu";

// The attract mode: the bot plays on screen under a small caption until the person at the screen
// presses anything, and from that frame on the game is theirs, just as the bot left it.
void PlayDemo(Engine& engine, uint64_t seed) {
  // Borrowed from the engine, which took the back end over in RunApp, so it is valid as long as
  // the engine is.
  Backend& screen = engine.backend();
  Bot bot(seed);
  screen.SetCaption("Демо");
  // Only a change from this count matters, so input counted before the demo began does not end it.
  const uint64_t before = screen.PersonInputs();
  bool botPlays = true;
  while (!engine.quitRequested()) {
    // Events are pumped before the count is compared, so a press seen in this pass stops the bot
    // before it takes another step.
    screen.PumpEvents(engine);
    if (botPlays && screen.PersonInputs() != before) {
      // Never set back to true: the bot does not return after the handover. The loop goes on with
      // the same engine and scene, so nothing is reloaded.
      botPlays = false;
      bot.Let(engine);
      screen.SetCaption("");
    }
    if (botPlays) bot.Step(engine);
    engine.Frame(screen.FrameSeconds());
  }
}

int RunCampaign(uint64_t seed, const std::string& storePath, const std::string& assets, double capHours,
                int width, int height) {
  CampaignOptions options;
  options.screenWidth = width;
  options.screenHeight = height;
  options.capHours = capHours;
  options.seed = seed;
  options.storePath = storePath;
  // The given folder goes first and the last default root stays behind it. With no folder given,
  // the roots CampaignOptions starts with are kept.
  if (!assets.empty()) options.assetRoots = {assets, DefaultAssetRoots().back()};
  options.log = &std::cout;
  std::cout << "campaign, seed " << seed << (storePath.empty() ? "" : ", store " + storePath) << "\n";
  CampaignResult result = Campaign(options).Run();
  std::cout << "\n";
  Campaign::PrintTimeline(result, std::cout);
  // A fault fails the run even if the game was completed, and a run without faults still returns 1
  // when it did not complete.
  if (!result.faults.empty()) return 1;
  return result.complete ? 0 : 1;
}

}  // namespace

int RunApp(int argc, char** argv) {
  CLI::App cli{"Жоврак: Погоня по деревне"};
  // The parser holds references to these locals and writes to them during parse, so they must
  // outlive it. An option that is not given leaves its initial value here.
  bool headless = false, log = false, render = false, fullscreen = false, fps = false;
  bool demo = false, campaign = false;
  double capHours = CampaignOptions{}.capHours;
  std::string script, storePath, screen = "1280x720", sceneName, assets;
  uint64_t seed = 0;
  int costume = 0;
  bool seedGiven = false;
  cli.add_flag("--headless", headless, "no window: fixed 1/60 s frames (needs --script)");
  cli.add_option("--script", script, "run a scenario file, one command a line");
  // A callback rather than a plain variable, so that an explicit --seed 0 can be told from no seed
  // at all. Without one, the campaign and the engine use 1 and the demo's bot uses the clock.
  cli.add_option_function<uint64_t>(
      "--seed", [&](uint64_t s) { seed = s, seedGiven = true; }, "random seed");
  cli.add_option("--store", storePath, "saved store file (headless default: an empty store in memory)");
  // An empty string from the check means the value is accepted. Each side has two to five digits
  // and no leading zero, so 10x10 and 99999x99999 pass while 0x720 and 1280x do not.
  cli.add_option("--screen", screen, "screen size WxH in pixels")->check([](const std::string& s) {
    return std::regex_match(s, std::regex("[1-9][0-9]{1,4}x[1-9][0-9]{1,4}")) ? ""
                                                                              : "expected WxH, e.g. 1280x720";
  });
  cli.add_flag("--log", log, "diagnostic log lines to stderr");
  cli.add_option("--scene", sceneName, "first scene");
  cli.add_flag("--render", render, "headless runs draw every frame offscreen (for shot)");
  cli.add_flag("--fullscreen", fullscreen, "full screen, as on a phone");
  cli.add_flag("--fps", fps, "frame-time overlay");
  cli.add_option("--assets", assets, "data folder (default: the built-in one)");
  cli.add_flag("--demo", demo, "attract mode: the bot plays until any key or touch hands the game over");
  cli.add_flag("--campaign", campaign,
               "with --headless: the bot plays the whole game from an empty store and prints its timeline");
  cli.add_option("--cap-hours", capHours, "with --campaign: simulated hours before it gives up")
      ->check(CLI::Range(0.01, 1000.0));
  cli.add_option("--costume", costume, "Zhovrak's costume for a fight started with --scene (0, 1 or 2)")
      ->check(CLI::Range(0, 2));
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // A request for help arrives here as well: the library prints the text and returns 0 for it,
    // and a nonzero code for a real parse error.
    return cli.exit(e);
  }
  Log::SetEcho(log);
  try {
    RegisterGame();
  } catch (const std::logic_error& e) {
    // A component table out of order is the program's own fault: say so rather than play half-typed.
    std::cerr << "start: " << e.what() << "\n";
    return 1;
  }
  if (campaign && (!headless || !script.empty() || demo)) {
    std::cerr << "--campaign runs alone, with --headless (and optionally --seed, --store)\n";
    return 2;
  }
  if (demo && (headless || !script.empty())) {
    std::cerr << "--demo plays on the screen: it cannot be headless or scripted\n";
    return 2;
  }
  int w = 1280, h = 720;
  // The result needs no test, because the option's check has already fixed the form, and five
  // digits fit an int.
  std::sscanf(screen.c_str(), "%dx%d", &w, &h);
  // Leaves before any engine, back end or settings are set up here. Only the seed, store, assets,
  // hour cap and screen size reach the campaign.
  if (campaign) return RunCampaign(seedGiven ? seed : 1, storePath, assets, capHours, w, h);

  EngineConfig config;
  if (!assets.empty()) config.assetRoots = {assets, DefaultAssetRoots().back()};
  config.seed = seedGiven ? seed : 1;
  config.screenWidth = w;
  config.screenHeight = h;
  config.storePath = storePath;
  // Tested after the campaign has left, since that is the one headless run that needs no script.
  if (headless && script.empty()) {
    std::cerr << "--headless needs --script FILE (or --campaign)\n";
    return 2;
  }
  // Before the back end: it reads the first scene's art while the renderer starts.
  if (script.empty() && sceneName.empty()) sceneName = kFirstScene;
  // Stays null in a headless run without --render, and the Engine is then constructed with null.
  std::unique_ptr<Backend> backend;
#if ZH_HAVE_SDL
  if (!headless || render) {
    SdlOptions opt;
    opt.width = w;
    opt.height = h;
    opt.fullscreen = fullscreen;
    opt.offscreen = headless;
    opt.showFps = fps;
    opt.firstScene = sceneName;
    std::string error;
    backend = CreateSdlBackend(opt, error);
    if (!backend) {
      std::cerr << "screen: " << error << "\n";
      // Without its screen a game meant for play ends here, while a headless run with --render
      // carries on with a null back end.
      if (!headless) return 1;
    }
    // Only play keeps the player's saves; scripts start from a store in memory.
    if (!headless && script.empty() && storePath.empty()) config.storePath = DefaultStorePath();
  }
#else
  if (!headless) {
    std::cerr << "this build has no screen back end; running headless\n";
    headless = true;
  }
#endif
  // Depends on the script alone, so a script run in a window counts as scripted too.
  config.scripted = !script.empty();
  {
    // The links must be right before anything can open one.
    nlohmann::json settings;
    std::string error;
    // Reads through a temporary Resources, because the engine does not exist yet. Empty roots are
    // replaced by the defaults, so --assets also decides which settings are found.
    if (!Settings::Load(Resources(config.assetRoots.empty() ? DefaultAssetRoots() : config.assetRoots),
                        settings, error)) {
      std::cerr << "settings: " << error << "\n";
      return 2;
    }
    SocialShare::Configure(settings);
  }
  // Ownership of the back end moves into the engine; from here on it is reached through
  // engine.backend().
  Engine engine(config, std::move(backend));
  // Comes before the Persistent() test, so a save held by another copy is reported as such even if
  // that test would fail too.
  if (engine.store().InUseElsewhere()) {
    // Two copies on one save would each write balances read before the other's payments.
    std::cerr << "store: " << config.storePath
              << " is in use by another copy of the game; close it first (nothing was written)\n";
    engine.backend().ShowMessage("Жоврак: Погоня по деревне",
                                 "Игра уже запущена: её сохранение занято другой копией игры.\n"
                                 "Закройте ту копию и запустите игру снова.\n\n" +
                                     config.storePath);
    return 2;
  }
  // A save named on the command line that cannot be used is bad input, not a
  // reason to play on quietly with nothing saved.
  if (!storePath.empty() && !engine.store().Persistent()) {
    std::cerr << "store: cannot use " << storePath << " (run with --log for the reason)\n";
    return 2;
  }
  // A fight started directly gets the store and tuning the menu would have given it.
  if (!sceneName.empty() && LevelOfScene(sceneName) >= 0) PrepareDirectFight(engine, costume, sceneName);
  if (!script.empty()) {
    std::ifstream in(script);
    if (!in) {
      std::cerr << "cannot read script " << script << "\n";
      return 2;
    }
    ScriptDriver driver(engine, std::cout, std::cerr);
    // A script may run without --scene; then no scene is loaded here before its first command.
    if (!sceneName.empty()) {
      std::vector<std::string> errors;
      if (!engine.LoadScene(sceneName, &errors)) {
        for (auto& e : errors) std::cerr << e << "\n";
        return 2;
      }
    }
    return driver.Run(in, script);
  }
  std::vector<std::string> errors;
  // The name cannot be empty here: without a script, a missing --scene was replaced by
  // kFirstScene.
  if (!engine.LoadScene(sceneName, &errors)) {
    for (auto& e : errors) std::cerr << e << "\n";
    return 2;
  }
  if (demo) {
    // The clock varies only the bot's seed; the engine's own was fixed above and is 1 when none
    // was given.
    PlayDemo(engine, seedGiven ? seed : static_cast<uint64_t>(std::time(nullptr)));
    return 0;
  }
  while (!engine.quitRequested()) engine.Frame();
  return 0;
}

}  // namespace zh
