// Pictures from SVG (or PNG) art rasterised at the size they are shown at,
// decoded on worker threads, kept on disk between runs and shared as textures.
#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/art_sizes.h"
#include "platform/draw_list.h"

namespace zh {

class ArtCache : public ArtSource {
 public:
  // diskDir "" keeps nothing on disk.
  ArtCache(SDL_Renderer* renderer, std::string diskDir, int workers = 2);
  ~ArtCache() override;
  ArtCache(const ArtCache&) = delete;
  ArtCache& operator=(const ArtCache&) = delete;

  const Picture* Get(int fileId, double pixelWidth, bool& failed) override;
  int FileId(const std::string& file) override;
  TextureHandle MakeTexture(const uint8_t* rgba, int w, int h) override;
  void FreeTexture(TextureHandle texture) override;
  // Main thread: turns decoded pictures into textures for up to this long.
  void Upload(double budgetSeconds);
  // Blocks until every picture asked for so far is a texture.
  void FinishAll();
  // Pictures asked for and not yet textures.
  size_t Pending() const { return pending_; }
  // Drops textures not asked for in the last `frames` calls of NextFrame().
  void NextFrame(uint64_t keepFrames = 600);
  void Clear();

  struct Stats {
    int rasterised = 0, fromDisk = 0, uploaded = 0, failed = 0;
  };
  Stats stats() const;
  static int BucketWidth(double pixelWidth) { return ArtBucketWidth(pixelWidth); }
  static bool IsFlatSvg(const std::string& text) { return zh::IsFlatSvg(text); }

 private:
  using Key = uint64_t;  // file id << 32 | width
  struct Job {
    Key key;
    std::string file;
    int width;  // 0 = the file's own size
    bool flat = false;
  };
  struct Done {
    Key key;
    SDL_Surface* surface;
  };
  struct Entry {
    Picture pic;
    bool requested = false, failed = false;
    uint64_t lastUsed = 0;
  };
  void Work();
  SDL_Surface* Decode(const Job& job);
  SDL_Surface* DecodeFile(const Job& job);

  SDL_Renderer* renderer_;
  std::string diskDir_;
  std::unordered_map<Key, Entry> entries_;
  std::vector<std::string> files_;
  std::vector<bool> vector_;
  std::vector<bool> flat_;
  std::unordered_map<std::string, int> fileIds_;
  std::vector<std::vector<Key>> sizesOfFile_;
  size_t pending_ = 0;
  uint64_t frame_ = 0;

  mutable std::mutex mu_;
  std::condition_variable wake_, doneCv_;
  std::deque<Job> jobs_;
  std::deque<Done> done_;
  bool stop_ = false;
  Stats stats_;
  std::vector<std::thread> workers_;
};

}  // namespace zh
