/*
 * Gives scripts a key-value store by passing calls on to data::LocalDataTool::Plain(), so no state
 * is kept here. The thin functions fix the C++ signatures, and Wrap turns the setters, HasKey and
 * the two deletes into Lua entry points. The getters have entry points of their own because their
 * default may be left out.
 */
#include "data/local_data_tool.h"
#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"

namespace bingo::host::lua {

namespace {

// The scripts' preferences are the player data's plain store.
const BoundClass kPreferencesClass{"Preferences"};

int GetInt(std::string_view key, int dft) {
  return data::LocalDataTool::Plain().GetInt(key, dft);
}
void SetInt(std::string_view key, int value) {
  data::LocalDataTool::Plain().SetInt(key, value);
}
double GetFloat(std::string_view key, double dft) {
  return data::LocalDataTool::Plain().GetFloat(key, static_cast<float>(dft));
}
// The value is narrowed to float on the way in, so not every Lua number comes back the same:
// 16777217 is stored as 16777216.
void SetFloat(std::string_view key, double value) {
  data::LocalDataTool::Plain().SetFloat(key, static_cast<float>(value));
}
std::string GetString(std::string_view key, std::string_view dft) {
  return data::LocalDataTool::Plain().GetString(key, dft);
}
void SetString(std::string_view key, std::string_view value) {
  data::LocalDataTool::Plain().SetString(key, value);
}
bool HasKey(std::string_view key) {
  return data::LocalDataTool::Plain().HasKey(key);
}
void DeleteKey(std::string_view key) {
  data::LocalDataTool::Plain().DeleteKey(key);
}
// Clears the whole plain store, whoever wrote the keys, not just those set by scripts.
void DeleteAll() {
  data::LocalDataTool::Plain().DeleteAll();
}

// The default is optional for the three getters; without one they read zero.
template <class R, R (*Get)(std::string_view, R)>
int getWithDefault(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    std::string_view key = a.Text(1, "key");
    // A nil default becomes R{}, which is 0 for GetInt and 0.0 for GetFloat.
    R dft = a.isNil(2) ? R{} : Arg<R>::Read(a, 2);
    Push(L, Get(key, dft));
    return 1;
  });
}

// Kept apart from getWithDefault because that template uses one type R for both default and
// result, while GetString takes a string_view and returns a string.
int GetStringOrEmpty(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    std::string_view key = a.Text(1, "key");
    Push(L, GetString(key, a.isNil(2) ? std::string_view{} : a.Text(2, "defaultValue")));
    return 1;
  });
}

}  // namespace

void RegisterPreferences(lua_State* L) {
  ClassBuilder(L, kPreferencesClass)
      .Static("GetInt", getWithDefault<int, GetInt>)
      .Static("SetInt", Wrap<SetInt>::Function)
      .Static("GetFloat", getWithDefault<double, GetFloat>)
      .Static("SetFloat", Wrap<SetFloat>::Function)
      .Static("GetString", GetStringOrEmpty)
      .Static("SetString", Wrap<SetString>::Function)
      .Static("HasKey", Wrap<HasKey>::Function)
      .Static("DeleteKey", Wrap<DeleteKey>::Function)
      .Static("DeleteAll", Wrap<DeleteAll>::Function);
}

}  // namespace bingo::host::lua
