// Checks every picture under assets/art against what the SVG rasteriser can draw:
// it drops unsupported elements and unresolved gradients without a word, so a
// picture can look fine in a browser and come out blank or black in the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/resources.h"

#if ZH_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#endif

namespace zh {
namespace {

namespace fs = std::filesystem;

struct Picture {
  std::string name;  // sprite name, e.g. "menu/title_back"
  std::string file;
  std::string text;
};

std::vector<Picture> AllPictures() {
  std::vector<Picture> out;
  fs::path art = fs::path(ZH_ASSETS_DIR) / "art";
  for (const auto& e : fs::recursive_directory_iterator(art)) {
    if (e.path().extension() != ".svg") continue;
    std::ifstream in(e.path());
    std::stringstream ss;
    ss << in.rdbuf();
    std::string name = fs::relative(e.path(), art).replace_extension().generic_string();
    out.push_back({name, e.path().string(), ss.str()});
  }
  return out;
}

TEST(ArtTest, PicturesUseOnlyWhatTheRasteriserDraws) {
  auto pictures = AllPictures();
  ASSERT_FALSE(pictures.empty());
  static const std::regex unsupported(
      R"(<(text|use|filter|mask|clipPath|image|pattern|foreignObject|style)\b)");
  static const std::regex id(R"re(\sid="([^"]+)")re");
  static const std::regex ref(R"(url\(#([^)]+)\))");
  for (const auto& p : pictures) {
    std::smatch m;
    EXPECT_FALSE(std::regex_search(p.text, m, unsupported)) << p.name << " uses <" << m[1] << ">";
    std::set<std::string> ids;
    for (auto it = std::sregex_iterator(p.text.begin(), p.text.end(), id); it != std::sregex_iterator(); ++it)
      ids.insert((*it)[1]);
    for (auto it = std::sregex_iterator(p.text.begin(), p.text.end(), ref); it != std::sregex_iterator();
         ++it)
      EXPECT_TRUE(ids.count((*it)[1])) << p.name << " refers to a missing #" << (*it)[1];
  }
}

// The engine sizes a sprite from the picture's width and height (100 px a unit);
// without them a picture silently becomes one unit square.
TEST(ArtTest, PicturesGiveTheirSize) {
  Resources res({ZH_ASSETS_DIR});
  static const std::regex w(R"re(<svg[^>]*\swidth="([0-9.]+)")re"), h(R"re(<svg[^>]*\sheight="([0-9.]+)")re");
  for (const auto& p : AllPictures()) {
    std::smatch mw, mh;
    ASSERT_TRUE(std::regex_search(p.text, mw, w) && std::regex_search(p.text, mh, h)) << p.name;
    Vec2 size = res.ArtSize(p.name);
    EXPECT_DOUBLE_EQ(size.x, std::stod(mw[1]) / 100) << p.name;
    EXPECT_DOUBLE_EQ(size.y, std::stod(mh[1]) / 100) << p.name;
  }
}

#if ZH_HAVE_SDL
// A picture the rasteriser cannot parse, or whose shapes all fail, comes out empty.
TEST(ArtTest, PicturesRasteriseToSomething) {
  for (const auto& p : AllPictures()) {
    SDL_RWops* rw = SDL_RWFromConstMem(p.text.data(), static_cast<int>(p.text.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, 64, 0);
    SDL_RWclose(rw);
    ASSERT_NE(s, nullptr) << p.name << ": " << SDL_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    ASSERT_NE(rgba, nullptr) << p.name;
    bool seen = false;
    for (int y = 0; y < rgba->h && !seen; y++) {
      const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
      for (int x = 0; x < rgba->w && !seen; x++) seen = row[x * 4 + 3] != 0;
    }
    SDL_FreeSurface(rgba);
    EXPECT_TRUE(seen) << p.name << " rasterises to nothing";
  }
}
#endif

}  // namespace
}  // namespace zh
