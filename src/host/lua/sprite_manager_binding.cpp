#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"
#include "host/sprite_manager.h"

namespace bingo::host::lua {

namespace {

const BoundClass kSpriteManagerClass{"SpriteManager", &kComponentClass};

// A list of names, in order (1-based), as the scripts read a typed list.
template <class List>
int pushNames(lua_State* L, const List& list) {
  lua_createtable(L, static_cast<int>(list.size()), 0);
  int i = 0;
  for (const auto& item : list) {
    Push(L, item ? std::string_view(item->name) : std::string_view());
    lua_rawseti(L, -2, ++i);
  }
  return 1;
}

int Sprites(lua_State* L) {
  return Protect(L, [L] { return pushNames(L, Args(L).Self<SpriteManager>(kSpriteManagerClass)->sprites); });
}

template <std::vector<std::shared_ptr<const engine::motion::SkeletonData>> SpriteManager::*Field>
int Skeletons(lua_State* L) {
  return Protect(L, [L] {
    const auto& list = Args(L).Self<SpriteManager>(kSpriteManagerClass)->*Field;
    lua_createtable(L, static_cast<int>(list.size()), 0);
    int i = 0;
    for (const auto& data : list) {
      Push(L, data ? std::string_view(data->name()) : std::string_view());
      lua_rawseti(L, -2, ++i);
    }
    return 1;
  });
}

}  // namespace

// The lists as the names of their sprites and skeletons, which Image.sprite and the skeleton
// bindings take.
void RegisterSpriteManager(lua_State* L) {
  ClassBuilder b(L, kSpriteManagerClass);
  WidgetStatics<SpriteManager, kSpriteManagerClass>::Register(b);
  b.Property("sprites", Sprites)
      .Property("sdas", Skeletons<&SpriteManager::sdas>)
      .Property("spis", Skeletons<&SpriteManager::spis>);
}

}  // namespace bingo::host::lua
