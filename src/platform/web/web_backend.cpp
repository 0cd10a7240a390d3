/*
 * Joins the page to the engine. The page calls the exported functions, which find the back end
 * through Current(); presses, text and focus changes wait in queued_ until PumpEvents passes them
 * on in order of arrival, while tilt is kept as state and settled there. Init has to succeed
 * before PumpEvents or Draw, which use the objects it makes without checking them. Draw turns a
 * scene into list_, sends off the art requests and submits the list to WebGL.
 */
#include "platform/web/web_backend.h"

#include <emscripten/emscripten.h>

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/web/web_art.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_gl.h"
#include "platform/web/web_text.h"

extern "C" {
void zh_web_canvas_size(int* w, int* h, double* dpr);
void zh_web_notice(const char* text, int error);
int zh_web_open_url(const char* url);
void zh_web_store_sync();
void zh_web_first_frame();
void zh_web_text_box(int on);

// EMSCRIPTEN_KEEPALIVE stops the linker dropping functions that no C++ code calls. With no back
// end alive the call does nothing, and the same goes for the callbacks below.
EMSCRIPTEN_KEEPALIVE void zh_web_art_done(int request, unsigned texture, int w, int h, unsigned rgba) {
  if (zh::WebBackend* b = zh::WebBackend::Current()) b->ArtDone(request, texture, w, h, rgba);
}
EMSCRIPTEN_KEEPALIVE void zh_web_art_opaque(unsigned texture) {
  if (zh::WebBackend* b = zh::WebBackend::Current()) b->ArtOpaque(texture);
}
EMSCRIPTEN_KEEPALIVE void zh_web_back() {
  if (zh::WebBackend* b = zh::WebBackend::Current()) b->QueueBack();
}
EMSCRIPTEN_KEEPALIVE void zh_web_tilt(double tilt) {
  if (zh::WebBackend* b = zh::WebBackend::Current()) b->SetMotionTilt(tilt);
}
EMSCRIPTEN_KEEPALIVE void zh_web_typed(const char* utf8) {
  if (zh::WebBackend* b = zh::WebBackend::Current()) b->QueueText(utf8);
}
EMSCRIPTEN_KEEPALIVE void zh_web_typed_backspace() {
  if (zh::WebBackend* b = zh::WebBackend::Current()) b->QueueBackspace();
}
}

namespace zh {

WebBackend* WebBackend::current_ = nullptr;

WebBackend::WebBackend() { current_ = this; }

WebBackend::~WebBackend() {
  // Users go before what they use: the drawer was built on art_ and text_, and art_ refers to gl_,
  // which as a plain member outlives this body.
  drawer_.reset();
  text_.reset();
  art_.reset();
  // A back end made later may already have taken current_ over; then it must stay.
  if (current_ == this) current_ = nullptr;
}

bool WebBackend::Init(std::string& error) {
  gl_ = std::make_unique<WebGl>();
  if (!gl_->Init()) {
    error = "this browser gives no WebGL";
    return false;
  }
  art_ = std::make_unique<WebArt>(*gl_);
  text_ = std::make_unique<WebText>();
  drawer_ = std::make_unique<SceneDrawer>(*art_, *text_);
  audio_ = std::make_unique<WebAudio>();
  RefreshSize();
  ListenToPage();
  // Starts the clock, so the first FrameSeconds counts from here and not from 0.
  lastNow_ = emscripten_get_now();
  return true;
}

void WebBackend::RefreshSize() { zh_web_canvas_size(&w_, &h_, &dpr_); }

double WebBackend::FrameSeconds() {
  double now = emscripten_get_now();
  double dt = (now - lastNow_) / 1000;
  lastNow_ = now;
  return dt;
}

void WebBackend::PumpEvents(Engine& engine) {
  if (!engine_) {
    engine_ = &engine;
    audio_->PreloadFolder("/data/generated/sounds");
  }
  RefreshSize();
  for (InputEvent& e : queued_) engine.input().Push(std::move(e));
  queued_.clear();
  const double now = emscripten_get_now();
  // The first pump has no earlier time and counts as 0. Later gaps are capped: after a pause of 5
  // s the key tilt still moves on by just 0.1 s.
  const double dt = lastPump_ > 0 ? std::min((now - lastPump_) / 1000, 0.1) : 0;
  lastPump_ = now;
  // Left and right held together cancel out to 0.
  double target = (keyRight_ ? 1.0 : 0.0) - (keyLeft_ ? 1.0 : 0.0);
  keyTilt_ = RampKeyTilt(keyTilt_, target, dt);
  // Keys win over the phone: its tilt counts once a reading has come, no key pulls and the key
  // tilt is back at 0.
  engine.input().tilt = keyTilt_ == 0 && target == 0 && hasMotion_ ? motionTilt_ : keyTilt_;
  // Every save reaches IndexedDB soon after it is made.
  uint64_t saves = engine.store().SaveCount();
  // Comparing counts lets several saves between two pumps share one sync.
  if (saves != savesSynced_ && engine.store().Persistent()) {
    savesSynced_ = saves;
    zh_web_store_sync();
  }
}

void WebBackend::SetFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  queued_.push_back({focused ? InputEvent::Kind::FOCUS_GAINED : InputEvent::Kind::FOCUS_LOST, {}, {}});
  // The release of a held key may not reach a hidden page, so both keys count as up.
  keyLeft_ = keyRight_ = false;
  // The same goes for a held pointer: end the press at its last known place and free owner_ for
  // the next one.
  if (!focused && owner_ >= 0) {
    queued_.push_back({InputEvent::Kind::POINTER_UP, engine_ ? engine_->input().pointer : Vec2{}, {}});
    owner_ = -1;
  }
  // A hidden page runs no frames: save and sync now, while the browser still lets us.
  if (!focused && engine_) {
    engine_->OnBackground();
    // Read after OnBackground, so a save made there is counted and PumpEvents does not sync it
    // again.
    savesSynced_ = engine_->store().SaveCount();
    if (engine_->store().Persistent()) zh_web_store_sync();
  }
  // Otherwise the whole hidden time would come back as one long frame.
  if (focused) lastNow_ = emscripten_get_now();
}

