// The web back end: a WebGL canvas, touch, mouse, keys and tilt from the page,
// WebAudio sound, the store synced to IndexedDB, and notices on the page.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/draw_list.h"
#include "platform/input.h"
#include "platform/scene_drawer.h"

namespace zh {

class WebGl;
class WebArt;
class WebText;
class WebAudio;

class WebBackend : public Backend {
 public:
  WebBackend();
  ~WebBackend() override;
  // False (with the reason) when the browser gives no WebGL.
  bool Init(std::string& error);
  // The one back end of the page, for the browser's callbacks.
  static WebBackend* Current() { return current_; }

  bool Headless() const override { return false; }
  void PumpEvents(Engine& engine) override;
  double FrameSeconds() override;
  int ScreenWidth() const override { return w_; }
  int ScreenHeight() const override { return h_; }
  double PixelsPerDp() const override { return dpr_; }
  void Draw(const Scene& scene) override;
  bool Screenshot(const std::string& path, std::string& error) override;
  bool OpenUrl(const std::string& url) override;
  AudioOut& Audio() override;
  void ShowMessage(const std::string& title, const std::string& text) override;
  // A hidden text box of the page takes the keys (and brings up a phone's keyboard) while a text
  // field of the game has the focus.
  void StartTextInput() override;
  void StopTextInput() override;

  // From the page: the browser's back button, the phone's tilt, a finished picture.
  void QueueBack() { queued_.push_back({InputEvent::Kind::BACK, {}, {}}); }
  void QueueText(const char* utf8) { queued_.push_back({InputEvent::Kind::TEXT, {}, utf8}); }
  void QueueBackspace() { queued_.push_back({InputEvent::Kind::BACKSPACE, {}, {}}); }
  void SetMotionTilt(double t) { motionTilt_ = t, hasMotion_ = true; }
  void ArtDone(int request, TextureHandle texture, int w, int h, uint32_t rgba);
  void ArtOpaque(TextureHandle texture);
  void SetFocus(bool focused);
  void PointerDown(double x, double y, int owner);
  void PointerMove(double x, double y, int owner);
  void PointerUp(double x, double y, int owner);
  void Key(const char* code, bool down);

  uint64_t framesDrawn() const { return framesDrawn_; }
  double lastDrawSeconds() const { return lastDrawSeconds_; }
  const DrawList& lastDrawList() const { return list_; }

 private:
  void RefreshSize();
  // Touch, mouse, keys and visibility of the page, through html5.h.
  void ListenToPage();
  static WebBackend* current_;

  std::unique_ptr<WebGl> gl_;
  std::unique_ptr<WebArt> art_;
  std::unique_ptr<WebText> text_;
  std::unique_ptr<SceneDrawer> drawer_;
  std::unique_ptr<WebAudio> audio_;
  DrawList list_;
  Engine* engine_ = nullptr;
  std::vector<InputEvent> queued_;
  int w_ = 1, h_ = 1;
  double dpr_ = 1;
  double lastNow_ = 0;
  double lastPump_ = 0;
  double lastDrawSeconds_ = 0;
  uint64_t framesDrawn_ = 0;
  uint64_t savesSynced_ = 0;
  // The primary pointer: -1 none, 0 the mouse, else a finger's identifier + 1.
  int owner_ = -1;
  bool keyLeft_ = false, keyRight_ = false;
  double keyTilt_ = 0, motionTilt_ = 0;
  bool hasMotion_ = false;
  bool focused_ = true;
};

}  // namespace zh
