/*
 * Replays a finished draw list on the SDL renderer, back to front in list order, after clearing to
 * the background. It does not present, so callers can draw overlays on top first.
 */
#include "platform/sdl/sdl_submit.h"

namespace zh {

void SubmitDrawList(SDL_Renderer* renderer, const DrawList& list) {
  const Rgba8& bg = list.background;
  SDL_SetRenderDrawColor(renderer, bg.r, bg.g, bg.b, 255);
  SDL_RenderClear(renderer);
  for (const DrawItem& d : list.items) {
    const SDL_FRect dst{d.dst.x, d.dst.y, d.dst.w, d.dst.h};
    // An opaque copy replaces what is under it: no blending to pay for.
    const SDL_BlendMode blend = d.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (!d.texture) {
      SDL_SetRenderDrawBlendMode(renderer, blend);
      SDL_SetRenderDrawColor(renderer, d.color.r, d.color.g, d.color.b, d.color.a);
      SDL_RenderFillRectF(renderer, &dst);
      continue;
    }
    SDL_Texture* tex = SdlTexture(d.texture);
    SDL_SetTextureBlendMode(tex, blend);
    // Tint and alpha stay on a texture between copies, so each item sets its own.
    SDL_SetTextureColorMod(tex, d.color.r, d.color.g, d.color.b);
    SDL_SetTextureAlphaMod(tex, d.color.a);
    if (d.angle == 0 && d.flip == FLIP_NONE) {
      SDL_RenderCopyF(renderer, tex, nullptr, &dst);
    } else {
      // SDL measures the pivot from the top left corner of dst, not of the screen.
      const SDL_FPoint center{d.center.x, d.center.y};
      SDL_RenderCopyExF(renderer, tex, nullptr, &dst, d.angle, &center,
                        static_cast<SDL_RendererFlip>(d.flip));
    }
  }
}

}  // namespace zh
