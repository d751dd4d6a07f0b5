#pragma once

#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace bingo::foundation {

// Field readers for records mapped from JSON by field name. A missing member keeps the field's
// default; a member of the wrong kind, or a number the field cannot hold, is a mapping error
// (thrown, and turned into "no record" by GameTool::JsonToObject). Unlike a plain conversion,
// a number out of the field's range never reaches the field.
struct JsonFields {
  static void read(const nlohmann::json& v, int& out, const char* key) {
    if (v.is_number_integer() || v.is_number_unsigned()) {
      if (v.is_number_unsigned()
              ? v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
              : (v.get<std::int64_t>() < std::numeric_limits<int>::min() ||
                 v.get<std::int64_t>() > std::numeric_limits<int>::max())) {
        fail(key);
      }
      out = static_cast<int>(v.get<std::int64_t>());
    } else if (v.is_number_float()) {
      double d = v.get<double>();
      if (!(d >= -2147483648.0 && d < 2147483648.0)) fail(key);
      out = static_cast<int>(d);  // toward zero, as a plain conversion
    } else if (v.is_boolean()) {
      out = v.get<bool>() ? 1 : 0;
    } else {
      fail(key);
    }
  }
  static void read(const nlohmann::json& v, float& out, const char* key) {
    if (!v.is_number()) fail(key);
    double d = v.get<double>();
    if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) fail(key);
    out = static_cast<float>(d);
  }
  static void read(const nlohmann::json& v, std::string& out, const char* key) {
    if (!v.is_string()) fail(key);
    out = v.get<std::string>();
  }
  template <class T>
  static void read(const nlohmann::json& v, std::vector<T>& out, const char* key) {
    if (!v.is_array()) fail(key);
    out.clear();
    out.reserve(v.size());
    for (const auto& e : v) {
      T item{};
      read(e, item, key);
      out.push_back(std::move(item));
    }
  }
  static void read(const nlohmann::json& v, std::map<std::string, std::string>& out, const char* key) {
    if (!v.is_object()) fail(key);
    out.clear();
    for (auto it = v.begin(); it != v.end(); ++it) read(it.value(), out[it.key()], key);
  }
  // Records that have a from_json of their own.
  template <class T, class = decltype(from_json(std::declval<const nlohmann::json&>(), std::declval<T&>()))>
  static void read(const nlohmann::json& v, T& out, const char*) {
    from_json(v, out);
  }

  // The member key of j, when there is one, into out.
  template <class T>
  static void member(const nlohmann::json& j, const char* key, T& out) {
    if (!j.is_object()) fail(key);
    auto it = j.find(key);
    if (it != j.end()) read(*it, out, key);
  }

 private:
  [[noreturn]] static void fail(const char* key) {
    throw std::invalid_argument(std::string("member \"") + key + "\" is not of its field's kind or range");
  }
};

}  // namespace bingo::foundation
