#include "replay/replay_input.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace bingo::replay {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

bool readInt(element e, int& out) {
  if (e.type() == element_type::INT64) {
    int64_t v = e.get_int64().value_unsafe();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }
  if (e.type() == element_type::UINT64) {
    uint64_t v = e.get_uint64().value_unsafe();
    if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
    out = static_cast<int>(v);
    return true;
  }
  return false;
}

bool readIntArray(element e, std::vector<int>& out) {
  simdjson::dom::array a;
  if (e.get_array().get(a)) return false;
  out.clear();
  for (element v : a) {
    int n;
    if (!readInt(v, n)) return false;
    out.push_back(n);
  }
  return true;
}

// A member that may be absent; present with the wrong kind is an error.
bool optionalBool(simdjson::dom::object o, const char* key, bool& out, std::string& error) {
  element e;
  if (o.at_key(key).get(e)) return true;
  if (e.is_null()) return true;
  if (e.get_bool().get(out)) {
    error = std::string(key) + " is not true or false";
    return false;
  }
  return true;
}

// A member twice: readers differ on which one counts, so such an object means nothing certain.
// where names the object, with its key when member is given (the name is built only for the error).
bool duplicateMember(simdjson::dom::object o, std::string_view where, std::string& error,
                     std::string_view member = {}) {
  std::string_view keys[32];
  std::size_t n = 0;
  for (auto field : o) {
    for (std::size_t i = 0; i < n; ++i) {
      if (keys[i] == field.key) {
        error = std::string(where);
        if (!member.empty()) error.append(".").append(member);
        error += " has the member " + std::string(field.key) + " twice";
        return true;
      }
    }
    if (n < std::size(keys)) keys[n++] = field.key;
  }
  return false;
}

// An object member that must be there; its name for errors is where.key.
bool requiredObject(simdjson::dom::object o, const char* key, std::string_view where,
                    simdjson::dom::object& out, std::string& error) {
  element e;
  if (o.at_key(key).get(e) || e.get_object().get(out)) {
    error = std::string(where) + "." + key + " is missing or not an object";
    return false;
  }
  return !duplicateMember(out, where, error, key);
}

template <typename Part, std::size_t N>
bool readFields(simdjson::dom::object o, Part& part, const round::ResultField<Part> (&fields)[N],
                const char* where, std::string& error) {
  for (const auto& field : fields) {
    element e;
    if (o.at_key(field.key).get(e) || !readInt(e, part.*field.member)) {
      error = std::string(where) + "." + std::string(field.key) + " is missing or not a whole number";
      return false;
    }
  }
  return true;
}

// Every part of a claimed result is needed: a part left out would be a part not checked.
bool readClaimed(element e, ClaimedResult& out, std::string& error) {
  simdjson::dom::object claimed, o;
  if (e.get_object().get(claimed)) {
    error = "claimed is not an object";
    return false;
  }
  if (duplicateMember(claimed, "claimed", error)) return false;
  if (!requiredObject(claimed, "score", "claimed", o, error)) return false;
  round::BingoToLuaScore s;
  if (!readFields(o, s, round::kScoreFields, "claimed.score", error)) return false;
  out.score = s;
  if (!requiredObject(claimed, "grid", "claimed", o, error)) return false;
  round::BingoToLuaGrid g;
  element numbers, status;
  if (o.at_key("numbers").get(numbers) || o.at_key("status").get(status) ||
      !readIntArray(numbers, g.numbers) || !readIntArray(status, g.status)) {
    error = "claimed.grid needs numbers and status as arrays of whole numbers";
    return false;
  }
  out.grid = std::move(g);
  simdjson::dom::object achieve;
  if (!requiredObject(claimed, "achieve", "claimed", achieve, error) ||
      !requiredObject(achieve, "events", "claimed.achieve", o, error)) {
    return false;
  }
  round::BingoAchieveEvents ev;
  if (!readFields(o, ev, round::kAchieveEventFields, "claimed.achieve.events", error)) return false;
  out.events = ev;
  return true;
}

bool readOperations(simdjson::dom::array ops, std::vector<round::TimelineRecord>& out, std::string& error) {
  if (ops.size() > kMaxRecords) {
    error = "operations has " + std::to_string(ops.size()) + " records; a round of an hour makes at most " +
            std::to_string(kMaxRecords);
    return false;
  }
  out.reserve(ops.size());
  std::size_t index = 0;
  for (element rec : ops) {
    simdjson::dom::array triple;
    round::TimelineRecord r{};
    bool ok = !rec.get_array().get(triple) && triple.size() == 3;
    if (ok) {  // an array that failed to read has no elements to walk
      std::size_t k = 0;
      for (element v : triple) ok = ok && readInt(v, r[k++]);
    }
    if (!ok) {
      error = "operations[" + std::to_string(index) + "] is not [frame, op, arg] of whole numbers";
      return false;
    }
    out.push_back(r);
    ++index;
  }
  return true;
}

