#include "foundation/json_tool.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/json_nesting.h"
#include "foundation/qv_debug.h"
#include "foundation/text_format.h"

namespace bingo::foundation {

namespace {

using nlohmann::json;

// The member, when jsonData is an object that has it and it is not null.
const json* member(const json* jsonData, std::string_view key) {
  // A null pointer, a non-object, a missing key and an explicit JSON null all end as nullptr, so
  // the getters return their default for them without logging. The returned pointer points into
  // the caller's tree and is valid only as long as that member is.
  if (!jsonData || !jsonData->is_object()) return nullptr;
  auto it = jsonData->find(key);
  if (it == jsonData->end() || it->is_null()) return nullptr;
  return &*it;
}

// "-12.9" -> -12: an optional "-", digits, and anything after a "." dropped; "" -> 0.
// None for any other character or a value beyond 64 bits.
std::optional<std::int64_t> leadingWholeNumber(std::string_view text) {
  // Without a "." find gives npos, and substr then takes the whole text. Only the part before the
  // point is checked, so "12.x" reads as 12.
  std::size_t point = text.find('.');
  std::string_view head = text.substr(0, point);
  bool negative = !head.empty() && head.front() == '-';
  if (negative) head.remove_prefix(1);
  // Also reached by "-", ".5" and "-.5", which have no digits before the point and so read as 0.
  if (head.empty()) return 0;
  // Only digits may remain here, so spaces, a "+", a second "-" or an exponent as in "1e5" give
  // none.
  for (char c : head) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::string signedText = negative ? "-" + std::string(head) : std::string(head);
  return parseWholeNumber(signedText);
}

// Reals to whole numbers: nearest, a half to the even one; none outside [lo, hi].
std::optional<std::int64_t> roundReal(double v, double lo, double hi) {
  // nearbyint follows the current rounding mode, by default ties to even: 2.5 gives 2 and 3.5
  // gives 4.
  double r = std::nearbyint(v);
  // Written as a negated test so that NaN, which fails each comparison, is refused too. The bounds
  // apply after rounding: with the 32-bit limits 2147483647.4 passes, but 2147483647.5 rounds to
  // 2147483648 and is refused. The cast below needs this check, since converting an out-of-range
  // double is undefined.
  if (!(r >= lo && r <= hi)) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

}  // namespace

std::optional<json> JsonTool::Parse(std::string_view text) {
  // Depth is measured on the raw text, before a tree exists, so a text that is too deep is never
  // handed to the parser.
  if (engine::jsonNestingDepth(text, kMaxDepth) > kMaxDepth) return std::nullopt;
  // The false turns exceptions off, so bad input comes back as a discarded value, tested next.
  json tree = json::parse(text, nullptr, false);
  if (tree.is_discarded()) return std::nullopt;
  return tree;
}

// The parser stores non-negative whole numbers as unsigned and negative ones as signed, so both
// cases must sort by size: 2147483647 is Int and 2147483648 is Long. The getters rely on Int
// fitting 32 bits and Long fitting a signed 64-bit value.
JsonKind jsonKindOf(const json& value) {
  switch (value.type()) {
    case json::value_t::object:
      return JsonKind::Object;
    case json::value_t::array:
      return JsonKind::Array;
    case json::value_t::string:
      return JsonKind::String;
    case json::value_t::boolean:
      return JsonKind::Boolean;
    case json::value_t::number_integer: {
      auto v = value.get<std::int64_t>();
      return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()
                 ? JsonKind::Int
                 : JsonKind::Long;
    }
    case json::value_t::number_unsigned: {
      auto v = value.get<std::uint64_t>();
      if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return JsonKind::Int;
      if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return JsonKind::Long;
      // Too large for a signed 64-bit value, so it is treated as a real. GetInt and GetLong then
      // refuse it in their range check instead of wrapping it to a negative number.
      return JsonKind::Double;
    }
    case json::value_t::number_float:
      return JsonKind::Double;
    default:
      return JsonKind::None;
  }
}

const char* jsonKindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::Object:
      return "Object";
    case JsonKind::Array:
      return "Array";
    case JsonKind::String:
      return "String";
    case JsonKind::Int:
      return "Int";
    case JsonKind::Long:
      return "Long";
    case JsonKind::Double:
      return "Double";
    case JsonKind::Boolean:
      return "Boolean";
    case JsonKind::None:
      break;
  }
  return "None";
}

