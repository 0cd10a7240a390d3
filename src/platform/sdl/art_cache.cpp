#include "platform/sdl/art_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "platform/art_sizes.h"
#include "platform/log.h"
#include "platform/sdl/sdl_submit.h"

namespace zh {

namespace fs = std::filesystem;

namespace {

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

}  // namespace

ArtCache::ArtCache(SDL_Renderer* renderer, std::string diskDir, int workers)
    : renderer_(renderer), diskDir_(std::move(diskDir)) {
  if (!diskDir_.empty()) {
    std::error_code ec;
    fs::create_directories(diskDir_, ec);
    if (ec) {
      Log::Write("art cache: cannot use " + diskDir_ + ": " + ec.message());
      diskDir_.clear();
    }
  }
  for (int i = 0; i < std::max(1, workers); ++i) workers_.emplace_back([this] { Work(); });
}

ArtCache::~ArtCache() {
  {
    std::lock_guard lock(mu_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  for (auto& t : workers_) t.join();
  Clear();
}

int ArtCache::FileId(const std::string& file) {
  auto it = fileIds_.find(file);
  if (it != fileIds_.end()) return it->second;
  int id = static_cast<int>(files_.size());
  files_.push_back(file);
  vector_.push_back(file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0);
  std::string text;
  flat_.push_back(vector_.back() && ReadAll(file, text) && IsFlatSvg(text));
  sizesOfFile_.emplace_back();
  fileIds_[file] = id;
  return id;
}

const Picture* ArtCache::Get(int fileId, double pixelWidth, bool& failed) {
  failed = false;
  if (fileId < 0 || fileId >= static_cast<int>(files_.size())) {
    failed = true;
    return nullptr;
  }
  int width = vector_[fileId] ? BucketWidth(flat_[fileId] ? 8 : pixelWidth) : 0;
  Key key = (static_cast<Key>(fileId) << 32) | static_cast<uint32_t>(width);
  Entry& e = entries_[key];
  e.lastUsed = frame_;
  if (e.pic.texture) return &e.pic;
  if (e.failed) {
    failed = true;
    return nullptr;
  }
  if (!e.requested) {
    e.requested = true;
    pending_++;
    sizesOfFile_[fileId].push_back(key);
    {
      std::lock_guard lock(mu_);
      jobs_.push_back({key, files_[fileId], width, static_cast<bool>(flat_[fileId])});
    }
    wake_.notify_one();
  }
  return NearestReadySize(entries_, sizesOfFile_[fileId], pixelWidth, frame_);
}

void ArtCache::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mu_);
      wake_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
      if (stop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    SDL_Surface* s = Decode(job);
    {
      std::lock_guard lock(mu_);
      done_.push_back({job.key, s});
    }
    doneCv_.notify_all();
  }
}

namespace {

// A few pixels of the picture's one colour. Rasterised small, a canvas whose height is not a whole
// number of pixels gets a half-covered last row, and stretching spreads it into a fade.
SDL_Surface* SolidLike(SDL_Surface* s) {
  if (!s) return nullptr;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  if (!argb) return nullptr;
  Uint32 centre = 0;
  if (SDL_LockSurface(argb) == 0) {
    const auto* row = static_cast<const Uint8*>(argb->pixels) + (argb->h / 2) * argb->pitch;
    centre = reinterpret_cast<const Uint32*>(row)[argb->w / 2];
    SDL_UnlockSurface(argb);
  }
  SDL_Surface* solid = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
  if (solid) SDL_FillRect(solid, nullptr, centre);
  SDL_FreeSurface(argb);
  return solid;
}

}  // namespace

SDL_Surface* ArtCache::Decode(const Job& job) {
  SDL_Surface* s = DecodeFile(job);
  return job.flat ? SolidLike(s) : s;
}

SDL_Surface* ArtCache::DecodeFile(const Job& job) {
  std::string bytes;
  if (!ReadAll(job.file, bytes)) return nullptr;
  std::string cached;
  if (!diskDir_.empty() && job.width > 0) {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx_%d.png", static_cast<unsigned long long>(Fnv1a(bytes)),
                  job.width);
    cached = (fs::path(diskDir_) / name).string();
    std::error_code ec;
    if (fs::exists(cached, ec)) {
      if (SDL_Surface* s = IMG_Load(cached.c_str())) {
        std::lock_guard lock(mu_);
        stats_.fromDisk++;
        return s;
      }
    }
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* s = nullptr;
  if (job.width > 0) {
    s = IMG_LoadSizedSVG_RW(rw, job.width, 0);
    SDL_RWclose(rw);
  } else {
    s = IMG_Load_RW(rw, 1);
  }
  if (!s) return nullptr;
  {
    std::lock_guard lock(mu_);
    stats_.rasterised++;
  }
  if (!cached.empty()) {
    // Written under a temporary name so a crash never leaves half a picture.
    std::string tmp = cached + ".tmp" + std::to_string(reinterpret_cast<uintptr_t>(s) & 0xffff);
    if (IMG_SavePNG(s, tmp.c_str()) == 0) {
      std::error_code ec;
      fs::rename(tmp, cached, ec);
      if (ec) fs::remove(tmp, ec);
    }
  }
  return s;
}

void ArtCache::Upload(double budgetSeconds) {
  uint64_t start = SDL_GetPerformanceCounter();
  double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  for (;;) {
    Done d;
    {
      std::lock_guard lock(mu_);
      if (done_.empty()) return;
      d = done_.front();
      done_.pop_front();
    }
    auto it = entries_.find(d.key);
    if (it == entries_.end()) {
      SDL_FreeSurface(d.surface);
      continue;
    }
    Entry& e = it->second;
    if (pending_ > 0) pending_--;
    if (!d.surface) {
      e.failed = true;
      std::lock_guard lock(mu_);
      stats_.failed++;
      const std::string& file = files_[d.key >> 32];
      Log::Once("art-bad:" + file, "art: cannot read " + file + " as a picture");
    } else {
      e.pic.texture = SdlHandle(SDL_CreateTextureFromSurface(renderer_, d.surface));
      e.pic.w = d.surface->w;
      e.pic.h = d.surface->h;
      SDL_FreeSurface(d.surface);
      if (e.pic.texture) {
        SDL_SetTextureBlendMode(SdlTexture(e.pic.texture), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(SdlTexture(e.pic.texture), SDL_ScaleModeLinear);
        std::lock_guard lock(mu_);
        stats_.uploaded++;
      } else {
        e.failed = true;
        const std::string& file = files_[d.key >> 32];
        Log::Once("art-tex:" + file, "art: no texture for " + file + ": " + SDL_GetError());
      }
    }
    if (budgetSeconds >= 0 && (SDL_GetPerformanceCounter() - start) / freq > budgetSeconds) return;
  }
}

void ArtCache::FinishAll() {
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
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (e.pic.texture && frame_ - e.lastUsed > keepFrames) {
      SDL_DestroyTexture(SdlTexture(e.pic.texture));
      std::erase(sizesOfFile_[it->first >> 32], it->first);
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
  for (auto& sizes : sizesOfFile_) sizes.clear();
  pending_ = 0;
  std::lock_guard lock(mu_);
  jobs_.clear();
  for (auto& d : done_) SDL_FreeSurface(d.surface);
  done_.clear();
}

ArtCache::Stats ArtCache::stats() const {
  std::lock_guard lock(mu_);
  return stats_;
}

TextureHandle ArtCache::MakeTexture(const uint8_t* rgba, int w, int h) {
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
