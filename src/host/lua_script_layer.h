#pragma once

#include "host/script_layer.h"

namespace bingo::host {

// The script layer of the running client: calls go to the Lua state through Util.CallFunction
// (none while no LuaManager is registered).
class LuaScriptLayer final : public ScriptLayer {
 public:
  std::vector<ScriptValue> Call(std::string_view module, std::string_view function,
                                const std::vector<ScriptValue>& args) override;
};

}  // namespace bingo::host
