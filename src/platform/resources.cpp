#include "platform/resources.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>

#include "platform/log.h"

namespace zh {

namespace fs = std::filesystem;

Resources::Resources(std::vector<std::string> roots) : roots_(std::move(roots)) {}

std::string Resources::Find(const std::string& relative) const {
  // Resource names come from data files: never let one climb out of the roots.
  fs::path rel(relative);
  if (relative.empty() || rel.is_absolute()) return "";
  for (auto& part : rel)
    if (part == "..") return "";
  for (auto& root : roots_) {
    std::error_code ec;
    fs::path p = fs::path(root) / rel;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return "";
}

std::string Resources::SceneFile(const std::string& sceneName) const {
  return Find("scenes/" + sceneName + ".json");
}

std::shared_ptr<const SoundClip> Resources::Sound(const std::string& path) {
  auto it = sounds_.find(path);
  if (it != sounds_.end()) return it->second;
  std::string file;
  for (const char* ext : {"", ".wav", ".ogg"}) {
    std::string f = Find("sounds/" + path + ext);
    if (!f.empty() && fs::path(f).has_extension()) {
      file = f;
      break;
    }
  }
  std::shared_ptr<const SoundClip> clip;
  if (file.empty()) {
    Log::Once("sound:" + path, "sound: nothing found for \"" + path + "\"; it plays nothing");
  } else {
    auto c = std::make_shared<SoundClip>();
    c->path = path;
    c->file = file;
    c->length = WavLength(file).value_or(0);
    clip = c;
  }
  sounds_[path] = clip;
  return clip;
}

std::string Resources::ArtFile(const std::string& spriteName) {
  auto it = artFiles_.find(spriteName);
  if (it != artFiles_.end()) return it->second;
  std::string file;
  if (!spriteName.empty())
    for (const char* ext : {".svg", ".png"}) {
      file = Find("art/" + spriteName + ext);
      if (!file.empty()) break;
    }
  // Game code names some pictures bare ("cupboard_open"); the art sits in folders.
  if (file.empty() && spriteName.find('/') == std::string::npos) {
    if (!artIndexed_) IndexArt();
    auto hit = artByStem_.find(spriteName);
    if (hit != artByStem_.end()) file = hit->second;
  }
  artFiles_[spriteName] = file;
  return file;
}

void Resources::IndexArt() {
  artIndexed_ = true;
  for (auto& root : roots_) {
    std::error_code ec;
    fs::path art = fs::path(root) / "art";
    for (auto it = fs::recursive_directory_iterator(art, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      auto ext = it->path().extension();
      if (ext != ".svg" && ext != ".png") continue;
      // The first one found wins, so a bare name in the top folder beats one deeper down.
      artByStem_.emplace(it->path().stem().string(), it->path().string());
    }
  }
}

Vec2 Resources::ArtSize(const std::string& spriteName) {
  auto it = artSizes_.find(spriteName);
  if (it != artSizes_.end()) return it->second;
  Vec2 size{1, 1};
  std::string file = ArtFile(spriteName);
  if (!file.empty() && file.ends_with(".svg")) {
    std::ifstream in(file);
    std::string head(4096, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    std::smatch m;
    static const std::regex w(R"(<svg[^>]*\swidth=\"([0-9.]+))"), h(R"(<svg[^>]*\sheight=\"([0-9.]+))");
    static const std::regex vb(R"(viewBox=\"[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+))");
    if (std::regex_search(head, m, w)) size.x = std::stod(m[1]) / 100;
    if (std::regex_search(head, m, h)) size.y = std::stod(m[1]) / 100;
    if ((size.x == 1 && size.y == 1) && std::regex_search(head, m, vb))
      size = {std::stod(m[1]) / 100, std::stod(m[2]) / 100};
  } else if (!file.empty() && file.ends_with(".png")) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    in.read(reinterpret_cast<char*>(b), 24);
    if (in.gcount() == 24) {
      uint32_t pw = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
      uint32_t ph = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
      size = {pw / 100.0, ph / 100.0};
    }
  }
  artSizes_[spriteName] = size;
  return size;
}

std::optional<double> WavLength(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  char riff[12];
  if (!in.read(riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
    return std::nullopt;
  uint32_t byteRate = 0;
  while (in) {
    char id[4];
    uint32_t size = 0;
    if (!in.read(id, 4) || !in.read(reinterpret_cast<char*>(&size), 4)) break;
    if (std::memcmp(id, "fmt ", 4) == 0) {
      char fmt[16];
      if (size < 16 || !in.read(fmt, 16)) return std::nullopt;
      std::memcpy(&byteRate, fmt + 8, 4);
      in.seekg(size - 16 + (size & 1), std::ios::cur);
    } else if (std::memcmp(id, "data", 4) == 0) {
      if (byteRate == 0) return std::nullopt;
      return static_cast<double>(size) / byteRate;
    } else {
      in.seekg(size + (size & 1), std::ios::cur);
    }
  }
  return std::nullopt;
}

}  // namespace zh