// A plain reader of the text: each step false where the text is not as an honest client writes
// it, so that the caller falls back to the document tree.
class PlainText {
 public:
  explicit PlainText(std::string_view text) : t_(text) {}
  std::size_t at() const { return at_; }
  std::size_t left() const { return t_.size() - at_; }
  std::size_t countAhead(char c) const {
    return static_cast<std::size_t>(std::count(t_.begin() + static_cast<std::ptrdiff_t>(at_), t_.end(), c));
  }
  void skipSpace() {
    while (at_ < t_.size() && (t_[at_] == ' ' || t_[at_] == '\n' || t_[at_] == '\r' || t_[at_] == '\t'))
      ++at_;
  }
  bool take(char c) {
    skipSpace();
    if (at_ >= t_.size() || t_[at_] != c) return false;
    ++at_;
    return true;
  }
  // c right here, without spaces before it.
  bool takeHere(char c) {
    if (at_ >= t_.size() || t_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool peek(char c) {
    skipSpace();
    return at_ < t_.size() && t_[at_] == c;
  }
  // A string without escapes (a key); false for any other.
  bool plainString(std::string_view& out) {
    if (!take('"')) return false;
    const std::size_t start = at_;
    while (at_ < t_.size() && t_[at_] != '"') {
      if (t_[at_] == '\\') return false;
      ++at_;
    }
    if (at_ >= t_.size()) return false;
    out = t_.substr(start, at_ - start);
    ++at_;
    return true;
  }
  // Any value, skipped by its brackets and strings; the document tree checks it later.
  bool skipValue() {
    skipSpace();
    int depth = 0;
    while (at_ < t_.size()) {
      const char c = t_[at_];
      if (c == '"') {
        if (!skipStringBody()) return false;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        if (depth == 0) return true;
        --depth;
      } else if (c == ',' && depth == 0) {
        return true;
      }
      ++at_;
    }
    return false;
  }
  // From an opening quote to its closing one (at_ left on it), by whole runs between quotes.
  bool skipStringBody() {
    for (;;) {
      const void* q = std::memchr(t_.data() + at_ + 1, '"', t_.size() - at_ - 1);
      if (!q) return false;
      at_ = static_cast<std::size_t>(static_cast<const char*>(q) - t_.data());
      std::size_t slashes = 0;
      while (t_[at_ - 1 - slashes] == '\\') ++slashes;
      if (slashes % 2 == 0) return true;
    }
  }
  // A record written without spaces, each number of at most nine digits, as the client writes
  // them; false (nothing taken) for any other, which the general steps then read.
  bool compactRecord(round::TimelineRecord& r) {
    const char* p = t_.data() + at_;
    const char* end = t_.data() + t_.size();
    if (p == end || *p != '[') return false;
    ++p;
    for (std::size_t k = 0; k < 3; ++k) {
      const bool negative = p < end && *p == '-';
      if (negative) ++p;
      const char* first = p;
      // Ten digits are read to tell a tenth apart; they need more room than an int.
      long long v = 0;
      while (p < end && *p >= '0' && *p <= '9' && p - first < 10) v = v * 10 + (*p++ - '0');
      const auto digits = p - first;
      if (digits == 0 || digits > 9 || (*first == '0' && (digits > 1 || negative))) return false;
      if (p == end || *p != (k < 2 ? ',' : ']')) return false;
      ++p;
      r[k] = static_cast<int>(negative ? -v : v);
    }
    at_ = static_cast<std::size_t>(p - t_.data());
    return true;
  }
  // A whole number in int range, written as JSON writes it (no leading zero, no "-0").
  bool integer(int& out) {
    skipSpace();
    bool negative = at_ < t_.size() && t_[at_] == '-';
    if (negative) ++at_;
    const std::size_t start = at_;
    long long v = 0;
    while (at_ < t_.size() && t_[at_] >= '0' && t_[at_] <= '9' && at_ - start < 11) {
      v = v * 10 + (t_[at_] - '0');
      ++at_;
    }
    const std::size_t digits = at_ - start;
    if (digits == 0 || digits > 10 || (t_[start] == '0' && (digits > 1 || negative))) return false;
    if (at_ < t_.size() && (t_[at_] == '.' || t_[at_] == 'e' || t_[at_] == 'E')) return false;
    if (negative) v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
  }

 private:
  std::string_view t_;
  std::size_t at_ = 0;
};

bool readRecords(PlainText& text, std::vector<round::TimelineRecord>& out) {
  out.clear();
  if (!text.take('[')) return false;
  // A long round: room for as many records as closing brackets follow (at most kMaxRecords),
  // not growth by doubling. Short ones reuse the room of the rounds before.
  if (text.left() > (std::size_t{1} << 16))
    out.reserve(std::min<std::size_t>(text.countAhead(']'), kMaxRecords));
  if (text.take(']')) return true;
  do {
    round::TimelineRecord r;
    if (!text.compactRecord(r) &&
        (!text.take('[') || !text.integer(r[0]) || !text.take(',') || !text.integer(r[1]) ||
         !text.take(',') || !text.integer(r[2]) || !text.take(']'))) {
      return false;
    }
    if (out.size() >= kMaxRecords) return false;
    out.push_back(r);
  } while (text.takeHere(',') || text.take(','));
  return text.take(']');
}

}  // namespace

bool ReadOperationsText(std::string_view object, std::vector<round::TimelineRecord>& out, TextSpan& span) {
  PlainText text(object);
  if (!text.take('{')) return false;
  bool found = false;
  if (text.peek('}')) return false;
  do {
    std::string_view key;
    if (!text.plainString(key) || !text.take(':')) return false;
    if (key == "operations") {
      if (found) return false;  // twice: the whole object's reader reports it
      found = true;
      text.skipSpace();
      span.begin = text.at();
      if (!readRecords(text, out)) return false;
      span.end = text.at();
    } else if (!text.skipValue()) {
      return false;
    }
  } while (text.take(','));
  return found && text.take('}');
}

bool ReadReplayCase(element round, ReplayCase& out, std::string& error, bool operationsRead) {
  simdjson::dom::object o;
  if (round.get_object().get(o)) {
    error = "the round is not a JSON object";
    return false;
  }
  if (duplicateMember(o, "the round", error)) return false;
  // Cleared field by field: a batch reading into one case reuses its buffers.
  out.room_extra_cfg.clear();
  if (!operationsRead) out.operations.clear();
  out.groups = ReplayGroups{};
  out.ignore_used_number = false;
  out.claimed.reset();
  const std::pair<const char*, std::string*> strings[] = {{"gameCfg", &out.gameCfg},
                                                          {"queue", &out.queue},
                                                          {"chessboard", &out.chessboard},
                                                          {"skill", &out.skill},
                                                          {"memory_skill", &out.memory_skill}};
  for (const auto& [key, target] : strings) {
    std::string_view text;
    if (o.at_key(key).get_string().get(text)) {
      error = std::string("missing ") + key + " (a text)";
      return false;
    }
    target->assign(text);
  }
  element e;
  if (!o.at_key("room_extra_cfg").get(e) && !e.is_null()) {
    std::string_view text;
    if (e.get_string().get(text)) {
      error = "room_extra_cfg is not a text";
      return false;
    }
    out.room_extra_cfg.assign(text);
  }
  simdjson::dom::array ops;
  if (o.at_key("operations").get_array().get(ops)) {
    error = "missing operations (an array of [frame, op, arg])";
    return false;
  }
  if (!operationsRead && !readOperations(ops, out.operations, error)) return false;
  if (!o.at_key("groups").get(e) && !e.is_null()) {
    simdjson::dom::object groups;
    if (e.get_object().get(groups)) {
      error = "groups is not an object";
      return false;
    }
    if (duplicateMember(groups, "groups", error)) return false;
    if (!optionalBool(groups, "bot", out.groups.bot, error) ||
        !optionalBool(groups, "auto_bingo", out.groups.auto_bingo, error) ||
        !optionalBool(groups, "leak", out.groups.leak, error)) {
      return false;
    }
  }
  if (!optionalBool(o, "ignore_used_number", out.ignore_used_number, error)) return false;
  if (!o.at_key("claimed").get(e) && !e.is_null()) {
    ClaimedResult claimed;
    if (!readClaimed(e, claimed, error)) return false;
    out.claimed = std::move(claimed);
  }
  return true;
}

}  // namespace bingo::replay

