// The pictures a scene asked for in its first seconds, in the order it needed
// them, kept beside the art cache: the next start reads them from the disk
// while the renderer is still being created.
#pragma once

#include <string>
#include <vector>

namespace zh {

class ArtManifest {
 public:
  struct Item {
    std::string file;
    int w = 0, h = 0;  // h 0: a width bucket; both 0: the file's own size
    bool exact = false;
  };
  // Where the list of a scene shown at w x h pixels lives in `dir`.
  static std::string PathFor(const std::string& dir, const std::string& scene, int w, int h);
  // An empty list when there is none or it is damaged; lines that make no sense are skipped.
  static std::vector<Item> Read(const std::string& path);
  static bool Write(const std::string& path, const std::vector<Item>& items);

  static constexpr size_t kMostItems = 512;
};

}  // namespace zh
