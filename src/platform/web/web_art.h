// Art for the web back end: the browser rasterises SVG (or PNG) bytes at the
// size a picture is shown at, asynchronously, into WebGL textures.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/art_sizes.h"
#include "platform/draw_list.h"

namespace zh {

class WebGl;

class WebArt : public ArtSource {
 public:
  explicit WebArt(WebGl& gl) : gl_(gl) {}
  ~WebArt() override;

  int FileId(const std::string& file) override;
  const Picture* Get(int fileId, const ArtRequest& request, bool& failed) override;
  TextureHandle MakeTexture(const uint8_t* rgba, int w, int h) override;
  void FreeTexture(TextureHandle texture) override;

  // Hands the browser the pictures asked for since the last call, the most
  // needed first (the browser starts them in the order it is given them).
  void SubmitQueued();
  // The browser finished a picture asked for (texture 0: it could not be read);
  // for a one-colour picture, `rgba` is its colour.
  void Done(int request, TextureHandle texture, int w, int h, uint32_t rgba);
  // The browser found every pixel of a picture it made opaque.
  void Opaque(TextureHandle texture);
  // Drops pictures not asked for in the last keepFrames frames.
  void NextFrame(uint64_t keepFrames = 600);
  size_t Pending() const { return pending_; }

 private:
  using Key = uint64_t;  // ArtRaster::Key
  struct Entry {
    Picture pic;
    bool requested = false, failed = false;
    uint64_t lastUsed = 0;
  };
  struct File {
    std::string path;
    bool svg = false, flat = false;
    std::vector<Key> sizes;
  };
  struct Asked {
    int request;
    Key key;
    ArtRaster raster;
    int priority;
  };
  WebGl& gl_;
  std::vector<Asked> staged_;
  std::vector<File> files_;
  std::unordered_map<std::string, int> fileIds_;
  std::unordered_map<Key, Entry> entries_;
  std::unordered_map<int, Key> requests_;
  std::unordered_map<TextureHandle, Key> byTexture_;
  int nextRequest_ = 1;
  size_t pending_ = 0;
  uint64_t frame_ = 0;
};

}  // namespace zh
