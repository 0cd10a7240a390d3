#include "platform/web/web_art.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/art_sizes.h"
#include "platform/log.h"
#include "platform/web/web_gl.h"

extern "C" {
void zh_web_art_request(int id, const char* bytes, int length, int width, int svg);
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
  f.svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
  std::string text;
  f.flat = f.svg && ReadAll(file, text) && IsFlatSvg(text);
  int id = static_cast<int>(files_.size());
  files_.push_back(std::move(f));
  fileIds_[file] = id;
  return id;
}

const Picture* WebArt::Get(int fileId, double pixelWidth, bool& failed) {
  failed = false;
  if (fileId < 0 || fileId >= static_cast<int>(files_.size())) {
    failed = true;
    return nullptr;
  }
  File& f = files_[static_cast<size_t>(fileId)];
  int width = f.svg ? ArtBucketWidth(f.flat ? 8 : pixelWidth) : 0;
  Key key = (static_cast<Key>(fileId) << 32) | static_cast<uint32_t>(width);
  Entry& e = entries_[key];
  e.lastUsed = frame_;
  if (e.pic.texture) return &e.pic;
  if (e.failed) {
    failed = true;
    return nullptr;
  }
  if (!e.requested) {
    std::string bytes;
    if (!ReadAll(f.path, bytes)) {
      Log::Once("art-read:" + f.path, "art: cannot read " + f.path);
      e.failed = true;
      failed = true;
      return nullptr;
    }
    e.requested = true;
    pending_++;
    f.sizes.push_back(key);
    int request = nextRequest_++;
    requests_[request] = key;
    zh_web_art_request(request, bytes.data(), static_cast<int>(bytes.size()), width, f.svg ? 1 : 0);
  }
  return NearestReadySize(entries_, f.sizes, pixelWidth, frame_);
}

void WebArt::Done(int request, TextureHandle texture, int w, int h) {
  auto r = requests_.find(request);
  if (r == requests_.end()) {
    if (texture) zh_web_texture_free(static_cast<unsigned>(texture));
    return;
  }
  Key key = r->second;
  requests_.erase(r);
  if (pending_ > 0) pending_--;
  Entry& e = entries_[key];
  if (!texture) {
    const File& f = files_[static_cast<size_t>(key >> 32)];
    Log::Once("art-fail:" + f.path, "art: the browser could not draw " + f.path);
    e.failed = true;
    return;
  }
  e.pic = {texture, w, h};
}

TextureHandle WebArt::MakeTexture(const uint8_t* rgba, int w, int h) { return gl_.Texture(rgba, w, h); }

void WebArt::FreeTexture(TextureHandle texture) { gl_.Free(texture); }

void WebArt::NextFrame(uint64_t keepFrames) {
  frame_++;
  if (frame_ % 60 != 0) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    Entry& e = it->second;
    if (e.pic.texture && frame_ - e.lastUsed > keepFrames) {
      zh_web_texture_free(static_cast<unsigned>(e.pic.texture));
      auto& sizes = files_[static_cast<size_t>(it->first >> 32)].sizes;
      std::erase(sizes, it->first);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace zh
