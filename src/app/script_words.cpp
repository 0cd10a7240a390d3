/*
 * Turns script text into words and values, and values back into printable text. SplitWords leaves
 * a quote mark at the front of a quoted word; the number parsers refuse such a word and Unquote
 * strips the mark, so "5" in quotes stays text while a bare 5 becomes a number. Output goes
 * through an escape for bytes that are not UTF-8, because the JSON library throws on them when it
 * writes text.
 */
#include "app/script_words.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace zh::script {

bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    // A # starts a comment only outside quotes, where it also ends a bare word: a#b gives the word
    // a.
    if (i >= line.size() || line[i] == '#') break;
    std::string w;
    if (line[i] == '"') {
      size_t open = i++;
      while (i < line.size() && line[i] != '"') {
        // A backslash takes the next character as it is, so \" gives a quote and \n gives the
        // letter n.
        if (line[i] == '\\' && i + 1 < line.size()) ++i;
        w += line[i++];
      }
      if (i >= line.size()) {
        error = "the quote at column " + std::to_string(open + 1) + " is never closed";
        return false;
      }
      ++i;
      words.push_back("\"" + w);  // marks a quoted word
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '#')
        w += line[i++];
      words.push_back(w);
    }
  }
  return true;
}

bool IsQuoted(const std::string& w) { return !w.empty() && w[0] == '"'; }
std::string Unquote(const std::string& w) { return IsQuoted(w) ? w.substr(1) : w; }

bool ParseNumber(const std::string& w, double& v) {
  if (IsQuoted(w) || w.empty()) return false;
  char* end = nullptr;
  v = std::strtod(w.c_str(), &end);
  // strtod stops at the first character it cannot use, so the end test refuses "12abc"; the last
  // test refuses "inf", "nan" and overflow such as 1e999.
  return end && *end == '\0' && std::isfinite(v);
}

bool ParseSeed(const std::string& w, uint64_t& v) {
  if (!w.empty() && w.find_first_not_of("0123456789") == std::string::npos) {
    // Cleared first because strtoull leaves errno alone on success, and an old ERANGE would refuse
    // a good seed.
    errno = 0;
    unsigned long long n = std::strtoull(w.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    v = n;
    return true;
  }
  // "7.0" and "1e3" as before; anything a 64-bit seed cannot hold is refused, never cast.
  double d;
  if (!ParseNumber(w, d) || d < 0 || d >= std::ldexp(1.0, 64) || d != std::floor(d)) return false;
  v = static_cast<uint64_t>(d);
  return true;
}

Json WordJson(const std::string& w) {
  double d;
  if (!IsQuoted(w)) {
    if (w == "true") return true;
    if (w == "false") return false;
    if (w == "null") return nullptr;
    if (ParseNumber(w, d)) {
      // "5" becomes an integer, while "5.0" and "5e0" stay floating point.
      if (d == std::floor(d) && std::abs(d) < 2147483648.0 && w.find_first_of(".eE") == std::string::npos)
        return static_cast<int64_t>(d);
      return d;
    }
  }
  return Unquote(w);
}

bool Matches(const Json& a, const Json& b) {
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) <= 1e-4;
  if (a.is_array() && b.is_array()) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (!Matches(a[i], b[i])) return false;
    return true;
  }
  // Other pairs must be equal; text never equals a number here.
  return a == b;
}

namespace {

// Length of the well-formed UTF-8 sequence at s[i], or 0.
size_t Utf8Length(const std::string& s, size_t i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) return 1;
  size_t len = c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  // From here the sequence has two bytes or more and fits in the string, so the reads below stay
  // inside it.
  if (!len || i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and code points past U+10FFFF.
  unsigned char d = byte(i + 1);
  if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) ||
      (c == 0xF4 && d > 0x8F))
    return 0;
  return len;
}

Json Escaped(const Json& j) {
  if (j.is_string()) return EscapeInvalidUtf8(j.get<std::string>());
  if (j.is_array()) {
    Json out = Json::array();
    for (const auto& e : j) out.push_back(Escaped(e));
    return out;
  }
  if (j.is_object()) {
    Json out = Json::object();
    // Keys are escaped as well as values, since a name from the script can be a key.
    for (auto it = j.begin(); it != j.end(); ++it) out[EscapeInvalidUtf8(it.key())] = Escaped(it.value());
    return out;
  }
  return j;
}

}  // namespace

std::string EscapeInvalidUtf8(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    size_t len = Utf8Length(s, i);
    if (len) {
      out.append(s, i, len);
      i += len;
    } else {
      char hex[8];
      // Only the one bad byte is replaced, for example FF by the four characters \xFF, and
      // decoding resumes at the next byte.
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(s[i]));
      out += hex;
      ++i;
    }
  }
  return out;
}

std::string Dump(const Json& j) { return Escaped(j).dump(); }

}  // namespace zh::script
