/*
 * Maps resource names to files under the root folders, and reads just enough of those files to
 * learn how long a sound is or how large a picture is. Sound, ArtFile and ArtSize each keep their
 * answers in a map, misses included, so a file added after its name was first asked for goes
 * unnoticed. ArtSize builds on ArtFile, which falls back on an index of bare names made when first
 * needed. WavLength and Mp3Length work from headers and do not decode the audio.
 */
#include "platform/resources.h"

#include <algorithm>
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
    // With an error code passed in, a path that cannot be examined counts as absent and the next
    // root is tried, instead of an exception being thrown.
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
  // The web build ships its sounds as MP3, which browsers all decode and which is a tenth the size.
  for (const char* ext : {"", ".wav", ".mp3", ".ogg"}) {
    std::string f = Find("sounds/" + path + ext);
    // The empty extension serves names that already carry one, such as "hit.wav". A file on disk
    // without an extension is passed over, so "hit" goes on to "hit.wav".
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
    // Each reader rejects a file that is not its own kind, so the order only decides which is
    // tried first. A file neither can read, such as an Ogg one, gets length 0.
    c->length = WavLength(file).value_or(Mp3Length(file).value_or(0));
    clip = c;
  }
  // A miss is stored as a null clip, so the roots are searched only once for each name.
  sounds_[path] = clip;
  return clip;
}

std::string Resources::ArtFile(const std::string& spriteName) {
  auto it = artFiles_.find(spriteName);
  if (it != artFiles_.end()) return it->second;
  std::string file;
  if (!spriteName.empty())
    for (const char* ext : {".svg", ".png"}) {
      // Find goes through all the roots for one extension before the next is tried, so an .svg in
      // the second root beats a .png in the first.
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
    // A root without an art folder sets ec and adds nothing; an error during the walk ends it for
    // that root only.
    for (auto it = fs::recursive_directory_iterator(art, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      auto ext = it->path().extension();
      if (ext != ".svg" && ext != ".png") continue;
      // The first one found wins, so a bare name in the top folder beats one deeper down.
      artByStem_.emplace(it->path().stem().string(), it->path().string());
    }
  }
}

// A picture that is missing or whose size cannot be read counts as 1 by 1 unit.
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
    // The white space required before the attribute name keeps "stroke-width" from being taken for
    // "width". A width of "250" or "250px" gives 2.5 units.
    static const std::regex w(R"(<svg[^>]*\swidth=\"([0-9.]+))"), h(R"(<svg[^>]*\sheight=\"([0-9.]+))");
    static const std::regex vb(R"(viewBox=\"[-0-9.]+[ ,]+[-0-9.]+[ ,]+([0-9.]+)[ ,]+([0-9.]+))");
    if (std::regex_search(head, m, w)) size.x = std::stod(m[1]) / 100;
    if (std::regex_search(head, m, h)) size.y = std::stod(m[1]) / 100;
    // Both sides still at 1 is taken to mean that no size was read, so the last two viewBox
    // numbers serve: "0 0 64 32" gives 0.64 by 0.32.
    if ((size.x == 1 && size.y == 1) && std::regex_search(head, m, vb))
      size = {std::stod(m[1]) / 100, std::stod(m[2]) / 100};
  } else if (!file.empty() && file.ends_with(".png")) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    in.read(reinterpret_cast<char*>(b), 24);
    if (in.gcount() == 24) {
      // A PNG holds its width and height as big-endian 32-bit numbers at bytes 16 and 20. The
      // bytes 00 00 01 2C make 300 pixels, or 3 units.
      uint32_t pw = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
      uint32_t ph = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
      size = {pw / 100.0, ph / 100.0};
    }
  }
  artSizes_[spriteName] = size;
  return size;
}

// Walks the chunks until "data" and divides its size by the byte rate from "fmt ": 176400 bytes at
// 88200 a second last 2 seconds. "fmt " has to come first, or there is no rate to divide by.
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
      // Skips what is left of the chunk beyond the 16 bytes read, plus the pad byte that follows a
      // chunk of odd size.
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

