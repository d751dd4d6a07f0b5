/*
 * Replaces Lua's own script lookup with one that reads from a script bundle held in memory. The
 * constructor installs a searcher for require and new dofile and loadfile globals, each carrying
 * the loader as an upvalue. All three go through pushChunk, which reads the entry and compiles it,
 * and differ only in how they report failure. AddBundle has to succeed before any script can be
 * found.
 */
#include "host/lua_loader.h"

#include <lua.hpp>

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/log.h"
#include "host/lua_state.h"
#include "host/util.h"

namespace bingo::host {

namespace {

std::string lowerCase(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

LuaLoader* loaderOf(lua_State* L) {
  return static_cast<LuaLoader*>(lua_touserdata(L, lua_upvalueindex(1)));
}

}  // namespace

LuaLoader::LuaLoader(LuaState& state) : state_(state) {
  lua_State* L = state.L();
  // Bundle mode: package.loaders keeps the preload searcher and gets the bundle searcher; the
  // file-system searchers and their paths are gone.
  lua_getglobal(L, "package");
  // Emptied as well, so that scripts reading these fields see no file-system paths.
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "path");
  lua_pushliteral(L, "");
  lua_setfield(L, -2, "cpath");
  lua_getfield(L, -1, "loaders");
  lua_rawgeti(L, -1, 1);  // the preload searcher
  lua_newtable(L);
  // Puts the new table below the preload searcher, which the next line then stores as its entry 1.
  lua_insert(L, -2);
  lua_rawseti(L, -2, 1);
  // The closures hold a raw pointer to this loader, so it must stay at its address and outlive any
  // script that can still call them.
  lua_pushlightuserdata(L, this);
  lua_pushcclosure(L, searcher, 1);
  lua_rawseti(L, -2, 2);
  // At this point package is at -3, the old list at -2 and the new one on top; the two left over
  // are popped next.
  lua_setfield(L, -3, "loaders");
  lua_pop(L, 2);
  lua_pushlightuserdata(L, this);
  lua_pushcclosure(L, dofile, 1);
  lua_setglobal(L, "dofile");
  lua_pushlightuserdata(L, this);
  lua_pushcclosure(L, loadfile, 1);
  lua_setglobal(L, "loadfile");
}

std::string LuaLoader::EntryName(std::string_view fileName) {
  std::string name(fileName);
  while (!name.empty() && name.front() == '/') name.erase(0, 1);
  // The extension goes first, or its dot would become a slash below: "Logic.Game.lua" turns into
  // "Logic.Game", then "Logic/Game.lua".
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".lua") == 0) name.resize(name.size() - 4);
  // A name that already has a slash keeps its dots: "Logic/a.b" becomes "Logic/a.b.lua".
  if (name.find('/') == std::string::npos) {
    for (char& c : name) {
      if (c == '.') c = '/';
    }
  }
  return name + ".lua";
}

bool LuaLoader::AddBundle(std::string_view bundleName) {
  // One bundle per loader: once it is loaded, any name answers true and nothing more is read.
  if (bundle_) return true;
  std::string path = Util::DataPath() + lowerCase(bundleName);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    engine::logLine(engine::LogLevel::Warning, ">>>>>【Lua】no script bundle at " + path);
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string error;
  auto opened = BundleArchive::OpenFromMemory(bytes.str(), error);
  if (!opened) {
    engine::logLine(engine::LogLevel::Error,
                    ">>>>>【Lua】cannot open the script bundle " + path + ": " + error);
    return false;
  }
  bundle_ = std::move(opened);
  std::string searchName = lowerCase(bundleName);
  // For "lua/lua.vbund" this leaves "lua.vbund", and cutting the extension leaves "lua".
  if (searchName.rfind("lua/", 0) == 0) searchName.erase(0, 4);
  if (searchName.size() > 6 && searchName.compare(searchName.size() - 6, 6, ".vbund") == 0)
    searchName.resize(searchName.size() - 6);
  // The pointer refers into bundle_, which is set only once and is never moved, as the loader
  // cannot be copied.
  searchBundles_[searchName] = &*bundle_;
  return true;
}

std::optional<std::string> LuaLoader::ReadFile(std::string_view fileName) const {
  std::string entry = EntryName(fileName);
  // Bundles are tried in the order of their names; the first one holding the entry wins.
  for (const auto& [name, bundle] : searchBundles_) {
    if (auto bytes = bundle->Read(entry)) return bytes;
  }
  return std::nullopt;
}

// Leaves the compiled chunk of a script on the stack (true), or its error text (false), with no
// C++ object alive once it returns, so the caller may raise the error.
bool LuaLoader::pushChunk(lua_State* L, std::string_view fileName, bool missingIsError) {
  auto code = ReadFile(fileName);
  if (!code) {
    std::string entry = EntryName(fileName);
    if (missingIsError) {
      lua_pushfstring(L, "no entry '%s' in the script bundle", entry.c_str());
    } else {
      // The leading newline and tab suit the message that require assembles from its searchers'
      // answers. The newline is also how searcher tells a missing entry from a compile error.
      lua_pushfstring(L, "\n\tno entry '%s' in the script bundle", entry.c_str());
    }
    return false;
  }
  std::string error;
  if (!state_.Load(L, *code, EntryName(fileName), &error)) {
    lua_pushlstring(L, error.data(), error.size());
    return false;
  }
  return true;
}

int LuaLoader::searcher(lua_State* L) {
  const char* module = luaL_checkstring(L, 1);
  if (loaderOf(L)->pushChunk(L, module, false)) return 1;
  // A missing entry is this searcher's normal answer; a script that does not compile is an error.
  if (lua_tostring(L, -1)[0] == '\n') return 1;
  return lua_error(L);
}

int LuaLoader::loadfile(lua_State* L) {
  const char* file = luaL_checkstring(L, 1);
  if (loaderOf(L)->pushChunk(L, file, true)) return 1;
  // Returns nil and then the message, as Lua's loadfile does, so the script can handle the failure
  // itself.
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

int LuaLoader::dofile(lua_State* L) {
  const char* file = luaL_checkstring(L, 1);
  if (!loaderOf(L)->pushChunk(L, file, true)) return lua_error(L);
  // The height below the chunk. With the file name at 1 and the chunk at 2, base is 1; three
  // results bring the top to 4, and 3 is returned.
  int base = lua_gettop(L) - 1;
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - base;
}

}  // namespace bingo::host