#include <nlohmann/json.hpp>

namespace bingo::replay {

std::string ReplayCaseToJson(const ReplayCase& r) {
  nlohmann::ordered_json j;
  j["gameCfg"] = r.gameCfg;
  j["queue"] = r.queue;
  j["chessboard"] = r.chessboard;
  j["skill"] = r.skill;
  j["memory_skill"] = r.memory_skill;
  j["room_extra_cfg"] = r.room_extra_cfg;
  j["operations"] = nlohmann::ordered_json::array();
  for (const auto& rec : r.operations) j["operations"].push_back({rec[0], rec[1], rec[2]});
  j["groups"] = {{"bot", r.groups.bot}, {"auto_bingo", r.groups.auto_bingo}, {"leak", r.groups.leak}};
  j["ignore_used_number"] = r.ignore_used_number;
  if (r.claimed) {
    nlohmann::ordered_json c = nlohmann::ordered_json::object();
    if (const auto& s = r.claimed->score) {
      for (const auto& field : round::kScoreFields) c["score"][std::string(field.key)] = (*s).*field.member;
    }
    if (const auto& g = r.claimed->grid) c["grid"] = {{"numbers", g->numbers}, {"status", g->status}};
    if (const auto& e = r.claimed->events) {
      for (const auto& field : round::kAchieveEventFields)
        c["achieve"]["events"][std::string(field.key)] = (*e).*field.member;
    }
    j["claimed"] = c;
  }
  return j.dump();
}

}  // namespace bingo::replay