// Steps from frame header to frame header, adding up the samples. The first bytes that are not a
// usable header, such as a tag at the end, stop the walk, and the time counted so far stands.
std::optional<double> Mp3Length(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // char may be signed, and 0xff would then compare and shift as -1.
  auto byte = [&](size_t i) { return static_cast<uint8_t>(b[i]); };
  size_t at = 0;
  // An ID3v2 tag first: its size is four 7-bit bytes.
  if (b.size() >= 10 && b.compare(0, 3, "ID3") == 0)
    at = 10 + ((byte(6) & 0x7f) << 21 | (byte(7) & 0x7f) << 14 | (byte(8) & 0x7f) << 7 | (byte(9) & 0x7f));
  // Kilobits per second by the header's four-bit index; the zeros at both ends stop the walk, as
  // they give no frame length.
  static const int kRates1[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static const int kRates2[] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};
  static const int kHz[3][3] = {{11025, 12000, 8000}, {0, 0, 0}, {22050, 24000, 16000}};
  static const int kHz1[] = {44100, 48000, 32000};
  double seconds = 0;
  int frames = 0;
  while (at + 4 <= b.size()) {
    if (byte(at) != 0xff || (byte(at + 1) & 0xe0) != 0xe0) break;
    const int version = (byte(at + 1) >> 3) & 3;  // 0 = 2.5, 2 = 2, 3 = 1
    const int layer = (byte(at + 1) >> 1) & 3;    // 1 = layer III
    const int rateIndex = byte(at + 2) >> 4, hzIndex = (byte(at + 2) >> 2) & 3,
              padding = (byte(at + 2) >> 1) & 1;
    if (version == 1 || layer != 1 || hzIndex == 3) break;
    const bool mpeg1 = version == 3;
    const int kbps = (mpeg1 ? kRates1 : kRates2)[rateIndex];
    const int hz = mpeg1 ? kHz1[hzIndex] : kHz[version][hzIndex];
    if (kbps == 0 || hz == 0) break;
    const int samples = mpeg1 ? 1152 : 576;
    // For 128 kbps at 44100 Hz this is 144 * 128000 / 44100, cut to 417 bytes, or 418 with
    // padding.
    const size_t length = static_cast<size_t>(samples / 8 * kbps * 1000 / hz + padding);
    // An encoder's first frame may be a "Xing"/"Info" tag, no sound; LAME's
    // tag after it says how many samples of delay and padding the sound has.
    const size_t tag = frames == 0 ? b.find("Xing", at) : std::string::npos;
    const size_t info = frames == 0 ? b.find("Info", at) : std::string::npos;
    const size_t xing = std::min(tag, info);
    // The search runs on through the file, so a hit beyond the first frame is ignored.
    if (xing != std::string::npos && xing < at + length) {
      const uint32_t flags = static_cast<uint32_t>(byte(xing + 7));
      // The flags tell which optional fields stand before LAME's tag; with all four present it
      // starts 120 bytes after "Xing".
      size_t lame =
          xing + 8 + (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
      if (lame + 24 <= b.size() && b.compare(lame, 4, "LAME") == 0) {
        // Two 12-bit numbers share three bytes: 24 04 50 in hex gives a delay of 576 and a padding
        // of 1104 samples.
        const int delay = byte(lame + 21) << 4 | byte(lame + 22) >> 4;
        const int pad = (byte(lame + 22) & 0x0f) << 8 | byte(lame + 23);
        // The total is below zero until sound frames are added, hence the clamp at the end.
        seconds -= static_cast<double>(delay + pad) / hz;
      }
      at += length;
      frames++;
      continue;
    }
    at += length;
    seconds += static_cast<double>(samples) / hz;
    frames++;
  }
  if (frames == 0) return std::nullopt;
  return std::max(0.0, seconds);
}

}  // namespace zh
