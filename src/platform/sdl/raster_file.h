// A rasterised picture as the art cache keeps it between runs: ARGB pixels,
// run-length coded (art is mostly flat colour and empty space) and marked
// opaque or not, so that a second start reads it back at memory speed.
#pragma once

#include <SDL.h>

#include <string>

namespace zh {

class RasterFile {
 public:
  // `argb` is SDL_PIXELFORMAT_ARGB8888. Written under a temporary name first,
  // so a crash never leaves half a picture behind.
  static bool Write(const std::string& path, const SDL_Surface* argb, bool opaque);
  // An ARGB8888 surface; null when the file is missing, damaged or of another kind.
  static SDL_Surface* Read(const std::string& path, bool& opaque);
  // Every pixel fully opaque (`argb` is SDL_PIXELFORMAT_ARGB8888).
  static bool Opaque(const SDL_Surface* argb);
};

}  // namespace zh
