/*
 * Turns picture files into textures at the sizes drawn, with the decoding done on worker threads.
 * Get stages a job for a missing size, SubmitQueued hands the staged jobs to the workers, and
 * their surfaces return through done_ to be made into textures by Ready, called from Upload or
 * Get. mu_ guards jobs_, done_, seq_, stop_ and stats_; entries_, files_, staged_ and the
 * recording state are used without it, so the public methods that touch them belong on one thread.
 * Recording saves the sizes a scene asked for, and Prefetch queues them ahead of other work.
 */
#include "platform/sdl/art_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/art_sizes.h"
#include "platform/log.h"
#include "platform/sdl/art_manifest.h"
#include "platform/sdl/raster_file.h"
#include "platform/sdl/sdl_submit.h"

namespace zh {

namespace fs = std::filesystem;

namespace {

// Hashes file contents to name rasters on disk, so an edited picture gets a new name and its old
// raster is no longer matched.
uint64_t Fnv1a(const std::string& bytes, uint64_t h = 1469598103934665603ull) {
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

bool ReadAll(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool EndsWith(const std::string& s, const char* tail) {
  size_t n = std::char_traits<char>::length(tail);
  return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

// Textures take ARGB8888 as it is: decoded pictures go straight up.
SDL_Surface* ToArgb(SDL_Surface* s) {
  // Takes over s: it is either returned as it is or freed after conversion. Null comes back for
  // null input or a failed conversion.
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return argb;
}

ArtRaster RasterOfKey(uint64_t key) {
  // The low half of a key holds the exact flag in bit 31, the width in bits 16 to 30 and the
  // height below; the file id sits in the upper 32 bits. 0x80400020 reads as exact, 64 by 32.
  return {static_cast<int>((key >> 16) & 0x7fff), static_cast<int>(key & 0xffff), ((key >> 31) & 1) != 0};
}

// The prefetched list goes before anything a frame asks for.
constexpr int kPrefetchPriority = INT_MIN / 2;

}  // namespace

ArtCache::ArtCache(SDL_Renderer* renderer, std::string diskDir, int workers, uintmax_t diskBytes)
    : renderer_(nullptr), diskDir_(std::move(diskDir)), diskBytes_(diskBytes) {
  if (!diskDir_.empty()) {
    std::error_code ec;
    fs::create_directories(diskDir_, ec);
    if (ec) {
      Log::Write("art cache: cannot use " + diskDir_ + ": " + ec.message());
      // An empty diskDir_ switches off disk rasters and picture lists; the cache then works from
      // memory alone.
      diskDir_.clear();
    }
  }
  if (renderer) SetRenderer(renderer);
  // Workers start last because they read diskDir_ without a lock. At least one is made, or
  // FinishAll would wait forever on queued work.
  for (int i = 0; i < std::max(1, workers); ++i) workers_.emplace_back([this] { Work(); });
}

ArtCache::~ArtCache() {
  StopRecording(false);
  {
    // stop_ is set under the lock so that a worker about to sleep cannot miss it. Clear comes
    // after the joins, when no worker can add another surface to done_.
    std::lock_guard lock(mu_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
  Clear();
}

void ArtCache::SetRenderer(SDL_Renderer* renderer) {
  renderer_ = renderer;
  SDL_RendererInfo info{};
  // maxSide_ only ever shrinks, and a reported limit of 0 is ignored.
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
      info.max_texture_height > 0)
    maxSide_ = std::min({maxSide_, info.max_texture_width, info.max_texture_height});
}

int ArtCache::FileId(const std::string& file) {
  auto it = fileIds_.find(file);
  if (it != fileIds_.end()) return it->second;
  // The id is an index into files_ and becomes part of every key for the file, so entries of
  // files_ must not be removed or reordered.
  int id = static_cast<int>(files_.size());
  File f;
  f.path = file;
  f.vector = EndsWith(file, ".svg");
  files_.push_back(std::move(f));
  fileIds_[file] = id;
  return id;
}

// Null with failed unset means the picture is still on its way; null with failed set means there
// is none to wait for.
const Picture* ArtCache::Get(int fileId, const ArtRequest& request, bool& failed) {
  failed = false;
  if (fileId < 0 || fileId >= static_cast<int>(files_.size())) {
    failed = true;
    return nullptr;
  }
  File& f = files_[static_cast<size_t>(fileId)];
  // A single-colour file is served from one small texture at any size. If NextFrame has dropped
  // that texture, the flag is reset and the request takes the normal path.
  if (f.solid) {
    auto it = entries_.find(f.solidKey);
    if (it != entries_.end() && it->second.pic.texture) {
      Note(f.solidKey, request.priority);
      it->second.lastUsed = frame_;
      return &it->second.pic;
    }
    f.solid = false;
  }
  const ArtRaster raster = RasterForFile(request, f.vector, maxSide_, fileId, f.sizes);
  const Key key = raster.Key(fileId);
  Note(key, request.priority);
  Entry& e = entries_[key];
  e.lastUsed = frame_;
  if (e.pic.texture) return &e.pic;
  // A failure is remembered, so Get does not queue this size again each frame.
  if (e.failed) {
    failed = true;
    return nullptr;
  }
  // requested stays set from Queue until Ready, so a size asked for on many frames is decoded
  // once.
  if (!e.requested) Queue(key, raster, request.priority);
  if (const Picture* standIn = NearestReadySize(entries_, f.sizes, request.w, frame_)) return standIn;
  // Made already and wanted on screen now with nothing to stand in: it goes up at once, not in turn.
  Done d;
  if (request.shown && renderer_ && TakeDone(key, d)) {
    // Ready changes the entry that e refers to and adds none to the map, so success or failure can
    // be read from e afterwards.
    Ready(d);
    if (e.pic.texture) return &e.pic;
    failed = e.failed;
  }
  return nullptr;
}

void ArtCache::Queue(Key key, const ArtRaster& raster, int priority) {
  Entry& e = entries_[key];
  e.requested = true;
  // pending_ counts work from here until Ready, including jobs a worker holds that are in neither
  // jobs_ nor done_. The job waits in staged_ and does not start before SubmitQueued.
  pending_++;
  File& f = files_[static_cast<size_t>(key >> 32)];
  f.sizes.push_back(key);
  staged_.push_back({key, f.path, raster, priority, 0});
}

void ArtCache::SubmitQueued() {
  if (staged_.empty()) return;
  {
    std::lock_guard lock(mu_);
    for (Job& j : staged_) {
      // Numbers are given in staging order, so jobs of equal priority run first come, first
      // served.
      j.seq = seq_++;
      jobs_.push_back(std::move(j));
    }
  }
  staged_.clear();
  wake_.notify_all();
}

size_t ArtCache::Prefetch(const std::string& scene, int w, int h) {
  if (diskDir_.empty()) return 0;
  size_t queued = 0;
  int order = 0;
  for (const ArtManifest::Item& item : ArtManifest::Read(ArtManifest::PathFor(diskDir_, scene, w, h))) {
    int fileId = FileId(item.file);
    ArtRaster raster{item.w, item.h, item.exact};
    Key key = raster.Key(fileId);
    Entry& e = entries_[key];
    // Sizes already on their way or uploaded are skipped and use up no place in the order.
    if (e.requested || e.pic.texture) continue;
    // Lower numbers run first, so adding order keeps the list's own sequence: the second item
    // queued gets kPrefetchPriority + 1.
    Queue(key, raster, kPrefetchPriority + order++);
    queued++;
  }
  SubmitQueued();
  return queued;
}

void ArtCache::StartRecording(const std::string& scene, int w, int h) {
  recording_ = true;
  recordScene_ = scene;
  recordW_ = w;
  recordH_ = h;
  noted_.clear();
  notedKeys_.clear();
}

void ArtCache::Note(Key key, int priority) {
  // Only the first sighting of a key is kept, so the list records when a size was first needed,
  // not last.
  if (recording_ && notedKeys_.insert(key).second) noted_.push_back({frame_, priority, key});
}

void ArtCache::StopRecording(bool whole) {
  if (!recording_) return;
  recording_ = false;
  if (diskDir_.empty() || noted_.empty()) return;
  // In the order the frames needed them, and within a frame in the drawer's order.
  std::stable_sort(noted_.begin(), noted_.end(), [](const Noted& a, const Noted& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.priority < b.priority;
  });
  std::vector<ArtManifest::Item> items;
  auto same = [](const ArtManifest::Item& a, const ArtManifest::Item& b) {
    return a.file == b.file && a.w == b.w && a.h == b.h && a.exact == b.exact;
  };
  for (const Noted& n : noted_) {
    // The key is taken apart again because file ids hold for this run only; the list stores path
    // and size.
    ArtRaster r = RasterOfKey(n.key);
    items.push_back({files_[static_cast<size_t>(n.key >> 32)].path, r.w, r.h, r.exact});
  }
  const std::string path = ArtManifest::PathFor(diskDir_, recordScene_, recordW_, recordH_);
  // A scene left within its first seconds saw less than the last full look at it did.
  if (!whole)
    for (const ArtManifest::Item& old : ArtManifest::Read(path))
      if (std::none_of(items.begin(), items.end(), [&](const ArtManifest::Item& i) { return same(i, old); }))
        items.push_back(old);
  // With whole set the new list replaces the old one; otherwise old items not seen this time were
  // appended behind the new ones.
  if (!ArtManifest::Write(path, items))
    Log::Once("art-manifest:" + recordScene_,
              "art cache: cannot keep the list of " + recordScene_ + "'s pictures");
  noted_.clear();
  notedKeys_.clear();
  if (!swept_) {
    // The scene's first seconds are over: time to clear away what an older cache left.
    swept_ = true;
    std::lock_guard lock(mu_);
    // An empty file name marks the sweep job. INT_MAX puts it behind the pictures waiting with a
    // lower number, and a worker does the disk work.
    jobs_.push_back({0, "", {}, INT_MAX, seq_++});
  }
  wake_.notify_one();
}

void ArtCache::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mu_);
      wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      // Stopping wins over jobs still in the list.
      if (stop_) return;
      auto first = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.seq < b.seq;
      });
      job = std::move(*first);
      jobs_.erase(first);
    }
    if (job.file.empty()) {
      Sweep();
      continue;
    }
    // Decoding runs without the lock, so the drawing thread can queue and collect meanwhile.
    // Priority and seq travel with the result so that Upload keeps the same order.
    Done d = Decode(job);
    d.priority = job.priority;
    d.seq = job.seq;
    {
      std::lock_guard lock(mu_);
      done_.push_back(d);
    }
    doneCv_.notify_all();
  }
}

