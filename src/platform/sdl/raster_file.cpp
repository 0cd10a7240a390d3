/*
 * Codes 32-bit pixels as a stream of words and stores them behind a small header. Write encodes
 * the whole surface in memory and renames a finished temporary into place; Read checks the
 * header's figures before it allocates, then decodes into a new surface. Each block of the stream
 * starts with a head word whose top bit tells a repeated pixel from literal ones, a rule Encode
 * and Decode must share.
 */
#include "platform/sdl/raster_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace zh {

namespace {

constexpr char kMagic[4] = {'Z', 'H', 'R', '1'};
constexpr uint32_t kRepeat = 0x80000000u;  // a run of one pixel; otherwise a count of literal pixels
constexpr uint32_t kOpaque = 1;
constexpr int kLargestSide = 16384;

// Goes to disk as it lies in memory: twenty bytes, numbers in the machine's byte order. A changed
// field would make existing files misread unless kMagic changes with it.
struct Header {
  char magic[4];
  uint32_t w, h, flags, words;
};

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

const uint32_t* Row(const SDL_Surface* s, int y) {
  return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
}

// Runs of three or more equal pixels are stored once; the rest as they are.
std::vector<uint32_t> Encode(const SDL_Surface* s) {
  std::vector<uint32_t> out;
  std::vector<uint32_t> px(static_cast<size_t>(s->w) * s->h);
  // Copying row by row leaves out the pitch padding, so a run can carry on from one row into the
  // next.
  for (int y = 0; y < s->h; ++y) std::memcpy(&px[static_cast<size_t>(y) * s->w], Row(s, y), s->w * 4u);
  // Index of the open literal block's head, SIZE_MAX when none is open; an index stays good when
  // out reallocates. Pixels A A A A B C C give 0x80000004, A, 3, B, C, C: the two Cs join B's
  // block.
  size_t literalAt = SIZE_MAX;
  for (size_t i = 0; i < px.size();) {
    size_t run = 1;
    while (i + run < px.size() && px[i + run] == px[i] && run < 0x7fffffff) ++run;
    if (run >= 3) {
      literalAt = SIZE_MAX;
      out.push_back(kRepeat | static_cast<uint32_t>(run));
      out.push_back(px[i]);
      i += run;
      continue;
    }
    if (literalAt == SIZE_MAX || out[literalAt] >= 0x7fffffff) {
      literalAt = out.size();
      out.push_back(0);
    }
    for (size_t k = 0; k < run; ++k) out.push_back(px[i + k]);
    out[literalAt] += static_cast<uint32_t>(run);
    i += run;
  }
  return out;
}

bool Decode(const std::vector<uint32_t>& in, SDL_Surface* s) {
  const size_t total = static_cast<size_t>(s->w) * s->h;
  // Our own surfaces have no row padding: the pixels are one run.
  auto* out = static_cast<uint32_t*>(s->pixels);
  size_t at = 0;
  for (size_t i = 0; i < in.size();) {
    uint32_t head = in[i++];
    size_t n = head & ~kRepeat;
    // Since at never passes total, the subtraction cannot wrap, and a count too big for the room
    // left is refused before its pixels are written.
    if (n == 0 || n > total - at) return false;
    if (head & kRepeat) {
      if (i >= in.size()) return false;
      std::fill(out + at, out + at + n, in[i++]);
    } else {
      if (n > in.size() - i) return false;
      std::memcpy(out + at, &in[i], n * 4);
      i += n;
    }
    at += n;
  }
  // A stream that stops short is refused, as the rest of the surface would be unfilled.
  return at == total;
}

}  // namespace

bool RasterFile::Opaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const uint32_t* row = Row(s, y);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 0xff) return false;
  }
  return true;
}

bool RasterFile::Write(const std::string& path, const SDL_Surface* s, bool opaque) {
  if (!s || s->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
  std::vector<uint32_t> words = Encode(s);
  Header h{};
  std::memcpy(h.magic, kMagic, 4);
  h.w = static_cast<uint32_t>(s->w);
  h.h = static_cast<uint32_t>(s->h);
  h.flags = opaque ? kOpaque : 0;
  h.words = static_cast<uint32_t>(words.size());
  std::string tmp = path + ".tmp" + std::to_string(reinterpret_cast<uintptr_t>(s) & 0xffff);
  bool ok = false;
  {
    std::unique_ptr<FILE, FileCloser> f(std::fopen(tmp.c_str(), "wb"));
    if (f) {
      ok = std::fwrite(&h, sizeof h, 1, f.get()) == 1 &&
           std::fwrite(words.data(), 4, words.size(), f.get()) == words.size();
      // Flushing brings out errors in buffered data before the rename, and the end of this block
      // closes the file first.
      ok = std::fflush(f.get()) == 0 && ok;
    }
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, path, ec);
  if (!ok || ec) std::filesystem::remove(tmp, ec);
  return ok && !ec;
}

SDL_Surface* RasterFile::Read(const std::string& path, bool& opaque) {
  std::unique_ptr<FILE, FileCloser> f(std::fopen(path.c_str(), "rb"));
  if (!f) return nullptr;
  Header h{};
  if (std::fread(&h, sizeof h, 1, f.get()) != 1 || std::memcmp(h.magic, kMagic, 4) != 0) return nullptr;
  if (h.w == 0 || h.h == 0 || h.w > kLargestSide || h.h > kLargestSide) return nullptr;
  // No coding of w x h pixels takes more than two words a pixel.
  if (h.words == 0 || h.words > 2ull * h.w * h.h) return nullptr;
  std::vector<uint32_t> words(h.words);
  if (std::fread(words.data(), 4, words.size(), f.get()) != words.size()) return nullptr;
  if (std::fgetc(f.get()) != EOF) return nullptr;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(h.w), static_cast<int>(h.h), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  // Decode treats the pixels as one unbroken run, so a padded pitch would put rows in the wrong
  // place.
  if (s->pitch != s->w * 4 || !Decode(words, s)) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  // Set only on success; a null return leaves the caller's value alone.
  opaque = (h.flags & kOpaque) != 0;
  return s;
}

}  // namespace zh
