// Reads a JSON file's text with its nesting bounded first: the library's
// parser, its copies and every walk of the tree recurse once per level, so a
// hostile file could otherwise exhaust the stack before any check runs.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zh {

// Far beyond what scene data needs (objects nest at most 100 deep, two
// levels each), far below what the stack takes.
constexpr int kMaxJsonDepth = 512;

// False with an error that gives the line and column when the text is not
// valid JSON or nests deeper than kMaxJsonDepth.
bool ParseJsonText(const std::string& text, nlohmann::ordered_json& out, std::string& error);

}  // namespace zh
