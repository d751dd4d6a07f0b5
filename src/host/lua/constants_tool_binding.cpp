/*
 * Offers build and server settings to Lua as static functions of ConstantsTool. Those that need no
 * selection are wrapped directly. Those that depend on one go through currentText or currentFlag,
 * which fill in ConstantsTool::Current(), so a script does not pass a selection itself. Three
 * build flags are then written as plain fields into the table the builder made.
 */
#include <lua.hpp>

#include "data/constants_tool.h"
#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"

namespace bingo::host::lua {

namespace {

using data::ConstantsTool;

const BoundClass kConstantsToolClass{"ConstantsTool"};

// The answers for this build's edition, build and stored server choice.
template <std::string (*Fn)(const ConstantsTool::Selection&)>
int currentText(lua_State* L) {
  // Current() is asked at each call and its result is not kept here, so the answer follows
  // whatever it returns at that moment.
  return Protect(L, [L] {
    Push(L, Fn(ConstantsTool::Current()));
    return 1;
  });
}

// The yes-or-no counterpart of currentText. The return type is part of the function pointer's
// type, so one template parameter could not take both kinds.
template <bool (*Fn)(const ConstantsTool::Selection&)>
int currentFlag(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Fn(ConstantsTool::Current()));
    return 1;
  });
}

// A function pointer carries neither default arguments nor result conversions, so this forwarder
// fixes the signature Wrap sees: no parameters and a std::string result.
std::string AppleID() {
  return ConstantsTool::AppleID();
}

}  // namespace

void RegisterConstantsTool(lua_State* L) {
  // The builder is a temporary that ends with this statement, and the global table must exist
  // before the lua_getglobal that follows it.
  ClassBuilder(L, kConstantsToolClass)
      .Static("AppleID", Wrap<&AppleID>::Function)
      .Static("GetVersion", Wrap<&ConstantsTool::GetVersion>::Function)
      .Static("GetAppVersion", Wrap<&ConstantsTool::GetAppVersion>::Function)
      .Static("GetVersionCode", Wrap<&ConstantsTool::GetVersionCode>::Function)
      .Static("GetEventAnalyticsServer", Wrap<&ConstantsTool::GetEventAnalyticsServer>::Function)
      .Static("GetHotFixdType", Wrap<&ConstantsTool::GetHotFixdType>::Function)
      .Static("ServerURL", currentText<&ConstantsTool::ServerURL>)
      .Static("ServerKey", currentText<&ConstantsTool::ServerKey>)
      .Static("GeneralBaseUrl", currentText<&ConstantsTool::GeneralBaseUrl>)
      .Static("GenaralAppKey", currentText<&ConstantsTool::GenaralAppKey>)
      .Static("GenaralSecretKey", currentText<&ConstantsTool::GenaralSecretKey>)
      .Static("GetChargeCenterAppKey", currentText<&ConstantsTool::GetChargeCenterAppKey>)
      .Static("GetChargeCenterAppSecret", currentText<&ConstantsTool::GetChargeCenterAppSecret>)
      .Static("GetSupportCenterURL", currentText<&ConstantsTool::GetSupportCenterURL>)
      .Static("GetSupportCenterAppKey", currentText<&ConstantsTool::GetSupportCenterAppKey>)
      .Static("GetSupportCenterAppSecret", currentText<&ConstantsTool::GetSupportCenterAppSecret>)
      .Static("GetEventAnalyticsId", currentText<&ConstantsTool::GetEventAnalyticsId>)
      .Static("CrashReportAppId", currentText<&ConstantsTool::CrashReportAppId>)
      .Static("AttributionDevKey", currentText<&ConstantsTool::AttributionDevKey>)
      .Static("PushAppKey", currentText<&ConstantsTool::PushAppKey>)
      .Static("GetEmail", currentText<&ConstantsTool::GetEmail>)
      .Static("GetPackageNameKey", currentText<&ConstantsTool::GetPackageNameKey>)
      .Static("GoAppStore", currentText<&ConstantsTool::GoAppStore>)
      .Static("PrivacyServiceUrl", currentText<&ConstantsTool::PrivacyServiceUrl>)
      .Static("PrivacyPolicyUrl", currentText<&ConstantsTool::PrivacyPolicyUrl>)
      .Static("GetIsTestServer", currentFlag<&ConstantsTool::GetIsTestServer>);
  // The build flags are truth values.
  lua_getglobal(L, "ConstantsTool");
  // Pushed as booleans because Lua counts the number 0 as true. With the value at -1 the table is
  // at -2, and lua_setfield pops the value, so the same index works for the next flag.
  lua_pushboolean(L, ConstantsTool::IsSamSung);
  lua_setfield(L, -2, "IsSamSung");
  lua_pushboolean(L, ConstantsTool::IsDebuger);
  lua_setfield(L, -2, "IsDebuger");
  lua_pushboolean(L, ConstantsTool::IsOrgInEditor);
  lua_setfield(L, -2, "IsOrgInEditor");
  // Removes the table that lua_getglobal pushed.
  lua_pop(L, 1);
}

}  // namespace bingo::host::lua
