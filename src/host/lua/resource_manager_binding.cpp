/*
 * Lets scripts load and unload asset bundles through the ResourceManager component. A call reads
 * its arguments, turns script names into a vector with Names and wraps the script function in a
 * C++ callback, then starts the load. When the manager reports back, ScriptCallback's closure
 * builds a Lua table from the assets and passes it to the script. Results therefore reach scripts
 * through the callback and not as return values.
 */
#include <lua.hpp>

#include "engine/log.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/lua_manager.h"
#include "host/resource_manager.h"

namespace bingo::host::lua {

const BoundClass kResourceManagerClass{"ResourceManager", &kManagerClass};

namespace {

const char* typeName(AssetType type) {
  switch (type) {
    case AssetType::Prefab:
      return "prefab";
    case AssetType::Sprite:
      return "sprite";
    case AssetType::SpriteAtlas:
      return "atlas";
    case AssetType::AudioClip:
      return "audio";
    case AssetType::Text:
      return "text";
    case AssetType::Manifest:
      return "manifest";
  }
  return "";
}

// A name or a list of names (a table of texts).
std::vector<std::string> Names(const Args& a, int i, const char* name) {
  lua_State* L = a.L();
  // The exact type is tested because lua_isstring would also accept numbers. A single text becomes
  // a list of one.
  if (lua_type(L, i) == LUA_TSTRING) return {std::string(a.Text(i, name))};
  if (!lua_istable(L, i)) a.fail(i, name, "text or table of texts");
  std::vector<std::string> out;
  for (int k = 1;; ++k) {
    lua_rawgeti(L, i, k);
    // The list ends at the first nil, so {"a", nil, "c"} gives just "a", and an empty table gives
    // an empty list.
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      break;
    }
    if (lua_type(L, -1) != LUA_TSTRING) {
      lua_pop(L, 1);
      a.failValue(i, name, "a table of texts");
    }
    // The text is copied before the pop, since Lua guarantees the pointer only while the value is
    // still on the stack or otherwise referenced.
    out.emplace_back(lua_tostring(L, -1));
    lua_pop(L, 1);
  }
  return out;
}

// The script callback gets one array: per name a table {name, type, bytes, names}, false when
// the bundle has no such asset.
AssetCallback ScriptCallback(LuaFunction func) {
  // Without a script function the result is an empty AssetCallback, not a closure around an empty
  // function.
  if (!func) return {};
  return [func](const AssetList& assets) {
    // The outer closure holds func by value, so it stays valid after the binding call has
    // returned. The inner one borrows assets by reference and must run before the outer closure
    // ends.
    func.CallPushing([&assets](lua_State* L) {
      lua_createtable(L, static_cast<int>(assets.size()), 0);
      for (std::size_t k = 0; k < assets.size(); ++k) {
        if (const auto& asset = assets[k]) {
          lua_createtable(L, 0, 4);
          Push(L, asset->name);
          lua_setfield(L, -2, "name");
          Push(L, typeName(asset->type));
          lua_setfield(L, -2, "type");
          Push(L, asset->bytes);
          lua_setfield(L, -2, "bytes");
          lua_createtable(L, static_cast<int>(asset->names.size()), 0);
          for (std::size_t n = 0; n < asset->names.size(); ++n) {
            Push(L, asset->names[n]);
            lua_rawseti(L, -2, static_cast<int>(n + 1));
          }
          lua_setfield(L, -2, "names");
        } else {
          // False rather than nil keeps the array free of holes, so # and ipairs cover every
          // requested place: with the second of three assets missing the script sees {t, false,
          // t}.
          lua_pushboolean(L, 0);
        }
        // The table or false is on top and the result array just below it. The shift by one turns
        // the C++ index into Lua's, so asset 0 lands at 1.
        lua_rawseti(L, -2, static_cast<int>(k + 1));
      }
      return 1;
    });
  };
}

int Initialize(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    ResourceManager* self = a.Self<ResourceManager>(kResourceManagerClass);
    std::string manifest(a.Text(2, "manifestName"));
    LuaFunction done = a.Function(3, "func", true);
    self->Initialize(manifest, [done] { done.Call(); });
    return 0;
  });
}

// The loader is a template argument, so one body serves all the bundle loads and each instance is
// still a plain lua_CFunction. Names and callback are read before the loader is entered, so a bad
// argument starts no load.
template <void (ResourceManager::*Load)(const std::string&, std::vector<std::string>, AssetCallback)>
int LoadMany(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    ResourceManager* self = a.Self<ResourceManager>(kResourceManagerClass);
    std::string bundle(a.Text(2, "ab_name"));
    (self->*Load)(bundle, Names(a, 3, "asset_names"), ScriptCallback(a.Function(4, "func", true)));
    return 0;
  });
}

int LoadDependencies(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    ResourceManager* self = a.Self<ResourceManager>(kResourceManagerClass);
    // Here nil is accepted and means an empty list, whereas LoadMany rejects nil names.
    std::vector<std::string> names = a.isNil(2) ? std::vector<std::string>{} : Names(a, 2, "ab_names");
    LuaFunction func = a.Function(3, "func", true);
    self->LoadDependencies(names, [func] { func.Call(); });
    return 0;
  });
}

int UnloadAssetBundle(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    ResourceManager* self = a.Self<ResourceManager>(kResourceManagerClass);
    // Leaving out is_thorough means false.
    self->UnloadAssetBundle(std::string(a.Text(2, "ab_name")), a.isNil(3) ? false : a.Bool(3, "is_thorough"));
    return 0;
  });
}

}  // namespace

void RegisterResourceManager(lua_State* L) {
  RegisterComponentClass(typeid(ResourceManager), kResourceManagerClass);
  // Two script names differ from the members they run: LoadPrefab calls LoadPrefabScript and
  // LoadAudioClip calls LoadAudioClips.
  ClassBuilder(L, kResourceManagerClass)
      .Method("Initialize", Initialize)
      .Method("LoadPrefab", LoadMany<&ResourceManager::LoadPrefabScript>)
      .Method("LoadSprite", LoadMany<&ResourceManager::LoadSprite>)
      .Method("LoadSpriteAtlas", LoadMany<&ResourceManager::LoadSpriteAtlas>)
      .Method("LoadAudioClip", LoadMany<&ResourceManager::LoadAudioClips>)
      .Method("LoadDependencies", LoadDependencies)
      .Method("UnloadAssetBundle", UnloadAssetBundle);
}

}  // namespace bingo::host::lua
