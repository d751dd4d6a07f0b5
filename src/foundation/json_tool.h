#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace bingo::foundation {

// Value kinds as the logs name them.
enum class JsonKind {
  None = 0,
  Object = 1,
  Array = 2,
  String = 3,
  Int = 4,
  Long = 5,
  Double = 6,
  Boolean = 7
};
JsonKind jsonKindOf(const nlohmann::json& value);
const char* jsonKindName(JsonKind kind);

// Lenient typed reads from a parsed JSON object (which may be missing: null pointer). Numbers
// that arrive as texts and whole numbers that arrive as reals are read; what cannot be read is
// logged (every build) and gives the default. Never throws.
class JsonTool {
 public:
  // Deeper nesting is refused at parse time: walking or copying such a tree would exhaust the stack.
  static constexpr int kMaxDepth = 256;

  // The parsed text; none when it is not JSON or nests deeper than kMaxDepth.
  static std::optional<nlohmann::json> Parse(std::string_view text);

  // A text as a JSON string literal, quotes and escapes included (bad UTF-8 replaced).
  static std::string Quote(std::string_view text);
  static bool ContainsKey(const nlohmann::json* jsonData, std::string_view key);
  static std::string GetString(const nlohmann::json* jsonData, std::string_view key,
                               std::string_view defaultValue);
  static std::int32_t GetInt(const nlohmann::json* jsonData, std::string_view key, std::int32_t defaultValue);
  static std::int64_t GetLong(const nlohmann::json* jsonData, std::string_view key,
                              std::int64_t defaultValue);
  static float GetFloat(const nlohmann::json* jsonData, std::string_view key, float defaultValue);
};

}  // namespace bingo::foundation
