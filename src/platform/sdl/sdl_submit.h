// The SDL renderer's side of the shared draw list: texture handles are SDL
// texture addresses, and a list is drawn with SDL's own copy calls.
#pragma once

#include <SDL.h>

#include "platform/draw_list.h"

namespace zh {

inline SDL_Texture* SdlTexture(TextureHandle h) { return reinterpret_cast<SDL_Texture*>(h); }
inline TextureHandle SdlHandle(SDL_Texture* t) { return reinterpret_cast<TextureHandle>(t); }

void SubmitDrawList(SDL_Renderer* renderer, const DrawList& list);

}  // namespace zh
