/*
 * Forwards a script call to Util::CallFunction and turns its results into the vector that
 * ScriptLayer returns.
 */
#include "host/lua_script_layer.h"

#include "host/util.h"

namespace bingo::host {

std::vector<ScriptValue> LuaScriptLayer::Call(std::string_view module, std::string_view function,
                                              const std::vector<ScriptValue>& args) {
  return Util::CallFunction(module, function, args).ToVector();
}

}  // namespace bingo::host
