// Pictures from SVG (or PNG) art rasterised at the size they are shown at,
// decoded on worker threads, kept on disk between runs and shared as textures.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/art_sizes.h"
#include "platform/draw_list.h"

namespace zh {

class ArtCache : public ArtSource {
 public:
  // The room the cache takes on disk at the most; beyond it the rasters used longest ago go.
  static constexpr uintmax_t kDiskBytes = 256u << 20;

  // diskDir "" keeps nothing on disk. The renderer may come later (SetRenderer):
  // pictures are decoded from the start, and become textures once it is there.
  ArtCache(SDL_Renderer* renderer, std::string diskDir, int workers = 2, uintmax_t diskBytes = kDiskBytes);
  ~ArtCache() override;
  ArtCache(const ArtCache&) = delete;
  ArtCache& operator=(const ArtCache&) = delete;

  void SetRenderer(SDL_Renderer* renderer);
  const Picture* Get(int fileId, const ArtRequest& request, bool& failed) override;
  int FileId(const std::string& file) override;
  TextureHandle MakeTexture(const uint8_t* rgba, int w, int h) override;
  void FreeTexture(TextureHandle texture) override;
  // Hands the pictures asked for since the last call to the workers, which
  // take them in the order of their requests' priority: a frame's requests go
  // together, so the first one asked for is not the first made.
  void SubmitQueued();
  // Main thread: turns decoded pictures into textures for up to this long (< 0: all there are).
  void Upload(double budgetSeconds);
  // Blocks until every picture asked for so far is a texture.
  void FinishAll();
  // Pictures asked for and not yet textures.
  size_t Pending() const { return pending_; }
  // Drops textures not asked for in the last `frames` calls of NextFrame().
  void NextFrame(uint64_t keepFrames = 600);
  void Clear();

  // Starts decoding what `scene` asked for first when it was last shown at
  // w x h pixels, ahead of anything asked for later; returns how many pictures.
  size_t Prefetch(const std::string& scene, int w, int h);
  // From now on, notes the pictures asked for, in the order they were needed,
  // for the next start's Prefetch; StopRecording writes them down. A recording
  // that is not `whole` (the scene left early) keeps what the last list had after its own.
  void StartRecording(const std::string& scene, int w, int h);
  void StopRecording(bool whole = true);
  bool recording() const { return recording_; }

  struct Stats {
    int rasterised = 0, fromDisk = 0, uploaded = 0, failed = 0;
    int solid = 0;  // one-colour pictures, told from a tiny raster
  };
  Stats stats() const;
  static int BucketWidth(double pixelWidth) { return ArtBucketWidth(pixelWidth); }

  static bool IsFlatSvg(const std::string& text) { return zh::IsFlatSvg(text); }

 private:
  using Key = uint64_t;  // ArtRaster::Key
  struct Job {
    Key key = 0;
    std::string file;  // "" sweeps the disk of an older cache's files
    ArtRaster raster;
    int priority = 0;
    uint64_t seq = 0;
  };
  struct Done {
    Key key = 0;
    SDL_Surface* surface = nullptr;
    bool opaque = false, solid = false;
    Rgba8 color{};
    int priority = 0;
    uint64_t seq = 0;
  };
  struct Entry {
    Picture pic;
    bool requested = false, failed = false;
    uint64_t lastUsed = 0;
  };
  struct File {
    std::string path;
    bool vector = false;
    // Found to be one plain colour: every size is the one solid picture.
    bool solid = false;
    Key solidKey = 0;
    std::vector<Key> sizes;
  };
  struct Noted {
    uint64_t frame;
    int priority;
    Key key;
  };
  void Queue(Key key, const ArtRaster& raster, int priority);
  void Note(Key key, int priority);
  void Work();
  Done Decode(const Job& job);
  Done Flat(const std::string& bytes, Key key);
  // The decoded picture of `key`, if a worker has finished it.
  bool TakeDone(Key key, Done& out);
  // Main thread: a decoded picture becomes its entry's texture.
  void Ready(Done& d);
  void Sweep();

  SDL_Renderer* renderer_;
  std::string diskDir_;
  uintmax_t diskBytes_;
  int maxSide_ = 8192;
  std::unordered_map<Key, Entry> entries_;
  std::vector<File> files_;
  std::unordered_map<std::string, int> fileIds_;
  size_t pending_ = 0;
  uint64_t frame_ = 0;

  bool recording_ = false;
  std::string recordScene_;
  int recordW_ = 0, recordH_ = 0;
  std::vector<Noted> noted_;
  std::unordered_set<Key> notedKeys_;
  bool swept_ = false;

  mutable std::mutex mu_;
  std::condition_variable wake_, doneCv_;
  std::vector<Job> jobs_;
  std::vector<Job> staged_;  // main thread only
  std::vector<Done> done_;
  uint64_t seq_ = 0;
  bool stop_ = false;
  Stats stats_;
  std::vector<std::thread> workers_;
};

}  // namespace zh
