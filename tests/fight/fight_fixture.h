// A small fight scene built in code: controller, gauges, dialogs, enemy, double, weapons and a sound
// template.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/game_types.h"
#include "dialogs/alert_base.h"
#include "dialogs/alert_help.h"
#include "dialogs/alert_lose.h"
#include "dialogs/alert_pause.h"
#include "dialogs/alert_win.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/blue_zhovrak.h"
#include "fight/lifebar.h"
#include "fight/main_game.h"
#include "fight/money_manager.h"
#include "fight/sound_object.h"
#include "menu/main_menu.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/sprite_animator.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"
#include "presentation/camera_acc.h"
#include "weapons/dropped_items.h"
#include "weapons/flying_items.h"
#include "weapons/punch.h"
#include "weapons/shelf_super.h"

namespace zh::test {

// A data folder of its own: one half-second sound and an empty menu scene to return to. Shared by
// every test process, so each file is written aside and renamed into place.
inline std::string FixtureAssets() {
  namespace fs = std::filesystem;
  // Initialised on the first call only, so the files are written once per process and later
  // fixtures just get the path.
  static const std::string root = [] {
    fs::path dir = fs::temp_directory_path() / "zh_fight_fixture";
    fs::create_directories(dir / "sounds" / "test");
    fs::create_directories(dir / "scenes");
    // The process id keeps two processes from writing the same temporary file.
    std::string tag = "." + std::to_string(::getpid());
    auto place = [&](const fs::path& target, const std::string& bytes) {
      fs::path tmp = target.string() + tag;
      // The unnamed stream is closed at the end of this statement, so the file is written out
      // before the rename. The rename stays inside one folder and replaces an older target in one
      // step, so a reader finds either the old file or the new one.
      std::ofstream(tmp, std::ios::binary) << bytes;
      fs::rename(tmp, target);
    };
    place(dir / "scenes" / "MainMenu.json", R"({"objects": []})");
    // 4000 samples at 8000 a second make the half second that the sound tests time against.
    const uint32_t rate = 8000, samples = rate / 2;
    std::string wav;
    auto u32 = [&](uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, plus 8000
    // bytes of samples gives 8036.
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    // A 16-byte format block: PCM, one channel, 8000 samples and 16000 bytes a second, 2 bytes a
    // sample, 16 bits.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    wav += "data";
    u32(samples * 2);
    wav.append(samples * 2, '\0');
    place(dir / "sounds" / "test" / "hit.wav", wav);
    return dir.string();
  }();
  return root;
}

inline void RunFor(Engine& engine, double seconds) {
  // Rounded, so that a product just under a whole number does not lose a frame: 7.1 s is 426
  // frames.
  int frames = static_cast<int>(std::lround(seconds * 60));
  for (int i = 0; i < frames; ++i) engine.Frame();
}

// Down and up get a frame each, so the engine handles them as two separate steps. The screen point
// is taken once, before the press, so an object that moves in between is released where it was
// pressed.
inline void Tap(Engine& engine, SceneObject* obj) {
  Vec2 at = engine.WorldToScreen(obj->Position());
  engine.input().PointerDown(at.x, at.y);
  engine.Frame();
  engine.input().PointerUp(at.x, at.y);
  engine.Frame();
}

// Builds the Ref that the game's fields hold from a component and its object; c must not be null.
template <class T>
Ref<T> RefTo(T* c) {
  return Ref<T>(c->object().Ref(), c);
}

// Owns the engine, which takes over the scene at the end of the constructor. The raw pointers are
// borrowed from that scene and are of use only while it is loaded; after a change to the menu only
// engine and store() remain. Each test builds its own fixture.
struct FightFixture {
  std::unique_ptr<Engine> engine;
  Scene* scene = nullptr;
  MainGame* mg = nullptr;
  SceneObject* pixel = nullptr;
  SceneObject* picture = nullptr;  // the one loading picture
  SceneObject* back = nullptr;
  SceneObject* changeWeapon = nullptr;
  SceneObject* zhov = nullptr;
  SceneObject* blue = nullptr;
  BlueZhovrak* duel = nullptr;
  SceneObject* shelf = nullptr;
  SceneObject* soundTemplate = nullptr;
  SceneObject* strip = nullptr;
  Lifebar* lifebar = nullptr;
  Lifebar* lifebarTamsa = nullptr;
  AlcoBar* alcoBar = nullptr;
  AlertPause* pause = nullptr;
  AlertHelp* help = nullptr;
  AlertWin* win = nullptr;
  AlertLose* lose = nullptr;
  std::vector<Punch*> punches;
  TextLabel* lifesTitle = nullptr;

  // weapons: store names of the melee weapons; the first is shown.
  explicit FightFixture(std::vector<std::string> weapons = {""}, bool firstGameDone = true) {
    RegisterGame();
    // Statics such as the costume, level and current weapon outlive a fixture; a test that needs
    // other values sets them after construction.
    Types().ResetStatics();
    EngineConfig config;
    config.assetRoots = {FixtureAssets()};
    engine = std::make_unique<Engine>(config);
    Store& store = engine->store();
    MenuStartSeeding(store);
    if (firstGameDone) store.SetInt("FirstGame", 1);

    auto s = std::make_unique<Scene>(*engine, "Fight");
    scene = s.get();
    auto* cam = s->CreateObject("Main Camera");
    cam->localPosition = {0, 0, -10};
    auto* camera = cam->AddComponent<Camera>();
    cam->AddComponent<CameraAcc>();

    auto* ctrl = s->CreateObject("Game");
    ctrl->AddComponent<AudioSource>();
    ctrl->SetActive(false);  // switched on last, once every reference is set
    mg = ctrl->AddComponent<MainGame>();
    mg->mainCamera = RefTo(camera);

    pixel = s->CreateObject("Cover");
    pixel->AddComponent<Sprite>()->color = {0, 0, 0, 1};
    pixel->SetActive(false);
    mg->pixel = pixel->Ref();

    picture = s->CreateObject("Picture");
    picture->AddComponent<Sprite>();
    picture->SetActive(false);
    auto* caption = s->CreateObject("Caption");
    caption->AddComponent<TextLabel>();
    caption->SetActive(false);
    mg->preloadObjects = {PreloadObjects{{picture->Ref(), caption->Ref()}}};

    back = MakeButton(*s, "Back", {-7, 4, 0});
    changeWeapon = MakeButton(*s, "Change", {7, 4, 0});
    mg->back = back->Ref();
    mg->changeWeapon = changeWeapon->Ref();

    lifebar = MakeBar<Lifebar>(*s, "Life");
    // Life v puts the end piece at -2 + 4 * v / 100: 50 gives x 0 and a middle scale of 2.
    lifebar->startX = -2, lifebar->finishX = 2, lifebar->startScale = 0, lifebar->finishScale = 4;
    mg->lifebar = RefTo(lifebar);
    lifebarTamsa = MakeBar<Lifebar>(*s, "LifeTamsa");
    lifebarTamsa->object().localPosition = {0, -6, 0};
    lifebarTamsa->startX = -3, lifebarTamsa->finishX = 1, lifebarTamsa->startScale = 0,
    lifebarTamsa->finishScale = 2;
    mg->lifebarTamsa = RefTo(lifebarTamsa);
    alcoBar = MakeBar<AlcoBar>(*s, "Alco");
    alcoBar->startY = -1, alcoBar->finishY = 4, alcoBar->startScale = 0, alcoBar->finishScale = 5;
    mg->alcoBar = RefTo(alcoBar);

    auto* title = s->CreateObject("LifeTitle");
    lifesTitle = title->AddComponent<TextLabel>();
    mg->lifesTitle = RefTo(lifesTitle);
    mg->labelAlcohol = RefTo(s->CreateObject("AlcoTitle")->AddComponent<TextLabel>());

    auto* moneyObj = s->CreateObject("Coins");
    auto* money = moneyObj->AddComponent<MoneyManager>();
    money->label = RefTo(moneyObj->AddComponent<TextLabel>());

    pause = MakeDialog<AlertPause>(*s, "Pause");
    help = MakeDialog<AlertHelp>(*s, "Help");
    auto* page = s->CreateObject("Page", &help->object());
    auto* arrow = s->CreateObject("Arrow", &help->object());
    help->texts = {page->Ref()};
    help->arrows = {arrow->Ref()};
    help->next = MakeButton(*s, "Next", {0, 0, 0}, &help->object())->Ref();
    win = MakeDialog<AlertWin>(*s, "Win");
    win->moneyManager = RefTo(money);
    lose = MakeDialog<AlertLose>(*s, "Lose");
    lose->moneyManager = RefTo(money);
    for (AlertBase* d : std::initializer_list<AlertBase*>{pause, help, win, lose}) d->main = RefTo(mg);
    mg->alertPause = RefTo(pause);
    mg->alertHelp = RefTo(help);
    mg->alertWin = RefTo(win);
    mg->alertLose = RefTo(lose);

    zhov = s->CreateObject("Zhovrak");
    zhov->AddComponent<Sprite>();
    zhov->AddComponent<SpriteAnimator>();
    zhov->AddComponent<MeshCollider>()->size = {1, 2, 0.2};
    zhov->AddComponent<AudioSource>();
    // Off before Zhovrak is added, so his activation waits until the lines and references below
    // are set.
    zhov->SetActive(false);
    auto* z = zhov->AddComponent<Zhovrak>();
    for (int i = 0; i < 3; ++i) {
      RunningLines line;
      line.leftBorder = {-6, -1.0 - i};
      line.rightBorder = {6, -1.0 - i};
      line.speed = 0.1f;
      z->runningLines.push_back(line);
    }
    z->main = RefTo(mg);
    mg->zhovrak = RefTo(z);

    blue = s->CreateObject("BlueZhovrak");
    blue->SetActive(false);
    duel = blue->AddComponent<BlueZhovrak>();
    duel->main = RefTo(mg);
    // The index in hats is the costume number.
    for (const char* name : {"Hat0", "Hat1", "Hat2"}) {
      auto* hat = s->CreateObject(name, blue);
      hat->SetActive(false);
      duel->hats.push_back(hat->Ref());
    }
    duel->leftHand = RefTo(MakeHand(*s, "LeftHand"));
    duel->rightHand = RefTo(MakeHand(*s, "RightHand"));
    duel->rightDubHand = RefTo(MakeHand(*s, "RightDubHand"));
    duel->rightHand->object().SetActive(false);
    duel->rightDubHand->object().SetActive(false);
    duel->punchSFX = {"test/hit"};
    mg->blueZhov = blue->Ref();
    z->blueZhov = blue->Ref();

    shelf = s->CreateObject("Shelf");
    shelf->SetActive(false);
    mg->shelf = RefTo(shelf->AddComponent<ShelfSuper>());

    strip = s->CreateObject("Strip");
    mg->farWeaponsContainer = strip->Ref();

    soundTemplate = s->CreateObject("Sound");
    // The template stays off and is only copied; sound tests count it together with its copies, as
    // both are named Sound.
    soundTemplate->SetActive(false);
    soundTemplate->AddComponent<AudioSource>();
    mg->soundObject = RefTo(soundTemplate->AddComponent<SoundObject>());

    for (size_t i = 0; i < weapons.size(); ++i) {
      auto* w = MakeButton(*s, "Weapon" + std::to_string(i), {0, -4, 0});
      // The index is shared by punches, punchTypes and MainGame::currentWeapon, so weapon 0 is the
      // one shown at the start.
      w->SetActive(i == 0);
      auto* p = w->AddComponent<Punch>();
      p->nameInPP = weapons[i];
      p->main = RefTo(mg);
      punches.push_back(p);
      mg->punchTypes.push_back(RefTo(p));
    }

    // By the time the constructor returns the opening has begun and the cover is up, so test times
    // count from there.
    ctrl->SetActive(true);
    engine->AdoptScene(std::move(s));
  }

  Store& store() { return engine->store(); }
  void Run(double seconds) { RunFor(*engine, seconds); }
  // Straight into a running fight, as after the opening.
  void Start() { Run(7.1); }
  // As Zhovrak's switch does it: the double comes on, the screen rearranges.
  void BeginDuel() {
    // The flag goes first because StartFighting, called last, lays out the screen differently for
    // the duel: strip and gauge move and the shelf hides.
    MainGame::isBlue = true;
    zhov->SetActive(false);
    blue->SetActive(true);
    mg->StartFighting();
  }
  // Looks at the object's own flag, not its parents', and takes null as not shown.
  static bool Shown(const Component* c) { return c && c->object().activeSelf(); }

 private:
  static SceneObject* MakeButton(Scene& s, const std::string& name, Vec3 at, SceneObject* parent = nullptr) {
    auto* o = s.CreateObject(name, parent);
    o->localPosition = at;
    o->AddComponent<BoxCollider>();
    return o;
  }
  // Both pieces are children, so they move with the bar; as the bars stay at x 0, the end piece's
  // world x can be compared with startX and finishX directly.
  template <class Bar>
  static Bar* MakeBar(Scene& s, const std::string& name) {
    auto* o = s.CreateObject(name);
    auto* middle = s.CreateObject("Middle", o);
    auto* finish = s.CreateObject("Finish", o);
    auto* bar = o->AddComponent<Bar>();
    bar->middle = middle->Ref();
    bar->finish = finish->Ref();
    return bar;
  }
  // Starts switched off at hideY and slides to showY when opened. The overlay is an object of its
  // own, so it does not slide along. The dialog is off before its component is added, so building
  // it does not open it.
  template <class Dialog>
  static Dialog* MakeDialog(Scene& s, const std::string& name) {
    auto* overlay = s.CreateObject(name + "Overlay");
    overlay->AddComponent<Sprite>();
    overlay->SetActive(false);
    auto* o = s.CreateObject(name);
    o->localPosition = {0, 10, 0};
    o->SetActive(false);
    auto* d = o->AddComponent<Dialog>();
    d->pixel = overlay->Ref();
    d->hideY = 10;
    d->showY = 0;
    return d;
  }
  // Not static, since the hand hangs under blue: blue must exist before the first call. The clip
  // gets the hand's own name, which lets the animator find it.
  SpriteAnimator* MakeHand(Scene& s, const std::string& name) {
    auto* o = s.CreateObject(name, blue);
    auto* a = o->AddComponent<SpriteAnimator>();
    a->clip = name;
    o->AddComponent<Sprite>();
    s.AddClip({name, {"frame"}, 10, false});
    return a;
  }
};

}  // namespace zh::test
