/*
 * Lets a test steer code that calls scripts and then inspect those calls: the test fills the
 * answers first, runs the code, and afterwards asks how often a function was called or with what
 * arguments.
 */
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "host/script_layer.h"

namespace bingo::testing {

// A script layer that records every call and answers from a table keyed "Module.Function"
// (and, for calls with a text argument, "Module.Function:argument" first).
class RecordingScriptLayer final : public host::ScriptLayer {
 public:
  struct Recorded {
    std::string module;
    std::string function;
    std::vector<host::ScriptValue> args;
  };

  std::vector<host::ScriptValue> Call(std::string_view module, std::string_view function,
                                      const std::vector<host::ScriptValue>& args) override {
    // Recorded before the lookup, so a call without an answer still counts. The names are copied
    // because the views may not outlive the call.
    calls.push_back({std::string(module), std::string(function), args});
    std::string key = std::string(module) + "." + std::string(function);
    if (!args.empty()) {
      // A first argument that is not text, or has no entry of its own, falls through to the plain
      // key.
      if (const auto* text = std::get_if<std::string>(&args.front())) {
        auto hit = answers.find(key + ":" + *text);
        if (hit != answers.end()) return hit->second;
      }
    }
    auto hit = answers.find(key);
    return hit == answers.end() ? std::vector<host::ScriptValue>{} : hit->second;
  }

  std::size_t count(const std::string& module, const std::string& function) const {
    std::size_t n = 0;
    for (const auto& c : calls) n += c.module == module && c.function == function;
    return n;
  }
  // Searches from the newest call and gives null if there was none. A later Call can reallocate
  // the vector and leave the pointer dangling.
  const Recorded* last(const std::string& module, const std::string& function) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->module == module && it->function == function) return &*it;
    }
    return nullptr;
  }

  std::map<std::string, std::vector<host::ScriptValue>> answers;
  std::vector<Recorded> calls;
};

}  // namespace bingo::testing
