// What both drawing benchmarks share: the bare replay of a recorded frame (the
// same SDL calls with no engine around them) and percentiles of timings.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/scene_drawer.h"
#include "platform/sdl/sdl_submit.h"

namespace zh::bench {

inline double Percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5));
  return v[i];
}

inline const char* Verdict(bool ok) { return ok ? "ok" : "MISSED"; }

inline double Seconds() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / SDL_GetPerformanceFrequency();
}

// Deliberately written out again rather than calling the drawer: this is the
// yardstick the drawer is measured against.
inline double BareReplay(SDL_Renderer* r, const DrawList& list) {
  double t0 = Seconds();
  SDL_SetRenderDrawColor(r, list.background.r, list.background.g, list.background.b, 255);
  SDL_RenderClear(r);
  for (const DrawItem& d : list.items) {
    const SDL_FRect dst{d.dst.x, d.dst.y, d.dst.w, d.dst.h};
    const SDL_BlendMode blend = d.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (!d.texture) {
      SDL_SetRenderDrawBlendMode(r, blend);
      SDL_SetRenderDrawColor(r, d.color.r, d.color.g, d.color.b, d.color.a);
      SDL_RenderFillRectF(r, &dst);
      continue;
    }
    SDL_Texture* tex = SdlTexture(d.texture);
    SDL_SetTextureBlendMode(tex, blend);
    SDL_SetTextureColorMod(tex, d.color.r, d.color.g, d.color.b);
    SDL_SetTextureAlphaMod(tex, d.color.a);
    if (d.angle == 0 && d.flip == FLIP_NONE) {
      SDL_RenderCopyF(r, tex, nullptr, &dst);
    } else {
      const SDL_FPoint center{d.center.x, d.center.y};
      SDL_RenderCopyExF(r, tex, nullptr, &dst, d.angle, &center, static_cast<SDL_RendererFlip>(d.flip));
    }
  }
  SDL_RenderPresent(r);
  return Seconds() - t0;
}

}  // namespace zh::bench
