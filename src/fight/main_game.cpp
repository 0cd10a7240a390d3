/*
 * Runs a fight scene from the loading cover to the return to the menu. OnEnable raises the cover
 * and schedules the fades; PixelFadeOut leads to PixelOff, which starts the fight or, on the first
 * game, opens the help. Hits arrive through SetLife, which keeps life, label and gauge together
 * and ends the fight at zero. RestartGame clears the old round and schedules EndGame and then
 * StartGame, and that order matters, since one switches Zhovrak off and the other on. Level, role
 * and several flags are statics shared with the menu, the enemy and the dialogs.
 */
#include "fight/main_game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dialogs/alert_base.h"
#include "dialogs/alert_help.h"
#include "dialogs/alert_lose.h"
#include "dialogs/alert_pause.h"
#include "dialogs/alert_win.h"
#include "enemy/zhovrak.h"
#include "fight/alco_bar.h"
#include "fight/lifebar.h"
#include "fight/saved_state.h"
#include "fight/sound_object.h"
#include "menu/main_menu.h"
#include "platform/audio_source.h"
#include "platform/camera.h"
#include "platform/collider.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/store.h"
#include "platform/text_label.h"
#include "platform/type_registry.h"
#include "presentation/camera_acc.h"
#include "weapons/dropped_items.h"
#include "weapons/punch.h"
#include "weapons/shelf_super.h"

