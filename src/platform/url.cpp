/*
 * Escapes text byte by byte, so a multi-byte UTF-8 character becomes one escape for each of its
 * bytes.
 */
#include "platform/url.h"

namespace zh {
namespace {

constexpr std::string_view kReserved = "@&;:<>=?\"'/\\!#%+$,{}|^[]`";

bool NeedsEscape(unsigned char c) {
  return c < 0x20 || c > 0x7E || kReserved.find(static_cast<char>(c)) != kReserved.npos;
}

}  // namespace

std::string UrlEscape(std::string_view utf8) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(utf8.size());
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == ' ') {
      out += '+';
    } else if (NeedsEscape(c)) {
      out += '%';
      // The high half of the byte comes first: "é" is C3 A9 and becomes "%c3%a9".
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace zh
