/*
 * Maps a configuration text onto a BingoServerGameCfg through simdjson, without building a second
 * tree. Read screens and parses the text, then readMembers pairs each wanted key with a field and
 * hands its value to the readValue overload for that field's type. Those overloads recurse through
 * arrays and nested records. A false from any of them travels straight up and becomes a null
 * result, so a half-filled record is never returned.
 */
#include "replay/game_cfg_reader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace bingo::replay {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Fractions are cut, so 2.9 gives 2 and -2.9 gives -2, and true gives 1. Text, null, arrays and
// objects are refused, as is 2147483648, one above the largest int.
bool readValue(element v, int& out) {
  switch (v.type()) {
    case element_type::INT64: {
      const std::int64_t n = v.get_int64().value_unsafe();
      if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) return false;
      out = static_cast<int>(n);
      return true;
    }
    case element_type::UINT64:
      return false;  // above every int64, so above every int
    case element_type::DOUBLE: {
      const double d = v.get_double().value_unsafe();
      // Checked before the cast, since converting an out-of-range double to int is undefined. The
      // negated form also refuses NaN.
      if (!(d >= -2147483648.0 && d < 2147483648.0)) return false;
      out = static_cast<int>(d);  // toward zero, as a plain conversion
      return true;
    }
    case element_type::BOOL:
      out = v.get_bool().value_unsafe() ? 1 : 0;
      return true;
    default:
      return false;
  }
}

// Unlike the int overload, this one refuses true and false. A number beyond float's range, such as
// 1e39, is refused before the narrowing cast.
bool readValue(element v, float& out) {
  double d;
  switch (v.type()) {
    case element_type::INT64:
      d = static_cast<double>(v.get_int64().value_unsafe());
      break;
    case element_type::UINT64:
      d = static_cast<double>(v.get_uint64().value_unsafe());
      break;
    case element_type::DOUBLE:
      d = v.get_double().value_unsafe();
      break;
    default:
      return false;
  }
  if (!(std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()))) return false;
  out = static_cast<float>(d);
  return true;
}

bool readValue(element v, std::string& out) {
  std::string_view text;
  if (v.get_string().get(text)) return false;
  // Copies the characters, because the view points into the parser's buffer, which the next parse
  // overwrites.
  out.assign(text);
  return true;
}

// Declared ahead of the templates that call them: these overloads sit in an unnamed namespace that
// argument-dependent lookup does not search for these argument types, so a template body finds
// only those declared above it.
template <class T>
bool readValue(element v, std::vector<T>& out);
bool readValue(element v, round::BingoSkillCfgItem& out);
bool readValue(element v, round::ServerSkillCfg& out);
bool readValue(element v, round::BingoChooseCfg& out);

template <class T>
bool readValue(element v, std::vector<T>& out) {
  simdjson::dom::array items;
  if (v.get_array().get(items)) return false;
  out.clear();
  out.reserve(items.size());
  for (element item : items) {
    // A fresh value for each item, so a member missing from one item gets its default and not the
    // previous item's value.
    T value{};
    if (!readValue(item, value)) return false;
    out.push_back(std::move(value));
  }
  return true;
}

// The members of an object, each read into its field: the last of a member given twice counts,
// a missing one keeps the field's default.
template <class T>
struct Field {
  std::string_view key;
  T* target;
};
// Deduces T from the target, which lets readMembers pick the readValue overload at compile time.
template <class T>
Field<T> field(std::string_view key, T& target) {
  return {key, &target};
}

// Collects first and converts afterwards, so only the last of a repeated member is checked:
// {"id":"x","id":2} reads as 2. Members with unlisted keys are ignored.
template <class... Fields>
bool readMembers(element v, const Field<Fields>&... fields) {
  simdjson::dom::object o;
  if (v.get_object().get(o)) return false;
  constexpr std::size_t n = sizeof...(Fields);
  const std::string_view keys[n] = {fields.key...};
  std::optional<element> last[n];
  for (auto member : o) {
    for (std::size_t k = 0; k < n; ++k) {
      if (member.key == keys[k]) last[k] = member.value;
    }
  }
  std::size_t k = 0;
  // k moves in step with the pack, by one in either branch, so last[k] belongs to the current
  // field. The && fold runs left to right and stops at the first refusal.
  return ((last[k] ? readValue(*last[k++], *fields.target) : (++k, true)) && ...);
}

// A member not listed here is skipped silently and its field keeps the default, so a new field
// needs its own entry.
bool readValue(element v, round::BingoSkillCfgItem& out) {
  return readMembers(v, field("id", out.id), field("type", out.type), field("level", out.level),
                     field("energy", out.energy), field("factor", out.factor),
                     field("duration", out.duration), field("description", out.description),
                     field("use_time", out.use_time), field("upgrade", out.upgrade),
                     field("effect", out.effect), field("time", out.time), field("pause", out.pause));
}

bool readValue(element v, round::ServerSkillCfg& out) {
  return readMembers(v, field("type", out.type), field("config", out.config));
}

bool readValue(element v, round::BingoChooseCfg& out) {
  return readMembers(v, field("id", out.id), field("add_score", out.add_score),
                     field("skill_config", out.skill_config), field("bingo_score", out.bingo_score));
}

}  // namespace

// An object with neither key, such as {}, still gives a record rather than null; a root that is
// not an object gives null.
round::SharedGameCfg GameCfgReader::Read(std::string_view text) {
  // The tree library reads "-0" as an integer and the fast parser as a float, which a float field
  // would tell apart; escapes (lone surrogates among them) are left to it as well.
  if (text.empty() || text.find("\\u") != std::string_view::npos || text.find("-0") != std::string_view::npos)
    return nullptr;
  element root;
  // The true lets simdjson copy the text into a padded buffer, so the caller's view needs no
  // padding. root refers to storage in parser_, so one reader must not serve two threads at once.
  if (parser_.parse(text.data(), text.size(), true).get(root)) return nullptr;
  round::BingoServerGameCfg cfg;
  if (!readMembers(root, field("choose_config", cfg.choose_config), field("all_configs", cfg.all_configs)))
    return nullptr;
  // Has to come after the mapping has filled cfg and before the record is shared as const.
  cfg.SyncData();
  return std::make_shared<const round::BingoServerGameCfg>(std::move(cfg));
}

}  // namespace bingo::replay