ArtCache::Done ArtCache::Flat(const std::string& bytes, Key key) {
  // A small raster tells the colour; its centre is clear of any half-covered edge.
  Done d{key};
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // Width 8 with height 0 lets the height follow from the picture's proportions.
  SDL_Surface* s = ToArgb(IMG_LoadSizedSVG_RW(rw, 8, 0));
  SDL_RWclose(rw);
  if (!s) return d;
  // pitch is in bytes, so the middle row is found on a byte pointer before the cast to pixels.
  uint32_t centre = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                      (s->h / 2) * s->pitch)[s->w / 2];
  SDL_FreeSurface(s);
  d.surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!d.surface) return d;
  SDL_FillRect(d.surface, nullptr, centre);
  d.solid = true;
  // The pixel is packed as alpha, red, green, blue from the top: 0x80FF4000 gives red 255, green
  // 64, blue 0, alpha 128, and so is not opaque.
  d.color = {static_cast<uint8_t>(centre >> 16), static_cast<uint8_t>(centre >> 8),
             static_cast<uint8_t>(centre), static_cast<uint8_t>(centre >> 24)};
  d.opaque = d.color.a == 255;
  std::lock_guard lock(mu_);
  stats_.solid++;
  return d;
}

// Runs on a worker. A result without a surface is the failure signal that Ready turns into a
// failed entry.
ArtCache::Done ArtCache::Decode(const Job& job) {
  Done d{job.key};
  std::string bytes;
  if (!ReadAll(job.file, bytes)) return d;
  const bool vector = EndsWith(job.file, ".svg");
  // A plain rectangle is a few hundred bytes; the check is skipped for real art.
  if (vector && bytes.size() < 4096 && IsFlatSvg(bytes)) return Flat(bytes, job.key);
  const ArtRaster& r = job.raster;
  std::string cached;
  if (!diskDir_.empty() && vector) {
    char name[80];
    // An exact raster is named by both sides, as in "_64x32.zra"; otherwise by width alone, as in
    // "_w64.zra", since the height follows from the picture. The two kinds must not share a name.
    if (r.exact)
      std::snprintf(name, sizeof name, "%016llx_%dx%d.zra", static_cast<unsigned long long>(Fnv1a(bytes)),
                    r.w, r.h);
    else
      std::snprintf(name, sizeof name, "%016llx_w%d.zra", static_cast<unsigned long long>(Fnv1a(bytes)), r.w);
    cached = (fs::path(diskDir_) / name).string();
    if ((d.surface = RasterFile::Read(cached, d.opaque))) {
      // Its time marks it as in use when the cache is trimmed.
      std::error_code ec;
      fs::last_write_time(cached, fs::file_time_type::clock::now(), ec);
      std::lock_guard lock(mu_);
      stats_.fromDisk++;
      return d;
    }
  }
  SDL_Surface* s = nullptr;
  if (vector) {
    std::string text = r.exact ? SvgAtSize(bytes, r.w, r.h) : bytes;
    // The stream reads text in place without copying, so text must live until the stream is
    // closed.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    s = IMG_LoadSizedSVG_RW(rw, r.w, r.exact ? r.h : 0);
    SDL_RWclose(rw);
  } else {
    // The last argument makes this loader close the stream itself, unlike the SVG branch above.
    s = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  }
  d.surface = ToArgb(s);
  if (!d.surface) return d;
  // Opacity is worked out once here and stored with the raster, so a later disk hit gets it from
  // Read.
  d.opaque = RasterFile::Opaque(d.surface);
  {
    std::lock_guard lock(mu_);
    stats_.rasterised++;
  }
  // cached is empty for pictures other than SVG and when there is no disk directory; those are
  // decoded from the source each time.
  if (!cached.empty()) RasterFile::Write(cached, d.surface, d.opaque);
  return d;
}

