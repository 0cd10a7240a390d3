/*
 * Keeps an entry for each raster size asked of a file and fills it asynchronously. Get stages a
 * missing raster and meanwhile offers what NearestReadySize finds; SubmitQueued reads the files
 * and hands the bytes to the browser; Done matches the answer by request number and stores its
 * texture. NextFrame moves the frame counter that Get stamps on entries and sweeps out stale ones.
 * The upper 32 bits of a key are the file id, which leads back from a key to its file.
 */
#include "platform/web/web_art.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/art_sizes.h"
#include "platform/log.h"
#include "platform/web/web_gl.h"

extern "C" {
void zh_web_art_request(int id, const char* bytes, int length, int width, int height, int svg, int flat);
void zh_web_texture_free(unsigned texture);
}

namespace zh {

namespace {

bool ReadAll(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

WebArt::~WebArt() {
  for (auto& [k, e] : entries_)
    if (e.pic.texture) zh_web_texture_free(static_cast<unsigned>(e.pic.texture));
}

int WebArt::FileId(const std::string& file) {
  auto it = fileIds_.find(file);
  if (it != fileIds_.end()) return it->second;
  File f;
  f.path = file;
  // The length test comes first because size() - 4 is unsigned: a shorter name would wrap round
  // and make compare throw.
  f.svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
  std::string text;
  f.flat = f.svg && ReadAll(file, text) && IsFlatSvg(text);
  // An id is an index into files_, so files must never be removed or reordered.
  int id = static_cast<int>(files_.size());
  files_.push_back(std::move(f));
  fileIds_[file] = id;
  return id;
}

const Picture* WebArt::Get(int fileId, const ArtRequest& request, bool& failed) {
  failed = false;
  if (fileId < 0 || fileId >= static_cast<int>(files_.size())) {
    failed = true;
    return nullptr;
  }
  File& f = files_[static_cast<size_t>(fileId)];
  // A plain rectangle looks the same at any size: one tiny raster tells its colour.
  ArtRequest asked = request;
  if (f.flat) asked = {8, 8, false, request.priority, request.shown};
  const ArtRaster raster = RasterForFile(asked, f.svg, gl_.MaxTextureSize(), fileId, f.sizes);
  const Key key = raster.Key(fileId);
  Entry& e = entries_[key];
  e.lastUsed = frame_;
  if (e.pic.texture) return &e.pic;
  if (e.failed) {
    failed = true;
    return nullptr;
  }
  if (!e.requested) {
    // Asking again in later frames finds this flag set and does not stage the same raster twice.
    e.requested = true;
    pending_++;
    f.sizes.push_back(key);
    int id = nextRequest_++;
    requests_[id] = key;
    staged_.push_back({id, key, raster, request.priority});
  }
  return NearestReadySize(entries_, f.sizes, request.w, frame_);
}

void WebArt::SubmitQueued() {
  // Lower numbers go first, and equal priorities keep the order they were asked in.
  std::stable_sort(staged_.begin(), staged_.end(),
                   [](const Asked& a, const Asked& b) { return a.priority < b.priority; });
  for (const Asked& a : staged_) {
    File& f = files_[static_cast<size_t>(a.key >> 32)];
    Entry& e = entries_[a.key];
    std::string bytes;
    if (!ReadAll(f.path, bytes)) {
      Log::Once("art-read:" + f.path, "art: cannot read " + f.path);
      // No answer will come for this request, so it is withdrawn here; the failed mark makes Get
      // report failure instead of staging it again.
      requests_.erase(a.request);
      e.requested = false;
      e.failed = true;
      if (pending_ > 0) pending_--;
      continue;
    }
    // Drawn by the browser at exactly the size asked for, stretched if need be.
    if (a.raster.exact) bytes = SvgAtSize(bytes, a.raster.w, a.raster.h);
    zh_web_art_request(a.request, bytes.data(), static_cast<int>(bytes.size()), a.raster.w,
                       a.raster.exact ? a.raster.h : 0, f.svg ? 1 : 0, f.flat ? 1 : 0);
  }
  staged_.clear();
}

void WebArt::Done(int request, TextureHandle texture, int w, int h, uint32_t rgba) {
  auto r = requests_.find(request);
  if (r == requests_.end()) {
    // Nobody waits for this request, so no entry would own the texture.
    if (texture) zh_web_texture_free(static_cast<unsigned>(texture));
    return;
  }
  Key key = r->second;
  requests_.erase(r);
  if (pending_ > 0) pending_--;
  Entry& e = entries_[key];
  e.requested = false;
  const File& f = files_[static_cast<size_t>(key >> 32)];
  if (!texture) {
    Log::Once("art-fail:" + f.path, "art: the browser could not draw " + f.path);
    e.failed = true;
    return;
  }
  e.pic = {texture, w, h};
  byTexture_[texture] = key;
  if (f.flat) {
    e.pic.solid = true;
    // Red is the top byte: 0xff8000ff gives 255, 128, 0 with alpha 255, hence opaque.
    e.pic.color = {static_cast<uint8_t>(rgba >> 24), static_cast<uint8_t>(rgba >> 16),
                   static_cast<uint8_t>(rgba >> 8), static_cast<uint8_t>(rgba)};
    e.pic.opaque = e.pic.color.a == 255;
  }
}

void WebArt::Opaque(TextureHandle texture) {
  auto it = byTexture_.find(texture);
  if (it == byTexture_.end()) return;
  auto e = entries_.find(it->second);
  if (e != entries_.end() && e->second.pic.texture == texture) e->second.pic.opaque = true;
}

// These textures get no entry, so NextFrame does not evict them and the caller frees them.
TextureHandle WebArt::MakeTexture(const uint8_t* rgba, int w, int h) { return gl_.Texture(rgba, w, h); }

void WebArt::FreeTexture(TextureHandle texture) { gl_.Free(texture); }

void WebArt::NextFrame(uint64_t keepFrames) {
  frame_++;
  // Sweeps run every 60th frame: with 600 to keep, a picture last used in frame 60 survives frame
  // 660 and goes in frame 720.
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    // Entries without a texture stay: they are either still awaited or remember a failure.
    if (e.pic.texture && frame_ - e.lastUsed > keepFrames) {
      byTexture_.erase(e.pic.texture);
      zh_web_texture_free(static_cast<unsigned>(e.pic.texture));
      // The key is read through the iterator, so this must come before the erase.
      auto& sizes = files_[static_cast<size_t>(it->first >> 32)].sizes;
      std::erase(sizes, it->first);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zh