void WebBackend::PointerDown(double x, double y, int owner) {
  if (owner_ >= 0) return;  // the first finger is the pointer until it lifts
  owner_ = owner;
  // Page units become canvas pixels: at a dpr_ of 2, a touch at 100, 50 lands at 200, 100.
  queued_.push_back({InputEvent::Kind::POINTER_DOWN, {x * dpr_, y * dpr_}, {}});
}

void WebBackend::PointerMove(double x, double y, int owner) {
  if (owner_ != owner) return;
  queued_.push_back({InputEvent::Kind::POINTER_MOVE, {x * dpr_, y * dpr_}, {}});
}

void WebBackend::PointerUp(double x, double y, int owner) {
  if (owner_ != owner) return;
  owner_ = -1;
  queued_.push_back({InputEvent::Kind::POINTER_UP, {x * dpr_, y * dpr_}, {}});
}

// Escape is an event on the press alone, while the tilt keys are held state that PumpEvents reads.
// Codes name the place of a key, so KeyA and KeyD stay put on other keyboard layouts.
void WebBackend::Key(const char* code, bool down) {
  const std::string k = code;
  if (down && k == "Escape") queued_.push_back({InputEvent::Kind::BACK, {}, {}});
  if (k == "ArrowLeft" || k == "KeyA") keyLeft_ = down;
  if (k == "ArrowRight" || k == "KeyD") keyRight_ = down;
}

void WebBackend::StartTextInput() { zh_web_text_box(1); }

void WebBackend::StopTextInput() { zh_web_text_box(0); }

void WebBackend::ArtDone(int request, TextureHandle texture, int w, int h, uint32_t rgba) {
  if (art_) art_->Done(request, texture, w, h, rgba);
}

void WebBackend::ArtOpaque(TextureHandle texture) {
  if (art_) art_->Opaque(texture);
}

void WebBackend::Draw(const Scene& scene) {
  double start = emscripten_get_now();
  // Eviction runs before Build, since afterwards it could delete a texture that the new list
  // names. SubmitQueued follows Build, so rasters staged during it leave in the same frame.
  art_->NextFrame();
  text_->NextFrame();
  drawer_->Build(scene, w_, h_, list_);
  art_->SubmitQueued();
  gl_->Submit(list_, w_, h_);
  framesDrawn_++;
  // The page's loading text goes once the scene is drawn whole (what a cover
  // hides may still be on its way).
  if (drawer_->notReady() == 0) zh_web_first_frame();
  lastDrawSeconds_ = (emscripten_get_now() - start) / 1000;
}

bool WebBackend::Screenshot(const std::string&, std::string& error) {
  error = "screenshots are taken by the browser here";
  return false;
}

bool WebBackend::OpenUrl(const std::string& url) { return zh_web_open_url(url.c_str()) != 0; }

AudioOut& WebBackend::Audio() { return *audio_; }

void WebBackend::ShowMessage(const std::string& title, const std::string& text) {
  zh_web_notice((title + ": " + text).c_str(), 1);
}

}  // namespace zh