void ArtCache::Sweep() {
  // Every screen size a window was ever left at has rasters of its own: the
  // ones used longest ago go once the cache outgrows its room.
  struct Kept {
    fs::path path;
    fs::file_time_type used;
    uintmax_t bytes;
  };
  std::vector<Kept> kept;
  uintmax_t total = 0;
  std::error_code ec;
  for (auto it = fs::directory_iterator(diskDir_, ec); !ec && it != fs::directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    std::error_code fileEc;
    if (p.extension() == ".png") {
      fs::remove(p, fileEc);  // an older cache's kind
    } else if (p.extension() == ".zra") {
      Kept k{p, fs::last_write_time(p, fileEc), fs::file_size(p, fileEc)};
      if (fileEc) continue;
      total += k.bytes;
      kept.push_back(std::move(k));
    }
  }
  if (total <= diskBytes_) return;
  std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
  for (const Kept& k : kept) {
    // Trimming goes down to three quarters, not just under the limit, which leaves room to grow.
    // With a limit of 400 MB and 410 MB in use, the oldest go until 300 MB or less remain.
    if (total <= diskBytes_ * 3 / 4) break;
    std::error_code fileEc;
    // A file that could not be removed still counts, so newer ones go in its place.
    if (fs::remove(k.path, fileEc)) total -= k.bytes;
  }
}

