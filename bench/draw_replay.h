// What both drawing benchmarks share: the bare replay of a recorded frame (the
// same SDL calls with no engine around them) and percentiles of timings.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "platform/sdl/scene_drawer.h"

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
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (const DrawItem& d : list.items) {
    if (!d.texture) {
      SDL_SetRenderDrawColor(r, d.color.r, d.color.g, d.color.b, d.color.a);
      SDL_RenderFillRectF(r, &d.dst);
      continue;
    }
    SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
    SDL_SetTextureAlphaMod(d.texture, d.color.a);
    if (d.angle == 0 && d.flip == SDL_FLIP_NONE)
      SDL_RenderCopyF(r, d.texture, nullptr, &d.dst);
    else
      SDL_RenderCopyExF(r, d.texture, nullptr, &d.dst, d.angle, &d.center, d.flip);
  }
  SDL_RenderPresent(r);
  return Seconds() - t0;
}

}  // namespace zh::bench