namespace zh {

namespace {

void SetActive(const ObjectRef& o, bool on) {
  if (o) o->SetActive(on);
}

}  // namespace

void MainGame::OnEnable() {
  // Being static, this index outlives the scene, as do fromPause and isBlue below; without the
  // resets a new fight would begin with the last one's values.
  currentWeapon = 0;

  // Only level 0 has these extra objects, and only for roles 1 and 2; with another role both lists
  // stay as the scene set them.
  if (MainMenu::currentLevel == 0) {
    if (Zhovrak::currentRole == 1)
      for (auto& o : may_9) SetActive(o, true);
    if (Zhovrak::currentRole == 2)
      for (auto& o : nov_10) SetActive(o, true);
  }

  if (auto* music = object().GetComponent<AudioSource>())
    music->SetEnabled(SavedState::MusicOn(engine().store()));

  AlertBase::fromPause = false;
  isBlue = false;

  // The handler captures this, so the id is kept for OnDisable to withdraw it.
  tapId_ = engine().gestures().Add(
      GestureKind::TAP, [this](const GestureEvent& e) { OnTap(e); }, Handle());

  // The cover is made opaque before it is switched on, so the bare scene does not show through.
  SetCoverAlpha(1);
  SetActive(pixel, true);
  // The timing fits together: the picture fades from 5 s to 5.5 s, the cover from 6 s to 7 s, and
  // then PixelOff runs.
  Invoke(&MainGame::PixelFadeOut, kCoverFadeAt);

  if (preloadObjects.empty()) {
    Log::Write("*** MainGame: no loading pictures");
  } else {
    // The choice is kept in a field because PreloadObjectsOff must later fade out the same
    // picture.
    randomValue = engine().random().Range(0, static_cast<int>(preloadObjects.size()));
    for (auto& o : preloadObjects[randomValue].objects) Opacity(o.get(), 0, 1);
  }
  Invoke(&MainGame::PreloadObjectsOff, kPicturesOffAt);

  // A restart must find the bottles and doors as the scene set them, whatever he was doing.
  if (zhovrak) zhovrak->RememberScenery();
}

void MainGame::OnDisable() {
  if (tapId_) engine().gestures().Remove(tapId_);
  tapId_ = 0;
}

void MainGame::Update() {
  PickUpLyingItems();
  // A phone call or the home button in the middle of a fight must not let Zhovrak run on unseen.
  if (engine().input().focusLost && CanPauseNow()) alertPause->Open();
  if (engine().input().backPressed) OnBack();
  ShowAlcohol();
}

void MainGame::OnBack() {
  if (CanPauseNow()) {
    alertPause->Open();
    return;
  }
  // The help opened from the pause is up then, and the pause itself is gone: Back leaves it alone.
  if (alertPause && alertPause->IsShown()) alertPause->Play();
}

// Runs every frame, so the label is written only when its text differs. A level that is not finite
// shows as 0.
void MainGame::ShowAlcohol() {
  if (!labelAlcohol) return;
  // Whole units, never rounded up: a bar one sip short of full must not read as full.
  const float level =
      std::isfinite(AlcoBar::alcoLevel) ? std::clamp(AlcoBar::alcoLevel, 0.0f, AlcoBar::kMax) : 0;
  // The small addition absorbs float crumbs: 49.9995 reads 50, while 49.9 still reads 49.
  std::string text = std::to_string(static_cast<int>(std::floor(level + 1e-3f)));
  if (labelAlcohol->text != text) labelAlcohol->text = std::move(text);
}

bool MainGame::CanPauseNow() const {
  if (!alertPause) return false;
  auto up = [](const auto& dialog) { return dialog && dialog->object().activeSelf(); };
  if (up(alertPause) || up(alertHelp) || up(alertWin) || up(alertLose)) return false;
  if (pixel && pixel->activeSelf()) return false;  // opening cover or leaving for the menu
  // activeInHierarchy also looks at the parents, so a fighter under a switched-off parent does not
  // count as out.
  bool enemyOut = zhovrak && zhovrak->object().activeInHierarchy();
  bool doubleOut = blueZhov && blueZhov->activeInHierarchy();
  return enemyOut || doubleOut;
}

// Stricter than CanPauseNow about the fighter: isBlue decides which of the two must be out, and
// Zhovrak must be alive. The cover is not consulted.
bool MainGame::FightRunning() const {
  if (!Zhovrak::isAlive) return false;
  auto up = [](const auto& dialog) { return dialog && dialog->object().activeSelf(); };
  if (up(alertPause) || up(alertHelp) || up(alertWin) || up(alertLose)) return false;
  if (isBlue) return blueZhov && blueZhov->activeInHierarchy();
  return zhovrak && zhovrak->object().activeInHierarchy();
}

void MainGame::SetCoverAlpha(double a) {
  if (!pixel) return;
  if (auto* s = pixel->GetComponent<Sprite>()) s->color.a = a;
}

// Fades one object through its sprite or, lacking one, its label. A fade from 0 switches the
// object on first, and a fade to 0 switches it off when done.
void MainGame::Opacity(SceneObject* obj, float from, float to) {
  if (!obj) return;
  // The callbacks run later, when the object may be gone, so they hold a reference and look it up
  // each time instead of keeping the raw pointer.
  ObjectRef ref = obj->Ref();
  auto setAlpha = [ref](double a) {
    SceneObject* o = ref.get();
    if (!o) return;
    if (auto* s = o->GetComponent<Sprite>())
      s->color.a = a;
    else if (auto* t = o->GetComponent<TextLabel>())
      t->color.a = a;
  };
  // Such an object is still switched on and off on time; only its alpha has nothing to act on.
  if (!obj->GetComponent<Sprite>() && !obj->GetComponent<TextLabel>())
    Log::Once("opacity:" + obj->Path(),
              "*** loading picture \"" + obj->Path() + "\" has neither sprite nor label");
  // Alpha goes to 0 before the switch, or the picture would flash at full strength.
  if (from == 0) {
    setAlpha(0);
    obj->SetActive(true);
  }
  TweenArgs args;
  args.time = kPictureFade;
  args.ease = ease::Linear;
  args.onUpdate = setAlpha;
  if (to == 0)
    args.onComplete = [ref] {
      if (SceneObject* o = ref.get()) o->SetActive(false);
    };
  args.owner = Handle();
  scene().tweens().Value(*obj, from, to, std::move(args));
}

void MainGame::PreloadObjectsOff() {
  // With no pictures the size is 0 and no index passes, so the call scheduled by OnEnable ends
  // here.
  if (randomValue < 0 || randomValue >= static_cast<int>(preloadObjects.size())) return;
  for (auto& o : preloadObjects[randomValue].objects) Opacity(o.get(), 1, 0);
}

void MainGame::PixelFadeOut() {
  // The start of the game hangs on PixelOff, so a scene without a cover goes straight to it.
  if (!pixel) return PixelOff();
  scene().tweens().Value(*pixel, 1, 0,
                         {.time = kCoverFade,
                          .ease = ease::Linear,
                          .onUpdate = [this](double v) { SetCoverAlpha(v); },
                          .onComplete = [this] { PixelOff(); },
                          .owner = Handle()});
}

void MainGame::PixelOff() {
  SetActive(pixel, false);
  Store& store = engine().store();
  // The key's presence is what counts, not its value. On the first game the key is written and the
  // help opens, and StartGame is not called from here.
  if (store.HasKey(SavedState::kFirstGame)) {
    StartGame();
    return;
  }
  store.SetInt(SavedState::kFirstGame, 1);
  store.Save();
  if (alertHelp) alertHelp->Open();
}

void MainGame::StartGame() {
  Store& store = engine().store();
  if (shelf) shelf->object().SetActive(true);
  if (SavedState::MusicOn(store))
    if (auto* music = object().GetComponent<AudioSource>()) music->Play();

  // One opening line is drawn from the list for the current role; an unknown role or an empty list
  // plays nothing.
  if (SavedState::SoundsOn(store)) {
    const std::vector<std::string>* voices = nullptr;
    switch (Zhovrak::currentRole) {
      case 0:
        voices = &startVoices1;
        break;
      case 1:
        voices = &startVoices2;
        break;
      case 2:
        voices = &startVoices3;
        break;
      default:
        break;
    }
    if (voices && !voices->empty())
      PlaySFX((*voices)[engine().random().Range(0, static_cast<int>(voices->size()))]);
  }

  Punch::canFight = true;
  AlcoBar::alcoLevel = 0;
  if (alcoBar) alcoBar->SetAlco(0);
  SetActive(pixel, false);
  // SetLife adds and then caps, so adding the maximum refills from any value: 30 + 100 becomes
  // 100.
  SetLife(kMaxLife);
  if (labelAlcohol) labelAlcohol->text = "0";

  // Alpha and collider are restored before he is switched on, so that his activation already finds
  // them in place.
  if (zhovrak) {
    SceneObject& z = zhovrak->object();
    if (auto* body = z.GetComponent<Sprite>()) body->color.a = 1;
    if (auto* mesh = z.GetComponent<MeshCollider>()) mesh->SetEnabled(true);
    z.SetActive(true);
  }
  SetActive(blueZhov, false);
  EnableCameraTilt(true);
}

// Example: 87.5 has its leading digit in the tens, so lead is 1, decimals is 5, and "87.50000" is
// trimmed to "87.5". For 100 the trimming leaves "100." and the dot is dropped as well.
std::string MainGame::FormatLife(float value) {
  const double v = static_cast<double>(value);
  if (!std::isfinite(v)) return "0";
  if (v == 0) return "0";
  // Seven significant digits in fixed notation: as many decimals as the leading digit leaves.
  const int lead = static_cast<int>(std::floor(std::log10(std::abs(v))));
  // The cap of 40 decimals keeps the text of even the smallest and largest floats well within buf.
  const int decimals = std::clamp(6 - lead, 0, 40);
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string out = buf;
  if (out.find('.') != std::string::npos) {
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') out.pop_back();
  }
  // A tiny negative value loses all its digits to the trimming and would leave a bare minus sign
  // before the zero.
  if (out == "-0") out = "0";
  return out;
}

// Takes a change, not a new value: -5 takes life from 12 to 7, and a positive amount heals up to
// the maximum.
void MainGame::SetLife(float dif) {
  life = std::min(life + dif, kMaxLife);
  // Crumbs and overshoot become exactly 0, which the comparison further down relies on to
  // recognise the end.
  if (life <= kLifeEpsilon) life = 0;
  if (lifesTitle) lifesTitle->text = FormatLife(life);
  if (lifebar) lifebar->SetLife(life);
  if (life != 0) return;

  if (alertWin) alertWin->Open();
  if (zhovrak) {
    zhovrak->StopRunning();
    zhovrak->object().SetActive(false);
  }
  Invoke(&MainGame::HideBlue, 1);
  SetActive(blueZhov, false);
}

void MainGame::RestartGame() {
  isBlue = false;
  // The double of the abandoned duel must not punch, or declare a loss, into the new fight.
  SetActive(blueZhov, false);
  if (zhovrak) {
    SetActive(zhovrak->behindBarrel, false);
    SetActive(zhovrak->behindFurnace, false);
    SetActive(zhovrak->behindPugalo, false);
    SetActive(zhovrak->behindTelega, false);
  }
  // Level 2 forgets the finds: found is cleared, the icon is put away and the lying copies are
  // laid out again. On other levels found is not cleared, and SetWeapon runs again for the items
  // that have it.
  bool field = MainMenu::currentLevel == 2;
  for (auto& w : farWeapons) {
    if (!w) continue;
    if (field) {
      w->found = false;
      w->object().SetActive(false);
      for (auto& o : w->objectsOnScene) {
        // Off and on again: the lying copy runs its activation afresh.
        SetActive(o, false);
        SetActive(o, true);
      }
    } else if (w->found) {
      w->SetWeapon();
    }
  }
  if (farWeaponsContainer)
    scene().tweens().MoveTo(*farWeaponsContainer, {0, 0, 0}, AXIS_Y,
                            {.time = 0.5, .delay = 0.5, .ease = ease::Linear});
  if (lifebarTamsa)
    scene().tweens().MoveTo(lifebarTamsa->object(), {0, -6, 0}, AXIS_Y, {.time = 0.5, .ease = ease::Linear});
  Invoke(&MainGame::EndGame, 0);
  // The container's delayed move ends after 1 s, so the weapons are back in place before the new
  // round begins at 1.5 s.
  Invoke(&MainGame::StartGame, kRestartDelay);
}

void MainGame::EndGame() {
  if (!zhovrak) return;
  zhovrak->object().SetActive(false);
  if (auto* voice = zhovrak->object().GetComponent<AudioSource>()) voice->ClearClip();
  // Switching him off dropped the calls that would have shut the doors and put the bottles back.
  zhovrak->RestoreScenery();
}

void MainGame::HideBlue() { SetActive(blueZhov, false); }

// The cover is opaque after 1 s and the scene changes at 1.5 s, so the switch happens behind it.
// While it is up, CanPauseNow refuses a pause.
void MainGame::LoadMenu() {
  if (pixel) {
    SetCoverAlpha(0);
    pixel->SetActive(true);
    scene().tweens().Value(*pixel, 0, 1,
                           {.time = kCoverFade,
                            .ease = ease::Linear,
                            .onUpdate = [this](double v) { SetCoverAlpha(v); },
                            .owner = Handle()});
  }
  Invoke(&MainGame::LoadScene, kLoadMenuDelay);
}

void MainGame::LoadScene() {
  Store& store = engine().store();
  // Written and saved before the scene is requested, so the flag is in the store by the time the
  // menu loads.
  store.SetInt(SavedState::kLoadFromScene, 1);
  store.Save();
  engine().RequestScene("MainMenu");
}

void MainGame::PlaySFX(const std::string& path) {
  if (!SavedState::SoundsOn(engine().store()) || path.empty()) return;
  if (!soundObject) {
    Log::Once("mg:nosound", "*** MainGame: no sound template");
    return;
  }
  // Each sound gets its own copy of the template, so sounds that overlap do not share a player.
  SceneObject* clone = scene().Clone(soundObject->object());
  if (!clone) return;
  if (auto* player = clone->GetComponent<SoundObject>()) player->Play(path);
}

// Voices share one source, unlike PlaySFX, so a new line replaces the clip before it. Play runs
// only if SetClip reports success.
void MainGame::PlayVoice(const std::string& path) {
  if (!SavedState::SoundsOn(engine().store()) || !objForVoice) return;
  auto* voice = objForVoice->GetComponent<AudioSource>();
  if (!voice) return;
  if (voice->SetClip(path)) voice->Play();
}

void MainGame::EnableCameraTilt(bool on) {
  if (!mainCamera) return;
  if (auto* tilt = mainCamera->object().GetComponent<CameraAcc>()) tilt->SetEnabled(on);
}

// Repeats the MainGame list in RegisterFightTypes; keep the two in step.
void MainGame::Describe(TypeBuilder<MainGame>& t) {
  t.Field("shelf", &MainGame::shelf)
      .Field("preloadObjects", &MainGame::preloadObjects)
      .Field("pixel", &MainGame::pixel)
      .Field("back", &MainGame::back)
      .Field("blueZhov", &MainGame::blueZhov)
      .Field("tired", &MainGame::tired)
      .Field("tiredTamsaSFX", &MainGame::tiredTamsaSFX)
      .Field("alcoBar", &MainGame::alcoBar)
      .Field("alertPause", &MainGame::alertPause)
      .Field("alertHelp", &MainGame::alertHelp)
      .Field("alertLose", &MainGame::alertLose)
      .Field("alertWin", &MainGame::alertWin)
      .Field("lifesTitle", &MainGame::lifesTitle)
      .Field("farWeaponsContainer", &MainGame::farWeaponsContainer)
      .Field("lifebar", &MainGame::lifebar)
      .Field("lifebarTamsa", &MainGame::lifebarTamsa)
      .Field("labelAlcohol", &MainGame::labelAlcohol)
      .Field("mainCamera", &MainGame::mainCamera)
      .Field("zhovrak", &MainGame::zhovrak)
      .Field("changeWeapon", &MainGame::changeWeapon)
      .Field("punchTypes", &MainGame::punchTypes)
      .Field("farWeapons", &MainGame::farWeapons)
      .Field("soundObject", &MainGame::soundObject)
      .Field("objForVoice", &MainGame::objForVoice)
      .Field("startVoices1", &MainGame::startVoices1)
      .Field("startVoices2", &MainGame::startVoices2)
      .Field("startVoices3", &MainGame::startVoices3)
      .Field("may_9", &MainGame::may_9)
      .Field("nov_10", &MainGame::nov_10)
      .Field("life", &MainGame::life)
      .Field("randomValue", &MainGame::randomValue)
      .Method("PixelFadeOut", &MainGame::PixelFadeOut)
      .Method("PreloadObjectsOff", &MainGame::PreloadObjectsOff)
      .Method("PixelOff", &MainGame::PixelOff)
      .Method("HideBlue", &MainGame::HideBlue)
      .Method("LoadScene", &MainGame::LoadScene)
      .Method("EndGame", &MainGame::EndGame)
      .Method("StartGame", &MainGame::StartGame)
      .Method("RestartGame", &MainGame::RestartGame)
      .Method("StartFighting", &MainGame::StartFighting)
      .Method("LoadMenu", &MainGame::LoadMenu)
      .Method("SwitchWeapon", &MainGame::SwitchWeapon)
      .Static("isBlue", &MainGame::isBlue)
      .Static("currentWeapon", &MainGame::currentWeapon);
}

}  // namespace zh
