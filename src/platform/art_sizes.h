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
