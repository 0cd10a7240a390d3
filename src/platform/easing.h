// The Penner easing curves on [0, 1], looked up by their usual names.
#pragma once

#include <string_view>
#include <vector>

namespace zh {

using EaseFn = double (*)(double);

// Null for an unknown name.
EaseFn EaseByName(std::string_view name);
// Every name EaseByName knows, for validation and tests.
const std::vector<std::string_view>& EaseNames();

}  // namespace zh
