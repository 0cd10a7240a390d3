/*
 * Stores the list of pictures a scene needs as plain text: a marker line, then one picture a line
 * as width, height, exact flag and name. PathFor builds the path for a scene and size, while Write
 * and Read share the marker, the field order and the kMostItems limit.
 */
#include "platform/sdl/art_manifest.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zh {

namespace {

constexpr const char* kFirstLine = "zhovrak art manifest 1";

bool IsPicture(const std::string& file) {
  return file.size() > 4 &&
         (file.compare(file.size() - 4, 4, ".svg") == 0 || file.compare(file.size() - 4, 4, ".png") == 0);
}

}  // namespace

std::string ArtManifest::PathFor(const std::string& dir, const std::string& scene, int w, int h) {
  // The scene's name comes from the command line too: only plain characters reach the file name.
  std::string safe;
  // Distinct names can share a path: "a b" and "a/b" both become "a_b". The cast matters because
  // isalnum is undefined for negative char values.
  for (char c : scene) safe += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
  return (std::filesystem::path(dir) /
          ("scene-" + safe + "-" + std::to_string(w) + "x" + std::to_string(h) + ".txt"))
      .string();
}

std::vector<ArtManifest::Item> ArtManifest::Read(const std::string& path) {
  std::vector<Item> items;
  std::ifstream in(path);
  std::string line;
  if (!std::getline(in, line) || line != kFirstLine) return items;
  while (std::getline(in, line) && items.size() < kMostItems) {
    std::istringstream ls(line);
    Item it;
    int exact = 0;
    if (!(ls >> it.w >> it.h >> exact) || it.w < 0 || it.h < 0 || it.w > 16384 || it.h > 16384) continue;
    it.exact = exact == 1;
    // The name comes last and runs to the end of the line, so it may hold spaces.
    std::getline(ls >> std::ws, it.file);
    if (IsPicture(it.file)) items.push_back(std::move(it));
  }
  return items;
}

bool ArtManifest::Write(const std::string& path, const std::vector<Item>& items) {
  std::string tmp = path + ".tmp";
  bool ok = false;
  {
    std::ofstream out(tmp, std::ios::trunc);
    out << kFirstLine << "\n";
    size_t n = 0;
    for (const Item& it : items) {
      if (n++ == kMostItems) break;
      // A newline would split the entry over two lines; an entry skipped here still counts towards
      // the limit.
      if (it.file.find('\n') != std::string::npos) continue;
      out << it.w << " " << it.h << " " << (it.exact ? 1 : 0) << " " << it.file << "\n";
    }
    ok = static_cast<bool>(out.flush());
  }
  std::error_code ec;
  if (ok) std::filesystem::rename(tmp, path, ec);
  if (!ok || ec) std::filesystem::remove(tmp, ec);
  return ok && !ec;
}

}  // namespace zh
