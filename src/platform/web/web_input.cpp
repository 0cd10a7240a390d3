// WebBackend: the page's touch, mouse, key and visibility events.
#include <emscripten/html5.h>

#include "platform/web/web_backend.h"

extern "C" void zh_web_page_events();

namespace zh {

namespace {

// The data pointer is the back end that ListenToPage registered.
WebBackend& Self(void* data) { return *static_cast<WebBackend*>(data); }

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that did not change; without this check, lifting one finger
    // could end the press of another.
    if (!t.isChanged) continue;
    // Without the + 1, a finger with identifier 0 would pass for the mouse.
    const int owner = static_cast<int>(t.identifier) + 1;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) Self(data).PointerDown(t.targetX, t.targetY, owner);
    if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) Self(data).PointerMove(t.targetX, t.targetY, owner);
    // A cancelled touch gets no end event, so it has to release the pointer as well.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
      Self(data).PointerUp(t.targetX, t.targetY, owner);
  }
  // Handled: the browser makes no mouse events of its own from these touches.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  // Presses and releases count for the main button alone; a move reports no button change, so it
  // skips the test.
  if (type != EMSCRIPTEN_EVENT_MOUSEMOVE && e->button != 0) return EM_FALSE;
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) Self(data).PointerDown(e->targetX, e->targetY, 0);
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) Self(data).PointerMove(e->targetX, e->targetY, 0);
  if (type == EMSCRIPTEN_EVENT_MOUSEUP) Self(data).PointerUp(e->targetX, e->targetY, 0);
  return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* data) {
  // Repeats of a held Escape would queue BACK again and again.
  if (e->repeat) return EM_TRUE;
  Self(data).Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
  // False leaves the browser's own handling of the key in place.
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* data) {
  Self(data).SetFocus(!e->hidden);
  return EM_FALSE;
}

}  // namespace

// The callbacks receive this as a raw pointer, so the back end must stay alive as long as they are
// registered.
void WebBackend::ListenToPage() {
  const char* canvas = "#canvas";
  emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
  emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
  emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
  // A release outside the canvas still ends the press.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
  // The canvas would get key events only while it has the focus, so keys are heard on the window.
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
  emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
  zh_web_page_events();
}

}  // namespace zh
