// Text rendered with SDL2_ttf in a font with Cyrillic, kept as textures per
// text, size, weight, wrap and alignment (colour is applied when drawn).
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/draw_list.h"

namespace zh {

class Resources;

class TextCache : public TextSource {
 public:
  explicit TextCache(SDL_Renderer* renderer);
  ~TextCache() override;
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Looks for fonts/DejaVuSans*.ttf under the asset roots, then the system's.
  void FindFonts(const Resources& resources);
  bool HasFont() const { return !regular_.empty(); }
  const Picture* Get(const std::string& text, int linePx, bool bold, int wrapPx, int align) override;
  void NextFrame(uint64_t keepFrames = 120);

 private:
  TTF_Font* Font(bool bold, int pt);
  double LineSkipPerPoint(bool bold);

  struct Entry {
    Picture pic;
    uint64_t lastUsed = 0;
  };
  SDL_Renderer* renderer_;
  std::string regular_, bold_;
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
  std::map<bool, double> skipPerPoint_;
  std::map<std::tuple<std::string, int, bool, int, int>, Entry> entries_;
  uint64_t frame_ = 0;
  bool ttfUp_ = false;
};

}  // namespace zh
