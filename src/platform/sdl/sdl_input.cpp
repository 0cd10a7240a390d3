// SdlBackend: window, pointer, key and sensor events into the engine's input.
#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/sdl_backend.h"

namespace zh {

// Raises flags and nothing else, since the engine must not be touched from another thread;
// PumpEvents later turns them into focus changes on its own thread. SDL ignores what an event
// watch returns.
int SdlBackend::AppEventWatch(void* self, SDL_Event* e) {
  auto* b = static_cast<SdlBackend*>(self);
  // Phones send these from their own thread and may stop us right after.
  if (e->type == SDL_APP_WILLENTERBACKGROUND) SDL_AtomicSet(&b->wentBackground_, 1);
  if (e->type == SDL_APP_DIDENTERFOREGROUND) SDL_AtomicSet(&b->cameForeground_, 1);
  return 1;
}

// Mouse events come in window points while the scene is drawn in renderer pixels: in a 1280 point
// window drawn 2560 pixels wide, x = 100 becomes 200. Before a window size is known the factor
// stays 1.
Vec2 SdlBackend::MouseToPixels(int x, int y) const {
  double kx = winW_ > 0 ? static_cast<double>(drawW_) / winW_ : 1;
  double ky = winH_ > 0 ? static_cast<double>(drawH_) / winH_ : 1;
  return {x * kx, y * ky};
}

// The same loss can be reported by both a window event and the background flag; the early return
// lets only the first one through to the engine.
void SdlBackend::SetFocus(bool focused, Engine& engine) {
  if (focused == focused_) return;
  focused_ = focused;
  engine.input().Push({focused ? InputEvent::Kind::FOCUS_GAINED : InputEvent::Kind::FOCUS_LOST, {}, {}});
  // A key let go while another window has the focus sends no release here, so a held key would go
  // on steering.
  keyLeft_ = keyRight_ = false;
  if (!focused && pointerDown_) {
    // The release may never come while we are away.
    engine.input().PointerUp(engine.input().pointer.x, engine.input().pointer.y);
    pointerDown_ = fingerOwns_ = false;
  }
  // The time away is not one long frame.
  if (focused) lastCounter_ = lastPump_ = SDL_GetPerformanceCounter();
}

void SdlBackend::PumpEvents(Engine& engine) {
  uint64_t now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - lastPump_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastPump_ = now;
  // SDL_AtomicSet returns the old value, so the flag is read and cleared in one step. The loss is
  // handled before the queue and the gain after it, so if both happened since the last pump the
  // game ends up focused.
  if (SDL_AtomicSet(&wentBackground_, 0)) SetFocus(false, engine);
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, engine);
  if (SDL_AtomicSet(&cameForeground_, 0)) SetFocus(true, engine);
  // The step was measured before SetFocus could move lastPump_, so the cap also keeps a return
  // from the background from swinging the tilt in one jump.
  UpdateTilt(engine, std::min(dt, 0.1));
}

