/*
 * Reads the query part of a page address into PageOptions, strictly: an unknown key or an
 * unsuitable value stops the parse with false and a message in Russian for the player. One pass
 * takes the pairs in order, and a repeated key overwrites the earlier value. The default scene and
 * the check of costume against scene come after the pass, because they need the whole query. After
 * a refusal, the output may be partly filled.
 */
#include "app/page_options.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "menu/main_menu.h"
#include "platform/resources.h"

namespace zh {

namespace {

// %XX and '+' as a browser writes them; a broken escape is kept as it stands.
std::string Unescape(const std::string& s) {
  // Decoding is a single pass whose output is not read again: a%20b+c becomes "a b c", and %2541
  // becomes %41 rather than A.
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
      // Both digits were checked above, so the conversion cannot fail: %41 gives 65, the letter A.
      // The loop's own step passes the percent sign and the extra 2 passes the digits.
      out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

bool WholeNumber(const std::string& v, unsigned long long max, unsigned long long& out) {
  // Digits only, because strtoull by itself would accept leading spaces and signs and turn -1 into
  // the largest value. Twenty digits is the length of 18446744073709551615.
  if (v.empty() || v.size() > 20 || v.find_first_not_of("0123456789") != std::string::npos) return false;
  // Cleared first because strtoull sets errno only on failure. Twenty nines pass the length test
  // and are caught by the range error.
  errno = 0;
  out = std::strtoull(v.c_str(), nullptr, 10);
  return errno == 0 && out <= max;
}

bool Flag(const std::string& v, bool& out) {
  // An empty value means on, so a bare log and log= both work like log=1. Anything unrecognised
  // leaves the output untouched.
  if (v == "1" || v == "true" || v.empty()) return out = true, true;
  if (v == "0" || v == "false") return out = false, true;
  return false;
}

}  // namespace

bool ParsePageOptions(const std::string& query, const Resources& resources, PageOptions& out,
                      std::string& problem) {
  out = PageOptions{};
  std::string q = query;
  if (!q.empty() && q[0] == '?') q.erase(0, 1);
  bool costumeGiven = false;
  size_t at = 0;
  // The position one past the end marks the finish. For "a=1&", of length 4, the second round
  // starts at 4, finds an empty pair, skips it and moves to 5, which ends the loop.
  while (at <= q.size() && !q.empty()) {
    size_t amp = q.find('&', at);
    std::string pair = q.substr(at, amp == std::string::npos ? std::string::npos : amp - at);
    at = amp == std::string::npos ? q.size() + 1 : amp + 1;
    if (pair.empty()) continue;
    // Split before unescaping, so an encoded = or & inside a value remains part of it. Only the
    // first = separates, and a pair without one is all key.
    size_t eq = pair.find('=');
    const std::string key = Unescape(pair.substr(0, eq));
    const std::string value = eq == std::string::npos ? "" : Unescape(pair.substr(eq + 1));
    unsigned long long n = 0;
    if (key == "scene") {
      // Tested on the unescaped value, so %2F counts as a slash. Only a bare name gets as far as
      // the resource lookup.
      if (value.empty() || value.find_first_of("/\\.") != std::string::npos ||
          resources.SceneFile(value).empty()) {
        problem = "Нет такой сцены: «" + value + "». Уберите scene= из адреса или укажите GameScene.";
        return false;
      }
      out.scene = value;
    } else if (key == "costume") {
      if (!WholeNumber(value, 2, n)) {
        problem = "Костюм «" + value + "» не подходит: costume может быть 0, 1 или 2.";
        return false;
      }
      out.costume = static_cast<int>(n);
      // Remembered apart from the number, so that an explicit costume=0 also counts as given.
      costumeGiven = true;
    } else if (key == "seed") {
      if (!WholeNumber(value, UINT64_MAX, n)) {
        problem = "Зерно «" + value + "» не подходит: seed — целое число от 0 до 18446744073709551615.";
        return false;
      }
      out.seed = n;
    } else if (key == "log") {
      if (!Flag(value, out.log)) {
        problem = "log=" + value + " не подходит: log может быть 0 или 1.";
        return false;
      }
    } else if (key == "store") {
      if (value != "memory") {
        problem = "store=" + value + " не подходит: есть только store=memory (игра без сохранений).";
        return false;
      }
      out.memoryStore = true;
    } else {
      problem = "Неизвестный параметр адреса «" + key + "». Можно: scene, costume, seed, log, store.";
      return false;
    }
  }
  // Takes the first of the two scenes that the resources contain, so a build without the menu
  // opens the fight directly.
  if (out.scene.empty())
    for (const char* name : {"MainMenu", "GameScene"})
      if (!resources.SceneFile(name).empty()) {
        out.scene = name;
        break;
      }
  // Waits until the scene is settled, since costume=1&scene=GameScene names the costume first and
  // the scene may also come from the default.
  if (costumeGiven && LevelOfScene(out.scene) < 0) {
    problem = "costume= подходит только к бою (scene=GameScene и другие сцены боя).";
    return false;
  }
  if (out.scene.empty()) {
    problem = "В этой сборке нет ни одной сцены.";
    return false;
  }
  return true;
}

}  // namespace zh
