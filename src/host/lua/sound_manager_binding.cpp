#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/sound_manager.h"

namespace bingo::host::lua {

const BoundClass kSoundManagerClass{"SoundManager", &kManagerClass};

// The sound operations come with the sound backends; the class is known to the scripts already.
void RegisterSoundManager(lua_State* L) {
  RegisterComponentClass(typeid(SoundManager), kSoundManagerClass);
  ClassBuilder builder(L, kSoundManagerClass);
}

}  // namespace bingo::host::lua
