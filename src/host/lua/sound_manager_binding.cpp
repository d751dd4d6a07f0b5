/*
 * Offers the sound manager's operations and the table of sound names to scripts. Most operations
 * are wrapped directly; PlaySfxCall is written by hand because its script function has to become a
 * C++ callback. Scripts reach the manager through SoundManager.Instance and can take the names to
 * play from SoundResName.
 */
#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/sound_manager.h"
#include "foundation/sound_res_name.h"

namespace bingo::host::lua {

const BoundClass kSoundManagerClass{"SoundManager", &kManagerClass};
const BoundClass kSoundResNameClass{"SoundResName"};

namespace {

const BoundClass& C = kSoundManagerClass;

int PlaySfxCall(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    SoundManager* self = a.Self<SoundManager>(C);
    LuaFunction func = a.Function(3, "Func", true);
    self->PlaySfxCall(std::string(a.Text(2, "name")), [func](float seconds) {
      // The number is chosen by its position in the variant, so reordering ScriptValue's
      // alternatives would break this line or change what the script receives.
      func.Call({ScriptValue(std::in_place_index<2>, static_cast<double>(seconds))});
    });
    return 0;
  });
}

int Instance(lua_State* L) {
  return Protect(L, [L] {
    // Asked anew at each read of SoundManager.Instance, so no pointer is cached here. The cast
    // selects the Push for components.
    Push(L, static_cast<engine::Component*>(SoundManager::Instance()));
    return 1;
  });
}

int BallVoice(lua_State* L) {
  return Protect(L, [L] {
    Push(L, foundation::SoundResName::BallVoice(Args(L).Int(1, "number")));
    return 1;
  });
}

}  // namespace

// The sound operations the scripts use; SoundResName's names as read-only fields.
void RegisterSoundManager(lua_State* L) {
  RegisterComponentClass(typeid(SoundManager), C);
  // Scripts call these by the strings, which match the member names letter for letter. When
  // renaming a member, leave its string alone or change the scripts as well.
  ClassBuilder(L, C)
      .Method("PlaySfx", WrapMethod<&SoundManager::PlaySfx, C>::Function)
      .Method("PlaySfxCall", PlaySfxCall)
      .Method("PlayMusic", WrapMethod<&SoundManager::PlayMusic, C>::Function)
      .Method("PlayBacksound", WrapMethod<&SoundManager::PlayBacksound, C>::Function)
      .Method("StopMuisc", WrapMethod<&SoundManager::StopMuisc, C>::Function)
      .Method("SetBGMPitch", WrapMethod<&SoundManager::SetBGMPitch, C>::Function)
      .Method("SetAudioMute", WrapMethod<&SoundManager::SetAudioMute, C>::Function)
      .Method("CanPlayMusic", WrapMethod<&SoundManager::CanPlayMusic, C>::Function)
      .Method("CanPlaySfx", WrapMethod<&SoundManager::CanPlaySfx, C>::Function)
      .Method("CheckBGMMusic", WrapMethod<&SoundManager::CheckBGMMusic, C>::Function)
      .StaticProperty("Instance", Instance);
  ClassBuilder names(L, kSoundResNameClass);
  names.Static("BallVoice", BallVoice);
  // A name added to SoundResName::All() reaches scripts with no change here. NumberStart is
  // registered separately.
  for (auto [key, value] : foundation::SoundResName::All()) names.Constant(key, value);
  names.Constant("NumberStart", foundation::SoundResName::NumberStart);
}

}  // namespace bingo::host::lua
