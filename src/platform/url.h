// URL escaping of UTF-8 text the way the platform's web links expect it.
#pragma once

#include <string>
#include <string_view>

namespace zh {

// Space becomes "+"; control bytes, bytes above 0x7E and the reserved characters become "%xx"
// (lower-case hex); everything else is copied.
std::string UrlEscape(std::string_view utf8);

}  // namespace zh