std::string JsonTool::Quote(std::string_view text) {
  return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

bool JsonTool::ContainsKey(const json* jsonData, std::string_view key) {
  // A member whose value is null counts as present here, although the getters treat it as missing.
  return jsonData && jsonData->is_object() && jsonData->contains(key);
}

std::string JsonTool::GetString(const json* jsonData, std::string_view key, std::string_view defaultValue) {
  const json* m = member(jsonData, key);
  if (!m) return std::string(defaultValue);
  switch (jsonKindOf(*m)) {
    case JsonKind::String:
      return m->get<std::string>();
    case JsonKind::Boolean:
      return m->get<bool>() ? "True" : "False";
    case JsonKind::Int:
    case JsonKind::Long:
      return m->is_number_unsigned() ? std::to_string(m->get<std::uint64_t>())
                                     : std::to_string(m->get<std::int64_t>());
    case JsonKind::Double:
      // Whole numbers above the signed 64-bit range come here as well, so their low digits can be
      // lost in the double.
      return textOfReal(m->get<double>());
    default:
      // Objects and arrays come back as compact JSON text.
      return m->dump(-1, ' ', false, json::error_handler_t::replace);
  }
}

namespace {

// What differs between the number getters: how a text, a whole number and a real convert, and
// the words of their logs. NumberMember below is the walk they share.
struct IntRules {
  using Value = std::int32_t;
  static void LogShape(JsonKind kind, std::string_view key) {
    QVDebug::LogAlwaysConcat(">>>>>【解析】GetInt error1:", jsonKindName(kind), ",key:", key);
  }
  static void LogOther(JsonKind kind, std::string_view key) {
    QVDebug::LogAlwaysConcat(">>>>>【解析】GetInt error3:", jsonKindName(kind), ",", key);
  }
  static std::optional<Value> FromText(const std::string& text, std::string_view key) {
    auto v = leadingWholeNumber(text);
    if (!v || *v < std::numeric_limits<Value>::min() || *v > std::numeric_limits<Value>::max()) {
      QVDebug::LogAlwaysConcat(">>>>>【解析】GetInt error2:", key);
      return std::nullopt;
    }
    return static_cast<Value>(*v);
  }
  static Value FromInt(const json& m) { return static_cast<Value>(m.get<std::int64_t>()); }
  // Cut to 32 bits, as a narrowing cast does.
  static Value FromLong(const json& m) {
    return static_cast<Value>(static_cast<std::uint32_t>(m.get<std::uint64_t>() & 0xFFFFFFFFu));
  }
  static std::optional<Value> FromReal(double d) {
    if (auto v = roundReal(d, -2147483648.0, 2147483647.0)) return static_cast<Value>(*v);
    return std::nullopt;
  }
};

struct LongRules {
  using Value = std::int64_t;
  static void LogShape(JsonKind kind, std::string_view) {
    QVDebug::LogAlwaysConcat(">>>>>【解析】GetLong error1:", jsonKindName(kind));
  }
  static void LogOther(JsonKind kind, std::string_view) {
    QVDebug::LogAlwaysConcat(">>>>>【解析】GetLong error3:", jsonKindName(kind));
  }
  static std::optional<Value> FromText(const std::string& text, std::string_view) {
    auto v = leadingWholeNumber(text);
    if (!v) QVDebug::LogAlwaysConcat(">>>>>【解析】GetLong error2:", "String");
    return v;
  }
  static Value FromInt(const json& m) { return m.get<std::int64_t>(); }
  static Value FromLong(const json& m) { return m.get<std::int64_t>(); }
  // 2^63 itself is out of range, so the upper bound is the largest double below it.
  static std::optional<Value> FromReal(double d) {
    return roundReal(d, -9223372036854775808.0, 9223372036854774784.0);
  }
};

struct FloatRules {
  using Value = float;
  static void LogShape(JsonKind kind, std::string_view key) {
    QVDebug::LogAlwaysConcat(">>>>>【解析】GetFloat error1:", jsonKindName(kind), ",key:", key);
  }
  static void LogOther(JsonKind kind, std::string_view key) {
    QVDebug::LogAlwaysConcat(">>>>>【解析】GetFloat error3:", jsonKindName(kind), ",", key);
  }
  static std::optional<Value> FromText(const std::string& text, std::string_view key) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      char c = text[i];
      if (!((c >= '0' && c <= '9') || c == '.' || (c == '-' && i == 0))) {
        QVDebug::LogAlwaysConcat(">>>>>【解析】GetFloat error2:", key);
        return std::nullopt;
      }
    }
    float v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
  }
  static Value FromInt(const json& m) { return m.get<float>(); }
  static Value FromLong(const json& m) { return m.get<float>(); }
  static std::optional<Value> FromReal(double d) { return static_cast<float>(d); }
};

template <typename Rules>
typename Rules::Value NumberMember(const json* jsonData, std::string_view key,
                                   typename Rules::Value defaultValue) {
  const json* m = member(jsonData, key);
  if (!m) return defaultValue;
  JsonKind kind = jsonKindOf(*m);
  switch (kind) {
    case JsonKind::Object:
    case JsonKind::Array:
      Rules::LogShape(kind, key);
      return defaultValue;
    case JsonKind::String:
      return Rules::FromText(m->get_ref<const std::string&>(), key).value_or(defaultValue);
    case JsonKind::Int:
      return Rules::FromInt(*m);
    case JsonKind::Long:
      return Rules::FromLong(*m);
    case JsonKind::Double:
      if (auto v = Rules::FromReal(m->get<double>())) return *v;
      break;
    case JsonKind::Boolean:
      return m->get<bool>() ? 1 : 0;
    case JsonKind::None:
      break;
  }
  Rules::LogOther(kind, key);
  return defaultValue;
}

}  // namespace

std::int32_t JsonTool::GetInt(const json* jsonData, std::string_view key, std::int32_t defaultValue) {
  return NumberMember<IntRules>(jsonData, key, defaultValue);
}

std::int64_t JsonTool::GetLong(const json* jsonData, std::string_view key, std::int64_t defaultValue) {
  return NumberMember<LongRules>(jsonData, key, defaultValue);
}

float JsonTool::GetFloat(const json* jsonData, std::string_view key, float defaultValue) {
  return NumberMember<FloatRules>(jsonData, key, defaultValue);
}

}  // namespace bingo::foundation
