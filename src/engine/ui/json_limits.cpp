/*
 * Parses JSON behind a depth check and turns parser exceptions into an error text, so callers deal
 * only with an empty result.
 */
#include "engine/ui/json_limits.h"

#include "engine/json_nesting.h"

namespace bingo::engine::ui {

std::optional<nlohmann::ordered_json> parseLimitedJson(std::string_view text, std::string& error) {
  // Measured on the raw text before the parser builds anything; exactly 160 levels still pass.
  if (engine::jsonNestingDepth(text, kMaxJsonDepth) > kMaxJsonDepth) {
    error = "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return nlohmann::ordered_json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    std::string what = e.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> from "parse error".
    std::size_t at = what.find("] ");
    // The 2 skips the bracket and space that end the library's prefix.
    error = "not JSON: " + (at == std::string::npos ? what : what.substr(at + 2));
    return std::nullopt;
  }
}

}  // namespace bingo::engine::ui