// Pulls one finished result out of turn for Get. The caller then owns the surface and must pass it
// to Ready.
bool ArtCache::TakeDone(Key key, Done& out) {
  std::lock_guard lock(mu_);
  auto it = std::find_if(done_.begin(), done_.end(), [&](const Done& d) { return d.key == key; });
  if (it == done_.end()) return false;
  out = *it;
  done_.erase(it);
  return true;
}

void ArtCache::Upload(double budgetSeconds) {
  if (!renderer_) return;
  uint64_t start = SDL_GetPerformanceCounter();
  double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  for (;;) {
    Done d;
    {
      std::lock_guard lock(mu_);
      if (done_.empty()) return;
      // What the frames need most goes up first.
      auto first = std::min_element(done_.begin(), done_.end(), [](const Done& a, const Done& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.seq < b.seq;
      });
      d = *first;
      done_.erase(first);
    }
    // Called with the lock released, because Ready takes mu_ itself.
    Ready(d);
    // The time is checked after each upload, so a budget of 0 still puts one picture up per call.
    // A negative budget empties done_.
    if (budgetSeconds >= 0 && (SDL_GetPerformanceCounter() - start) / freq > budgetSeconds) return;
  }
}

void ArtCache::Ready(Done& d) {
  auto it = entries_.find(d.key);
  // Clear may have dropped the entry while a worker was decoding. If the same key was queued again
  // since, the first result serves it and the second is freed here.
  if (it == entries_.end() || !it->second.requested) {
    SDL_FreeSurface(d.surface);
    return;
  }
  Entry& e = it->second;
  e.requested = false;
  if (pending_ > 0) pending_--;
  const std::string& file = files_[static_cast<size_t>(d.key >> 32)].path;
  if (!d.surface) {
    e.failed = true;
    std::lock_guard lock(mu_);
    stats_.failed++;
    Log::Once("art-bad:" + file, "art: cannot read " + file + " as a picture");
    return;
  }
  // The texture gets its own copy of the pixels, so the surface is freed right after, whether or
  // not this worked.
  e.pic.texture = SdlHandle(SDL_CreateTextureFromSurface(renderer_, d.surface));
  e.pic.w = d.surface->w;
  e.pic.h = d.surface->h;
  e.pic.opaque = d.opaque;
  e.pic.solid = d.solid;
  e.pic.color = d.color;
  SDL_FreeSurface(d.surface);
  if (!e.pic.texture) {
    e.failed = true;
    Log::Once("art-tex:" + file, "art: no texture for " + file + ": " + SDL_GetError());
    return;
  }
  SDL_SetTextureBlendMode(SdlTexture(e.pic.texture), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(SdlTexture(e.pic.texture), SDL_ScaleModeLinear);
  if (d.solid) {
    File& f = files_[static_cast<size_t>(d.key >> 32)];
    // From now on Get answers requests for this file from this one key, whatever size they ask
    // for.
    f.solid = true;
    f.solidKey = d.key;
  }
  std::lock_guard lock(mu_);
  stats_.uploaded++;
}

void ArtCache::FinishAll() {
  if (!renderer_) return;
  // Staged jobs count in pending_ but no worker sees them yet; without this call the loop below
  // would not end.
  SubmitQueued();
  while (pending_ > 0) {
    {
      std::unique_lock lock(mu_);
      doneCv_.wait_for(lock, std::chrono::milliseconds(50), [&] { return !done_.empty(); });
    }
    Upload(-1);
  }
}

void ArtCache::NextFrame(uint64_t keepFrames) {
  frame_++;
  // Old textures are looked for on every 60th frame only. At frame 600 with keepFrames 300, one
  // last used at 299 goes and one used at 300 stays. Entries without a texture stay too, which
  // keeps waiting requests and failures known.
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (e.pic.texture && frame_ - e.lastUsed > keepFrames) {
      SDL_DestroyTexture(SdlTexture(e.pic.texture));
      // The key leaves the file's size list together with its entry, so the list names no entry
      // that is gone.
      std::erase(files_[static_cast<size_t>(it->first >> 32)].sizes, it->first);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

void ArtCache::Clear() {
  for (auto& [k, e] : entries_)
    if (e.pic.texture) SDL_DestroyTexture(SdlTexture(e.pic.texture));
  entries_.clear();
  for (auto& f : files_) {
    f.sizes.clear();
    f.solid = false;
  }
  // A worker may still be busy with a job; Ready discards its result because the entry is gone.
  pending_ = 0;
  staged_.clear();
  std::lock_guard lock(mu_);
  // The sweep job has no file name and is kept, since swept_ would stop it from being queued
  // again.
  std::erase_if(jobs_, [](const Job& j) { return !j.file.empty(); });
  for (auto& d : done_) SDL_FreeSurface(d.surface);
  done_.clear();
}

ArtCache::Stats ArtCache::stats() const {
  std::lock_guard lock(mu_);
  return stats_;
}

// The surface wraps the caller's bytes, rows of w * 4 with no padding, and they are needed only
// during this call. The texture is not in entries_, so Clear and NextFrame leave it alone and the
// caller gives it back through FreeTexture.
TextureHandle ArtCache::MakeTexture(const uint8_t* rgba, int w, int h) {
  if (!renderer_) return 0;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return 0;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  SDL_FreeSurface(s);
  if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return SdlHandle(t);
}

void ArtCache::FreeTexture(TextureHandle texture) {
  if (texture) SDL_DestroyTexture(SdlTexture(texture));
}

}  // namespace zh
