/*
 * Turns label text into textures through SDL_ttf and keeps them for reuse. FindFonts supplies the
 * font paths Get relies on; on a miss Get derives a point size from the wanted line height, opens
 * the font through Font and renders. Each use stamps the entry with the current frame, and
 * NextFrame advances that count and drops entries left unused too long.
 */
#include "platform/sdl/text_cache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/sdl/sdl_submit.h"

namespace zh {

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
  ttfUp_ = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!ttfUp_) Log::Write(std::string("text: SDL_ttf did not start: ") + TTF_GetError());
}

// Needs the renderer and SDL_ttf still alive, which is why SdlBackend resets this cache before it
// destroys the renderer and calls TTF_Quit.
TextCache::~TextCache() {
  for (auto& [k, e] : entries_)
    if (e.pic.texture) SDL_DestroyTexture(SdlTexture(e.pic.texture));
  for (auto& [k, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

void TextCache::FindFonts(const Resources& resources) {
  auto pick = [&](const char* name) {
    std::string f = resources.Find(std::string("fonts/") + name);
    if (!f.empty()) return f;
    std::string sys = std::string("/usr/share/fonts/truetype/dejavu/") + name;
    std::error_code ec;
    // With an error code the check yields false on failure instead of throwing.
    return std::filesystem::exists(sys, ec) ? sys : std::string();
  };
  regular_ = pick("DejaVuSans.ttf");
  bold_ = pick("DejaVuSans-Bold.ttf");
  if (bold_.empty()) bold_ = regular_;
  if (regular_.empty()) Log::Once("font", "text: no DejaVuSans.ttf found; labels are not drawn");
}

TTF_Font* TextCache::Font(bool bold, int pt) {
  auto key = std::make_pair(bold, pt);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = ttfUp_ ? TTF_OpenFont((bold ? bold_ : regular_).c_str(), pt) : nullptr;
  if (!f) Log::Once("font-open", std::string("text: cannot open the font: ") + TTF_GetError());
  // A failed open is stored as null too, so the same size is not tried again.
  fonts_[key] = f;
  return f;
}

double TextCache::LineSkipPerPoint(bool bold) {
  auto it = skipPerPoint_.find(bold);
  if (it != skipPerPoint_.end()) return it->second;
  double r = 1.17;  // DejaVu's own ratio, should the font not open
  // Measured at 100 points to keep rounding small: a line skip of 117 gives 1.17.
  if (TTF_Font* f = Font(bold, 100)) r = TTF_FontLineSkip(f) / 100.0;
  skipPerPoint_[bold] = r;
  return r;
}

const Picture* TextCache::Get(const std::string& text, int linePx, bool bold, int wrapPx, int align) {
  if (text.empty() || !HasFont() || linePx < 2) return nullptr;
  linePx = std::min(linePx, 600);
  auto key = std::make_tuple(text, linePx, bold, wrapPx, align);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.pic.texture ? &it->second.pic : nullptr;
  }
  // The entry exists before rendering starts, so a failure leaves one without a texture, and later
  // calls get null at once while it is kept.
  Entry& e = entries_[key];
  e.lastUsed = frame_;
  // Converts line height to font size: 28 pixels / 1.17 is 23.9, so 24 points.
  int pt = std::max(1, static_cast<int>(std::lround(linePx / LineSkipPerPoint(bold))));
  TTF_Font* font = Font(bold, pt);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                             : TTF_WRAPPED_ALIGN_CENTER);
  // White ink: the label's colour is the texture's colour modulation.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                  static_cast<Uint32>(std::max(0, wrapPx)));
  if (!s) {
    Log::Once("text-render:" + text, "text: cannot draw \"" + text + "\": " + TTF_GetError());
    return nullptr;
  }
  e.pic.texture = SdlHandle(SDL_CreateTextureFromSurface(renderer_, s));
  e.pic.w = s->w;
  e.pic.h = s->h;
  SDL_FreeSurface(s);
  if (e.pic.texture) {
    SDL_SetTextureBlendMode(SdlTexture(e.pic.texture), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(SdlTexture(e.pic.texture), SDL_ScaleModeLinear);
  }
  return e.pic.texture ? &e.pic : nullptr;
}

// Sweeps on every 30th frame only. With keepFrames at 100, a label last used in frame 10 survives
// the sweep at 90 and goes at 120. Draw calls this before building its list, so textures in the
// new list last until the next Draw.
void TextCache::NextFrame(uint64_t keepFrames) {
  frame_++;
  if (frame_ % 30 != 0) return;
  // A counter that changes every frame must not pile up textures.
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > keepFrames) {
      if (it->second.pic.texture) SDL_DestroyTexture(SdlTexture(it->second.pic.texture));
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zh
