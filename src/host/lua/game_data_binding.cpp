/*
 * Puts the values of GameData before Lua as properties of one class. Nothing is stored in this
 * layer: reading a property runs the C++ getter and assigning to it runs the matching Set
 * function, so whatever those functions do also happens on access from a script. Wrap makes each
 * Lua function from a function pointer at compile time, and no GameData object is needed.
 * CheckPassDay is the one member that scripts call as a function instead of reading or assigning.
 */
#include "data/game_data.h"
#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"

namespace bingo::host::lua {

namespace {

// Names no parent, unlike the widget classes: it groups static members, and this file pushes no
// instance of it.
const BoundClass kGameDataClass{"GameData"};

}  // namespace

// Runs once for each new Lua state, from the list in RegisterScriptApi. It hands over function
// pointers and does not call the getters, so no value is read at this point and a later change on
// the C++ side needs no new registration.
void RegisterGameData(lua_State* L) {
  using data::GameData;
  // In each property the getter comes first and the setter second. For example, reading
  // GameData.Sound in a script calls Sound, and assigning to it calls SetSound. The quoted names
  // are what scripts use and are not checked against the functions beside them, so respelling one,
  // such as "ContryCode" or "Serverip", compiles without complaint but breaks the scripts that use
  // the old name. A new value needs its own pair here before scripts can reach it.
  ClassBuilder(L, kGameDataClass)
      .StaticProperty("PassdayTime", Wrap<&GameData::PassdayTime>::Function,
                      Wrap<&GameData::SetPassdayTime>::Function)
      .StaticProperty("LoginDays", Wrap<&GameData::LoginDays>::Function,
                      Wrap<&GameData::SetLoginDays>::Function)
      .StaticProperty("CreateTime", Wrap<&GameData::CreateTime>::Function,
                      Wrap<&GameData::SetCreateTime>::Function)
      .StaticProperty("Country", Wrap<&GameData::Country>::Function, Wrap<&GameData::SetCountry>::Function)
      .StaticProperty("ContryCode", Wrap<&GameData::ContryCode>::Function,
                      Wrap<&GameData::SetContryCode>::Function)
      .StaticProperty("VersionCode", Wrap<&GameData::VersionCode>::Function,
                      Wrap<&GameData::SetVersionCode>::Function)
      .StaticProperty("IgnoreVersion", Wrap<&GameData::IgnoreVersion>::Function,
                      Wrap<&GameData::SetIgnoreVersion>::Function)
      .StaticProperty("Sound", Wrap<&GameData::Sound>::Function, Wrap<&GameData::SetSound>::Function)
      .StaticProperty("SFX", Wrap<&GameData::SFX>::Function, Wrap<&GameData::SetSFX>::Function)
      .StaticProperty("Vibration", Wrap<&GameData::Vibration>::Function,
                      Wrap<&GameData::SetVibration>::Function)
      .StaticProperty("PlayerAuth", Wrap<&GameData::PlayerAuth>::Function,
                      Wrap<&GameData::SetPlayerAuth>::Function)
      .StaticProperty("UserID", Wrap<&GameData::UserID>::Function, Wrap<&GameData::SetUserID>::Function)
      .StaticProperty("Organic", Wrap<&GameData::Organic>::Function, Wrap<&GameData::SetOrganic>::Function)
      .StaticProperty("MediaSource", Wrap<&GameData::MediaSource>::Function,
                      Wrap<&GameData::SetMediaSource>::Function)
      .StaticProperty("AttributionID", Wrap<&GameData::AttributionID>::Function,
                      Wrap<&GameData::SetAttributionID>::Function)
      .StaticProperty("InviteCode", Wrap<&GameData::InviteCode>::Function,
                      Wrap<&GameData::SetInviteCode>::Function)
      .StaticProperty("ServerLoginDays", Wrap<&GameData::ServerLoginDays>::Function,
                      Wrap<&GameData::SetServerLoginDays>::Function)
      .StaticProperty("PushLimit", Wrap<&GameData::PushLimit>::Function,
                      Wrap<&GameData::SetPushLimit>::Function)
      .StaticProperty("PushNumber", Wrap<&GameData::PushNumber>::Function,
                      Wrap<&GameData::SetPushNumber>::Function)
      .StaticProperty("DepositCardDetails", Wrap<&GameData::DepositCardDetails>::Function,
                      Wrap<&GameData::SetDepositCardDetails>::Function)
      .StaticProperty("DepositYearOld", Wrap<&GameData::DepositYearOld>::Function,
                      Wrap<&GameData::SetDepositYearOld>::Function)
      .StaticProperty("TutorialStep", Wrap<&GameData::TutorialStep>::Function,
                      Wrap<&GameData::SetTutorialStep>::Function)
      .StaticProperty("Analytics", Wrap<&GameData::Analytics>::Function,
                      Wrap<&GameData::SetAnalytics>::Function)
      .StaticProperty("DailyGameCount", Wrap<&GameData::DailyGameCount>::Function,
                      Wrap<&GameData::SetDailyGameCount>::Function)
      .StaticProperty("DailyBestValueClose", Wrap<&GameData::DailyBestValueClose>::Function,
                      Wrap<&GameData::SetDailyBestValueClose>::Function)
      .StaticProperty("BingoGameCache", Wrap<&GameData::BingoGameCache>::Function,
                      Wrap<&GameData::SetBingoGameCache>::Function)
      .StaticProperty("BingoSkillGuide", Wrap<&GameData::BingoSkillGuide>::Function,
                      Wrap<&GameData::SetBingoSkillGuide>::Function)
      .StaticProperty("Serverip", Wrap<&GameData::Serverip>::Function, Wrap<&GameData::SetServerip>::Function)
      .StaticProperty("ServerType", Wrap<&GameData::ServerType>::Function,
                      Wrap<&GameData::SetServerType>::Function)
      .StaticProperty("HotfixType", Wrap<&GameData::HotfixType>::Function,
                      Wrap<&GameData::SetHotfixType>::Function)
      .Static("CheckPassDay", Wrap<&GameData::CheckPassDay>::Function);
}

}  // namespace bingo::host::lua
