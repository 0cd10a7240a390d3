// The sizes art is rasterised at, shared by every back end's picture cache.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/draw_list.h"

namespace zh {

// Width buckets sizes fall into, so a growing tween does not rasterise every frame.
int ArtBucketWidth(double pixelWidth);
// A single plain rectangle over the whole canvas (dims, covers): drawn from a tiny texture.
bool IsFlatSvg(const std::string& svgText);
// The SVG with its canvas set to w x h pixels and its picture stretched over it,
// so a rasteriser that keeps the aspect ratio draws exactly w x h. Unchanged
// when the canvas has no size to stretch from.
std::string SvgAtSize(const std::string& svgText, int w, int h);

// The pixels a shown size is drawn 1:1 at.
inline int WholePixels(double px) { return std::max(1, static_cast<int>(std::lround(px))); }

// Which raster of a file serves a request: exactly w x h, a width bucket (h 0),
// or the file's own size (bitmaps; w and h 0).
struct ArtRaster {
  int w = 0, h = 0;
  bool exact = false;
  uint64_t Key(int fileId) const {
    return (static_cast<uint64_t>(static_cast<uint32_t>(fileId)) << 32) | (exact ? 1u << 31 : 0u) |
           (static_cast<uint32_t>(w) << 16) | static_cast<uint32_t>(h);
  }
};
// Sizes larger than maxSide on either axis fall back to a bucket within it.
ArtRaster RasterFor(const ArtRequest& request, bool vector, int maxSide);

// Exact rasters one file has at a time: a crowd of one picture at many still
// sizes shares width buckets past them, or each copy would cost a raster.
constexpr size_t kMostExactSizes = 4;

// RasterFor for a file whose rasters' keys are `sizes`: a new exact size only
// while the file has room for one (a size it has already is always kept).
template <class Key>
ArtRaster RasterForFile(const ArtRequest& request, bool vector, int maxSide, int fileId,
                        const std::vector<Key>& sizes) {
  const ArtRaster r = RasterFor(request, vector, maxSide);
  if (!r.exact) return r;
  const Key key = r.Key(fileId);
  size_t exact = 0;
  for (Key k : sizes) {
    if (k == key) return r;
    exact += (k >> 31) & 1;
  }
  if (exact < kMostExactSizes) return r;
  ArtRequest shared = request;
  shared.exact = false;
  return RasterFor(shared, vector, maxSide);
}

// While a picture's size loads, the nearest size of it that is ready stands in
// (and counts as used). entries maps a size's key to an entry with `pic` and `lastUsed`.
template <class Entries, class Key>
const Picture* NearestReadySize(Entries& entries, const std::vector<Key>& sizes, double pixelWidth,
                                uint64_t frame) {
  const Picture* best = nullptr;
  for (Key k : sizes) {
    auto it = entries.find(k);
    if (it == entries.end() || !it->second.pic.texture) continue;
    const Picture& p = it->second.pic;
    if (!best || std::abs(p.w - pixelWidth) < std::abs(best->w - pixelWidth)) best = &p;
    it->second.lastUsed = frame;
  }
  return best;
}

}  // namespace zh
