#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/bundle_archive.h"

struct lua_State;

namespace bingo::host {

class LuaState;

// Reads the scripts for the state, from search bundles only (the script bundle): `require`,
// `dofile`, `loadfile` and LuaManager.DoFile find "Logic/Game" (or "Logic.Game") as the entry
// "Logic/Game.lua". Loose script files are never read.
class LuaLoader {
 public:
  explicit LuaLoader(LuaState& state);
  LuaLoader(const LuaLoader&) = delete;
  LuaLoader& operator=(const LuaLoader&) = delete;

  void AddSearchPath(std::string path) { searchPaths_.push_back(std::move(path)); }
  const std::vector<std::string>& SearchPaths() const { return searchPaths_; }

  // Only while no bundle is loaded: reads Util.DataPath + the name in lower case and, when it
  // opens, registers it as the search bundle named without "lua/" and ".vbund" ("lua"). False
  // (and still empty, so a later call tries again) when the file is missing or not a bundle.
  bool AddBundle(std::string_view bundleName);
  bool HasBundle() const { return bundle_.has_value(); }
  const std::map<std::string, const BundleArchive*>& SearchBundles() const { return searchBundles_; }

  // A script's bytes through the search bundles; none when no bundle holds it.
  std::optional<std::string> ReadFile(std::string_view fileName) const;
  // "Logic.Game", "Logic/Game" and "Logic/Game.lua" all name the entry "Logic/Game.lua".
  static std::string EntryName(std::string_view fileName);

 private:
  bool pushChunk(lua_State* L, std::string_view fileName, bool missingIsError);
  static int searcher(lua_State* L);
  static int dofile(lua_State* L);
  static int loadfile(lua_State* L);

  LuaState& state_;
  std::vector<std::string> searchPaths_;
  std::optional<BundleArchive> bundle_;
  std::map<std::string, const BundleArchive*> searchBundles_;
};

}  // namespace bingo::host
