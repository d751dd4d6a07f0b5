#include "engine/ui/json_limits.h"

namespace bingo::engine::ui {

std::optional<nlohmann::ordered_json> parseLimitedJson(std::string_view text, std::string& error) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
      if (deepest > kMaxJsonDepth) {
        error = "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
      }
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  try {
    return nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> from "parse error".
    std::size_t at = what.find("] ");
    error = "not JSON: " + (at == std::string::npos ? what : what.substr(at + 2));
    return std::nullopt;
  }
}

}  // namespace bingo::engine::ui
