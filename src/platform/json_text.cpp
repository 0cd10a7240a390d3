#include "platform/json_text.h"

namespace zh {

namespace {

// Counts brackets outside strings and comments; no recursion, no allocation.
bool DepthWithinBound(const std::string& text, std::string& error) {
  enum class In { CODE, STRING, LINE_COMMENT, BLOCK_COMMENT } in = In::CODE;
  int depth = 0;
  size_t line = 1, column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      line++;
      column = 0;
    } else {
      column++;
    }
    switch (in) {
      case In::STRING:
        if (c == '\\') {
          // The escaped character cannot end the string; a newline there is invalid JSON anyway.
          if (i + 1 < text.size() && text[i + 1] != '\n') {
            ++i;
            ++column;
          }
        } else if (c == '"') {
          in = In::CODE;
        }
        break;
      case In::LINE_COMMENT:
        if (c == '\n') in = In::CODE;
        break;
      case In::BLOCK_COMMENT:
        if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
          in = In::CODE;
          ++i;
          ++column;
        }
        break;
      case In::CODE:
        if (c == '"') {
          in = In::STRING;
        } else if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
          in = text[i + 1] == '/' ? In::LINE_COMMENT : In::BLOCK_COMMENT;
          ++i;
          ++column;
        } else if (c == '[' || c == '{') {
          if (++depth > kMaxJsonDepth) {
            error = "line " + std::to_string(line) + ", column " + std::to_string(column) +
                    ": lists and objects nest deeper than " + std::to_string(kMaxJsonDepth) + " levels";
            return false;
          }
        } else if ((c == ']' || c == '}') && depth > 0) {
          depth--;
        }
        break;
    }
  }
  return true;
}

}  // namespace

bool ParseJsonText(const std::string& text, nlohmann::ordered_json& out, std::string& error) {
  if (!DepthWithinBound(text, error)) return false;
  try {
    out = nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::ordered_json::exception& e) {
    // Syntax errors and numbers too large for a double; said without the library's tag, and
    // "parse error at line 3, column 5: ..." as "line 3, column 5: ...".
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0 && what.find("] ") != std::string::npos)
      what = what.substr(what.find("] ") + 2);
    if (what.rfind("parse error at ", 0) == 0) what = what.substr(15);
    error = "not valid JSON: " + what;
    return false;
  }
  return true;
}

}  // namespace zh
