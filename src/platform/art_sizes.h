// The sizes art is rasterised at, shared by every back end's picture cache.
#pragma once

#include <string>

namespace zh {

// Width buckets sizes fall into, so a growing tween does not rasterise every frame.
int ArtBucketWidth(double pixelWidth);
// A single plain rectangle over the whole canvas (dims, covers): drawn from a tiny texture.
bool IsFlatSvg(const std::string& svgText);

}  // namespace zh
