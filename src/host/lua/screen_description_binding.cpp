/*
 * Lets scripts load screen descriptions, by path or from JSON text, and build object trees from
 * them. Loading and instantiating both go through ScriptScreenLibrary, which picks the library set
 * by the app or falls back to a local one. A loaded description is held by its Lua handle through
 * shared ownership, and Instantiate places a new tree in the current world.
 */
#include "engine/ui/content_reader.h"
#include "engine/ui/screen_description.h"
#include "engine/world.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/lua/ui_binding.h"
#include "host/util.h"

namespace bingo::host::lua {

namespace {

using engine::ui::ScreenDescription;
const BoundClass kScreenDescriptionClass{"ScreenDescription"};

// Returns a reference to the pointer, so the setter and the reader share one variable.
engine::ui::ScreenLibrary*& configuredLibrary() {
  static engine::ui::ScreenLibrary* library = nullptr;
  return library;
}

// Without a library from the app: one over the shipped content folder, with its own sprites.
engine::ui::ScreenLibrary& ownLibrary() {
  // The sprite store must be declared before the library, which is built over it; statics are
  // destroyed in reverse order, so the store also outlives the library. Both are created on first
  // use, and the content path is read then.
  static engine::ui::SpriteStore sprites;
  static engine::ui::ScreenLibrary library(sprites, engine::ui::folderReader(Util::AppContentPath()));
  return library;
}

// The description, or nil and the error text.
int pushLoaded(lua_State* L, engine::ui::ScreenLoadResult result) {
  // Failure is reported as two return values, not as a Lua error, so a script can write local
  // desc, err = ScreenDescription.Load(path).
  if (!result) {
    lua_pushnil(L);
    Push(L, result.error);
    return 2;
  }
  // The loader hands out a pointer to const, and the cast only fits it to PushOwned. The bound
  // properties are read-only and Instantiate works through a const pointer, so the description
  // stays unchanged.
  PushOwned(L, kScreenDescriptionClass, std::const_pointer_cast<ScreenDescription>(result.description));
  return 1;
}

int Load(lua_State* L) {
  return Protect(L, [L] { return pushLoaded(L, ScriptScreenLibrary().load(Args(L).Text(1, "path"))); });
}

int FromText(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    std::string name(a.Text(1, "name"));
    return pushLoaded(L, ScriptScreenLibrary().loadFromBytes(std::move(name), a.Text(2, "json")));
  });
}

int Name(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<ScreenDescription>(kScreenDescriptionClass)->name());
    return 1;
  });
}

int ObjectCount(lua_State* L) {
  return Protect(L, [L] {
    Push(L, static_cast<double>(Args(L).Self<ScreenDescription>(kScreenDescriptionClass)->objectCount()));
    return 1;
  });
}

// desc:Instantiate([parent]) -> the new tree's root object
int Instantiate(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    const ScreenDescription* self = a.Self<ScreenDescription>(kScreenDescriptionClass);
    engine::SceneObject* parent = a.OptionalObject(2, "parent");
    // Uses the library in force now, which may differ from the one that loaded the description if
    // SetScreenLibrary was called in between.
    Push(L, ScriptScreenLibrary().instantiate(*self, CurrentWorld(a), parent));
    return 1;
  });
}

}  // namespace

// Only the pointer is stored, so the caller keeps the library alive while scripts can reach it.
// Passing null returns to the local library.
void SetScreenLibrary(engine::ui::ScreenLibrary* library) {
  configuredLibrary() = library;
}

engine::ui::ScreenLibrary& ScriptScreenLibrary() {
  engine::ui::ScreenLibrary* library = configuredLibrary();
  return library ? *library : ownLibrary();
}

void RegisterScreenDescription(lua_State* L) {
  ClassBuilder(L, kScreenDescriptionClass)
      .Static("Load", Load)
      .Static("FromText", FromText)
      .Property("name", Name)
      .Property("objectCount", ObjectCount)
      .Method("Instantiate", Instantiate);
}

}  // namespace bingo::host::lua
