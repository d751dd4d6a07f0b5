/*
 * Turns the JSON object of a recorded round into a ReplayCase, and writes such a case back to
 * JSON. Reading checks the shape of the members it uses and stops at the first problem, with false
 * returned and the reason in error, which the inner readers pass straight up. By then out may hold
 * part of the round, so its contents count only after a true return. The texts such as gameCfg and
 * queue are copied as they stand; their meaning is left to the replayer.
 */
#include "tools/replay/replay_input.h"

#include <limits>

namespace bingo::tools {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// Accepts whole numbers only: simdjson types 3.0 as a double, so it fails like "3" or true would.
// out is left alone on failure.
bool readInt(element e, int& out) {
  if (e.type() == element_type::INT64) {
    // value_unsafe skips the error check, which the type test just above has made needless.
    int64_t v = e.get_int64().value_unsafe();
    // The range is tested before the cast: 2147483648 fits an int64 but not an int, and must fail
    // here, not wrap to a negative number.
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
  // simdjson's get returns an error code whose zero means success, so a true condition is the
  // failure. The lookups below read the same way.
  if (e.get_array().get(a)) return false;
  out.clear();
  for (element v : a) {
    int n;
    // A bad element leaves those before it in out: [1, "x", 3] returns false with out holding 1.
    // An empty array is valid and gives an empty list.
    if (!readInt(v, n)) return false;
    out.push_back(n);
  }
  return true;
}

// A member that may be absent; present with the wrong kind is an error.
bool optionalBool(simdjson::dom::object o, const char* key, bool& out, std::string& error) {
  element e;
  // Absent and null both leave out as the caller set it, so the default has to be stored before
  // the call.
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
  // Views into the parsed document, so comparing keys copies none of them. Note that true is the
  // failure here, the reverse of the readers around it.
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

// Stops at the first bad field, when the targets before it are already written. Callers therefore
// read into a local struct and copy it to the result only after success.
bool readInts(simdjson::dom::object o, std::initializer_list<std::pair<const char*, int*>> fields,
              const char* where, std::string& error) {
  for (const auto& [key, target] : fields) {
    element e;
    if (o.at_key(key).get(e) || !readInt(e, *target)) {
      error = std::string(where) + "." + key + " is missing or not a whole number";
      return false;
    }
  }
  return true;
}

// Every part of a claimed result is needed: a part left out would be a part not checked.
bool readClaimed(element e, ClaimedResult& out, std::string& error) {
  // o is reused for the score, grid and events objects in turn; each is finished with before the
  // next lookup overwrites it.
  simdjson::dom::object claimed, o;
  if (e.get_object().get(claimed)) {
    error = "claimed is not an object";
    return false;
  }
  if (duplicateMember(claimed, "claimed", error)) return false;
  if (!requiredObject(claimed, "score", "claimed", o, error)) return false;
  round::BingoToLuaScore s;
  if (!readInts(o,
                {{"daub_score", &s.daub_score},
                 {"bingo_score", &s.bingo_score},
                 {"multi_bingo_score", &s.multi_bingo_score},
                 {"extra_score", &s.extra_score},
                 {"time_score", &s.time_score},
                 {"penalties", &s.penalties},
                 {"total", &s.total}},
                "claimed.score", error)) {
    return false;
  }
  out.score = s;
  if (!requiredObject(claimed, "grid", "claimed", o, error)) return false;
  round::BingoToLuaGrid g;
  element numbers, status;
  // The short circuit matters: readIntArray may only be given an element whose lookup succeeded.
  if (o.at_key("numbers").get(numbers) || o.at_key("status").get(status) ||
      !readIntArray(numbers, g.numbers) || !readIntArray(status, g.status)) {
    error = "claimed.grid needs numbers and status as arrays of whole numbers";
    return false;
  }
  out.grid = std::move(g);
  simdjson::dom::object achieve;
  // Events lie two levels down, so achieve must prove to be an object before events is looked up
  // in it.
  if (!requiredObject(claimed, "achieve", "claimed", achieve, error) ||
      !requiredObject(achieve, "events", "claimed.achieve", o, error)) {
    return false;
  }
  round::BingoAchieveEvents ev;
  if (!readInts(o,
                {{"room_close_type", &ev.room_close_type},
                 {"fullhouse", &ev.fullhouse},
                 {"all_perfect", &ev.all_perfect}},
                "claimed.achieve.events", error)) {
    return false;
  }
  out.events = ev;
  return true;
}

}  // namespace

bool ReadReplayCase(element round, ReplayCase& out, std::string& error) {
  simdjson::dom::object o;
  if (round.get_object().get(o)) {
    error = "the round is not a JSON object";
    return false;
  }
  // Done before any lookup, because at_key returns a single match and would hide a second one.
  if (duplicateMember(o, "the round", error)) return false;
  // Cleared field by field: a batch reading into one case reuses its buffers.
  out.room_extra_cfg.clear();
  out.operations.clear();
  out.groups = ReplayGroups{};
  out.ignore_used_number = false;
  out.claimed.reset();
  // These five are not cleared above, since a read that succeeds has overwritten each of them.
  const std::pair<const char*, std::string*> strings[] = {{"gameCfg", &out.gameCfg},
                                                          {"queue", &out.queue},
                                                          {"chessboard", &out.chessboard},
                                                          {"skill", &out.skill},
                                                          {"memory_skill", &out.memory_skill}};
  for (const auto& [key, target] : strings) {
    std::string_view text;
    // A failed lookup carries its error through get_string, so an absent member and one of the
    // wrong kind end in the same message.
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
  // Checked before the reserve, so an oversized log costs no memory here. simdjson's size() stops
  // counting at 0xFFFFFF, far above the limit of 49 * 7200 + 1000 = 353800, so a longer array
  // still fails.
  if (ops.size() > kMaxRecords) {
    error = "operations has " + std::to_string(ops.size()) + " records; a round of an hour makes at most " +
            std::to_string(kMaxRecords);
    return false;
  }
  out.operations.reserve(ops.size());
  std::size_t index = 0;
  for (element rec : ops) {
    simdjson::dom::array triple;
    round::TimelineRecord r{};
    // Exactly three elements, which also keeps k within the record in the loop below.
    bool ok = !rec.get_array().get(triple) && triple.size() == 3;
    if (ok) {  // an array that failed to read has no elements to walk
      std::size_t k = 0;
      for (element v : triple) ok = ok && readInt(v, r[k++]);
    }
    if (!ok) {
      error = "operations[" + std::to_string(index) + "] is not [frame, op, arg] of whole numbers";
      return false;
    }
    out.operations.push_back(r);
    ++index;
  }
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
    // Read into a local first: if a later part fails, out.claimed stays empty instead of holding
    // half a claim.
    ClaimedResult claimed;
    if (!readClaimed(e, claimed, error)) return false;
    out.claimed = std::move(claimed);
  }
  return true;
}

}  // namespace bingo::tools

#include <nlohmann/json.hpp>

namespace bingo::tools {

// ordered_json keeps members in the order they are added, so equal cases give equal text. A part
// that the claim lacks is left out, while readClaimed asks for score, grid and events together.
// dump throws if a text is not valid UTF-8.
std::string ReplayCaseToJson(const ReplayCase& r) {
  nlohmann::ordered_json j;
  j["gameCfg"] = r.gameCfg;
  j["queue"] = r.queue;
  j["chessboard"] = r.chessboard;
  j["skill"] = r.skill;
  j["memory_skill"] = r.memory_skill;
  j["room_extra_cfg"] = r.room_extra_cfg;
  // Made an array before the loop, so a round without records writes [] and not null, which the
  // reader would refuse.
  j["operations"] = nlohmann::ordered_json::array();
  for (const auto& rec : r.operations) j["operations"].push_back({rec[0], rec[1], rec[2]});
  j["groups"] = {{"bot", r.groups.bot}, {"auto_bingo", r.groups.auto_bingo}, {"leak", r.groups.leak}};
  j["ignore_used_number"] = r.ignore_used_number;
  if (r.claimed) {
    nlohmann::ordered_json c = nlohmann::ordered_json::object();
    if (const auto& s = r.claimed->score) {
      c["score"] = {{"daub_score", s->daub_score},
                    {"bingo_score", s->bingo_score},
                    {"multi_bingo_score", s->multi_bingo_score},
                    {"extra_score", s->extra_score},
                    {"time_score", s->time_score},
                    {"penalties", s->penalties},
                    {"total", s->total}};
    }
    if (const auto& g = r.claimed->grid) c["grid"] = {{"numbers", g->numbers}, {"status", g->status}};
    if (const auto& e = r.claimed->events) {
      // c["achieve"] starts as null and turns into an object when "events" is indexed.
      c["achieve"]["events"] = {{"room_close_type", e->room_close_type},
                                {"fullhouse", e->fullhouse},
                                {"all_perfect", e->all_perfect}};
    }
    j["claimed"] = c;
  }
  return j.dump();
}

}  // namespace bingo::tools