void SdlBackend::HandleEvent(const SDL_Event& e, Engine& engine) {
  Input& in = engine.input();
  // Counted ahead of the switch, so a press that is ignored below, such as a second finger, still
  // counts.
  if ((e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_FINGERDOWN ||
      (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID))
    personInputs_++;
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      engine.Quit();
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          RefreshSize();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          SetFocus(false, engine);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          SetFocus(true, engine);
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_DEVICE_RESET:
      // Every texture is gone; pictures load again.
      art_->Clear();
      break;
    case SDL_MOUSEBUTTONDOWN:
      // One pointer at a time: a click during a touch or an earlier press is dropped.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || pointerDown_) break;
      pointerDown_ = true;
      fingerOwns_ = false;
      {
        Vec2 p = MouseToPixels(e.button.x, e.button.y);
        in.PointerDown(p.x, p.y);
      }
      break;
    case SDL_MOUSEMOTION:
      // Moves pass with the button up too; only a finger that owns the pointer blocks them.
      if (e.motion.which == SDL_TOUCH_MOUSEID || fingerOwns_) break;
      {
        Vec2 p = MouseToPixels(e.motion.x, e.motion.y);
        in.PointerMove(p.x, p.y);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // SetFocus may already have released the pointer, and a second release must not reach the
      // engine.
      if (!pointerDown_ || fingerOwns_) break;
      pointerDown_ = false;
      {
        Vec2 p = MouseToPixels(e.button.x, e.button.y);
        in.PointerUp(p.x, p.y);
      }
      break;
    case SDL_FINGERDOWN:
      // The first finger is the pointer; others are ignored until it lifts.
      if (pointerDown_) break;
      pointerDown_ = fingerOwns_ = true;
      finger_ = e.tfinger.fingerId;
      // Finger positions run from 0 to 1 across the window, so they scale by the drawing size
      // directly: 0.5 on 1920 pixels is 960.
      in.PointerDown(e.tfinger.x * drawW_, e.tfinger.y * drawH_);
      break;
    case SDL_FINGERMOTION:
      if (fingerOwns_ && e.tfinger.fingerId == finger_)
        in.PointerMove(e.tfinger.x * drawW_, e.tfinger.y * drawH_);
      break;
    case SDL_FINGERUP:
      if (!fingerOwns_ || e.tfinger.fingerId != finger_) break;
      pointerDown_ = fingerOwns_ = false;
      in.PointerUp(e.tfinger.x * drawW_, e.tfinger.y * drawH_);
      break;
    case SDL_KEYDOWN:
      HandleKey(e.key, true, engine);
      break;
    case SDL_KEYUP:
      HandleKey(e.key, false, engine);
      break;
    case SDL_TEXTINPUT:
      if (textInput_) in.Text(e.text.text);
      break;
    default:
      break;
  }
}

// Backspace and paste are handled before the repeat check, so holding them repeats; Back and
// steering react to the first press only.
void SdlBackend::HandleKey(const SDL_KeyboardEvent& k, bool down, Engine& engine) {
  SDL_Keycode key = k.keysym.sym;
  if (key == SDLK_BACKSPACE) {
    if (down && textInput_) engine.input().Backspace();
    return;
  }
  // Paste arrives as typed text; the field it goes to decides what it keeps.
  const bool paste =
      (key == SDLK_v && (k.keysym.mod & KMOD_CTRL)) || (key == SDLK_INSERT && (k.keysym.mod & KMOD_SHIFT));
  if (paste) {
    if (down && textInput_ && SDL_HasClipboardText()) {
      char* clip = SDL_GetClipboardText();
      if (clip && *clip) engine.input().Text(clip);
      SDL_free(clip);
    }
    return;
  }
  if (k.repeat) return;
  if (down && (key == SDLK_ESCAPE || key == SDLK_AC_BACK)) {
    engine.input().Back();
    return;
  }
  // While typing, letters are text, not steering.
  bool letters = !textInput_;
  if (key == SDLK_LEFT || (letters && key == SDLK_a)) keyLeft_ = down;
  if (key == SDLK_RIGHT || (letters && key == SDLK_d)) keyRight_ = down;
}

// Keys win over the sensor, which is read only once the key tilt is back at exactly 0 with no net
// key direction. Both keys held cancel out to a target of 0.
void SdlBackend::UpdateTilt(Engine& engine, double dt) {
  double target = (keyRight_ ? 1.0 : 0.0) - (keyLeft_ ? 1.0 : 0.0);
  keyTilt_ = RampKeyTilt(keyTilt_, target, dt);
  double tilt = keyTilt_;
  if (accel_ && keyTilt_ == 0 && target == 0) {
    float a[3] = {0, 0, 0};
    if (SDL_SensorGetData(accel_, a, 3) == 0) {
      // The sensor reads in the phone's portrait frame, upward = +g; the game wants
      // the pull of gravity along the landscape screen's x, in g.
      double along = a[0];
      SDL_DisplayOrientation o = SDL_GetDisplayOrientation(SDL_GetWindowDisplayIndex(window_));
      if (o == SDL_ORIENTATION_LANDSCAPE) along = -a[1];
      if (o == SDL_ORIENTATION_LANDSCAPE_FLIPPED) along = a[1];
      // In landscape a[1] = 4.9 gives along = -4.9 and a tilt of about 0.5; flipped, the same
      // reading gives -0.5. The clamp holds a shake stronger than 1 g within the range.
      tilt = std::clamp(-along / SDL_STANDARD_GRAVITY, -1.0, 1.0);
    }
  }
  engine.input().tilt = tilt;
}

}  // namespace zh
