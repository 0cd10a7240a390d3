/*
 * Draws text through the page's zh_web_text function and keeps each result as a picture keyed by
 * text, line height, weight, wrap and alignment. Get stamps an entry with the current frame on
 * every hit; NextFrame advances that frame and frees entries left unused too long. A returned
 * pointer aims into the map, so it holds only until its entry is swept.
 */
#include "platform/web/web_text.h"

#include <algorithm>
#include <cmath>

extern "C" {
unsigned zh_web_text(const char* text, int linePx, int pt, int bold, int wrapPx, int align, int* w, int* h);
void zh_web_texture_free(unsigned texture);
}

namespace zh {

namespace {

// DejaVu Sans: a line is 1.164 times the point size, as SDL_ttf measures it.
constexpr double kLineSkipPerPoint = 1.164;

}  // namespace

WebText::~WebText() {
  for (auto& [k, e] : entries_)
    if (e.pic.texture) zh_web_texture_free(static_cast<unsigned>(e.pic.texture));
}

const Picture* WebText::Get(const std::string& text, int linePx, bool bold, int wrapPx, int align) {
  if (text.empty() || linePx < 2) return nullptr;
  linePx = std::min(linePx, 600);
  auto key = std::make_tuple(text, linePx, bold, wrapPx, align);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.pic.texture ? &it->second.pic : nullptr;
  }
  // The entry is made before drawing, so a failed draw is remembered too and not retried while
  // callers keep asking.
  Entry& e = entries_[key];
  e.lastUsed = frame_;
  // For example, 20 pixels gives 20 / 1.164 = 17.18, so 17 points.
  int pt = std::max(1, static_cast<int>(std::lround(linePx / kLineSkipPerPoint)));
  int w = 0, h = 0;
  unsigned tex = zh_web_text(text.c_str(), linePx, pt, bold ? 1 : 0, std::max(0, wrapPx), align, &w, &h);
  e.pic = {tex, w, h};
  return tex ? &e.pic : nullptr;
}

void WebText::NextFrame(uint64_t keepFrames) {
  frame_++;
  if (frame_ % 30 != 0) return;
  // A counter that changes every frame must not pile up textures.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > keepFrames) {
      if (it->second.pic.texture) zh_web_texture_free(static_cast<unsigned>(it->second.pic.texture));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zh
