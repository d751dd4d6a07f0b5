#pragma once
#include <simdjson.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace bingo::replay {

// Builds the same tree the tree library builds from a text, by way of the much faster parser; none
// where the two could read it differently (escapes, a negative zero, deep nesting, anything the
// faster one refuses), and the caller then parses the text as before.
class JsonTreeReader {
 public:
  std::optional<nlohmann::json> Read(std::string_view text);

 private:
  bool convert(simdjson::dom::element value, nlohmann::json& out, int depth);

  simdjson::dom::parser parser_;
};

}  // namespace bingo::replay
