// The words of a script line and the values they stand for: splitting with
// quotes and comments, numbers, JSON values, and JSON output that survives
// text that is not UTF-8.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace zh::script {

using Json = nlohmann::ordered_json;

// Words of a line; a "double quoted" word may hold spaces and \" and keeps a
// leading quote as its mark; '#' outside a quoted word starts a comment.
// False with error on a quote that is never closed.
bool SplitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

bool IsQuoted(const std::string& w);
std::string Unquote(const std::string& w);

// A finite number written as the whole word.
bool ParseNumber(const std::string& w, double& v);
// A whole number from 0 to 2^64 - 1.
bool ParseSeed(const std::string& w, uint64_t& v);

// A word as JSON: numbers, true/false, null, or text.
Json WordJson(const std::string& w);
// Numbers within 1e-4, lists entry by entry, everything else exactly.
bool Matches(const Json& a, const Json& b);

// Bytes that are not UTF-8 (a damaged save, a hand-edited key) as \xHH.
std::string EscapeInvalidUtf8(const std::string& s);
// One line of JSON; text that is not UTF-8 is escaped rather than refused.
std::string Dump(const Json& j);

}  // namespace zh::script
