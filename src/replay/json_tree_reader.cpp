#include "replay/json_tree_reader.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace bingo::replay {

namespace {
// Well below the tree library's own nesting limit, so that a text near it takes the usual path.
constexpr int kMaxDepth = 200;
}  // namespace

std::optional<nlohmann::json> JsonTreeReader::Read(std::string_view text) {
  // The tree library keeps "-0" as a signed integer, which the value alone cannot tell from "0";
  // escapes (lone surrogates among them) are left to it as well.
  if (text.empty() || text.find("\\u") != std::string_view::npos || text.find("-0") != std::string_view::npos)
    return std::nullopt;
  simdjson::dom::element root;
  if (parser_.parse(text.data(), text.size(), true).get(root)) return std::nullopt;
  nlohmann::json tree;
  if (!convert(root, tree, 0)) return std::nullopt;
  return tree;
}

bool JsonTreeReader::convert(simdjson::dom::element value, nlohmann::json& out, int depth) {
  using simdjson::dom::element_type;
  switch (value.type()) {
    case element_type::OBJECT: {
      if (depth >= kMaxDepth) return false;
      out = nlohmann::json::object();
      const simdjson::dom::object members = value.get_object().value_unsafe();
      for (auto field : members) {
        // A member given twice keeps its last value, as the tree library's parser does.
        if (!convert(field.value, out[std::string(field.key)], depth + 1)) return false;
      }
      return true;
    }
    case element_type::ARRAY: {
      if (depth >= kMaxDepth) return false;
      out = nlohmann::json::array();
      const simdjson::dom::array items = value.get_array().value_unsafe();
      for (auto item : items) {
        out.push_back(nullptr);
        if (!convert(item, out.back(), depth + 1)) return false;
      }
      return true;
    }
    case element_type::STRING:
      out = std::string(value.get_string().value_unsafe());
      return true;
    case element_type::INT64: {
      // The tree library keeps every integer without a sign as unsigned.
      const std::int64_t v = value.get_int64().value_unsafe();
      if (v >= 0) {
        out = static_cast<std::uint64_t>(v);
      } else {
        out = v;
      }
      return true;
    }
    case element_type::UINT64:
      out = value.get_uint64().value_unsafe();
      return true;
    case element_type::DOUBLE: {
      const double v = value.get_double().value_unsafe();
      if (v == 0 && std::signbit(v)) return false;  // a negative zero by underflow
      out = v;
      return true;
    }
    case element_type::BOOL:
      out = value.get_bool().value_unsafe();
      return true;
    case element_type::NULL_VALUE:
      out = nullptr;
      return true;
  }
  return false;
}

}  // namespace bingo::replay
