/*
 * Runs one script inside the fully started client and turns its outcome into an exit code. The
 * script text is read first, then the host starts and must report its own scripts as running
 * without errors before the test script gets its turn. From there the host's world and the rounds
 * advance together in fixed steps. The replaced os.exit and the frame loop meet in one shared
 * optional code: empty means the script has not finished yet.
 */
#include "app/lua_probe.h"

#include <lua.hpp>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/client_host.h"
#include "app/script_round.h"
#include "ui/game_globle_extansion.h"
#include "ui/load_panel.h"
#include "host/lua_manager.h"

namespace bingo::app {

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// 1800 frames of 1/60 s make 30 simulated seconds; the time the machine really takes plays no
// part.
constexpr int kFrameLimit = 30 * 60;

std::optional<int>& exitCode() {
  static std::optional<int> code;
  return code;
}

// os.exit(code): remembers the code and stops the running script; the probe then ends.
int probeExit(lua_State* L) {
  // No argument gives 0, true gives 0 and false gives 1; a number is cut to an integer, so 2.9
  // gives 2. Lua also accepts a numeric string here, so "3" gives 3.
  int code = 0;
  if (lua_isboolean(L, 1)) {
    code = lua_toboolean(L, 1) ? 0 : 1;
  } else if (lua_isnumber(L, 1)) {
    code = static_cast<int>(lua_tonumber(L, 1));
  }
  // Stored before the stop is raised, because RunLuaProbe tells a wanted stop from a script error
  // by this value.
  exitCode() = code;
  return host::LuaState::RaiseStop(L);
}

// Appended to package.loaders: a plain module name (letters, digits, "_") read as text from the
// folder given as the chunk's argument.
constexpr const char* kFolderSearcher = R"(local folder = ...
table.insert(package.loaders, function(name)
  if not name:match("^[%w_]+$") then return nil end
  local path = folder .. "/" .. name .. ".lua"
  local file = io.open(path, "rb")
  if not file then return "\n\tno file '" .. path .. "'" end
  local text = file:read("*a")
  file:close()
  local chunk, err = loadstring(text, "@" .. path)
  if not chunk then error(err, 0) end
  return chunk
end))";

// The folder travels as the chunk's argument, not pasted into its source, so quotes or backslashes
// in a path cannot break the Lua text.
bool addModuleFolder(lua_State* L, const std::string& folder) {
  if (luaL_loadstring(L, kFolderSearcher) != 0) return false;
  lua_pushlstring(L, folder.data(), folder.size());
  if (lua_pcall(L, 1, 0, 0) == 0) return true;
  lua_pop(L, 1);
  return false;
}

int failed(const char* what) {
  std::fprintf(stderr, "bingo-client --lua: %s\n", what);
  return 1;
}

}  // namespace

int RunLuaProbe(const std::string& file, const std::string& moduleFolder, const engine::AppPaths& paths) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "bingo-client --lua: cannot read %s\n", file.c_str());
    return 2;
  }
  std::ostringstream code;
  code << in.rdbuf();

  // The code is a function static and would otherwise carry over from an earlier run in the same
  // process.
  exitCode().reset();
  ClientHost host(paths);
  // Rounds the scripts start run offscreen, frame by frame with the host.
  ScriptRound rounds({BINGO_CONTENT_DIR, paths.dataDir, false});
  // The port is a plain pointer to a local; unset is declared after rounds and so clears it before
  // rounds is destroyed, on every return below.
  ui::GameGlobleExtansion::SetRoundPort(&rounds);
  struct Unset {
    ~Unset() { ui::GameGlobleExtansion::SetRoundPort(nullptr); }
  } unset;
  host.Start();
  host.RunUntilScriptsStarted(30.0f);
  host::LuaManager* lua = host::LuaManager::instance;
  host::LuaState* state = lua ? lua->GetLuaState() : nullptr;
  if (!state) return failed("the script host did not start");
  if (state->errorCount() > 0) return failed("the client's scripts failed to start (see the log above)");
  if (!host.ScriptsStarted()) return failed("the client's scripts did not start");

  // No login follows in a probe run: the loading bar would stay over the screens under test.
  ui::LoadPanel::CloseLoadPanel();

  // The standard os.exit would end the process on the spot, skipping the destructors here. The
  // stack is left as it was found: setfield pops the function, pop removes the table.
  lua_State* L = state->L();
  lua_getglobal(L, "os");
  lua_pushcfunction(L, probeExit);
  lua_setfield(L, -2, "exit");
  lua_pop(L, 1);
  if (!moduleFolder.empty() && !addModuleFolder(L, moduleFolder)) return failed("cannot add the module folder");

  // A script that calls os.exit in its main body may also come back as not completed, so only a
  // failure without a code counts as an error.
  if (!state->Run(code.str(), file) && !exitCode()) return 1;
  for (int frame = 0; frame < kFrameLimit && !exitCode(); ++frame) {
    if (state->errorCount() > 0) return 1;
    host.world().tick(kFrame);
    rounds.Frame(kFrame);
  }
  // Catches an error from the last frame, and lets a logged script error win over a code such as
  // 0.
  if (state->errorCount() > 0) return 1;
  if (exitCode()) return *exitCode();
  std::fprintf(stderr, "bingo-client --lua: %s did not call os.exit within 30 simulated seconds\n",
               file.c_str());
  return 3;
}

}  // namespace bingo::app
