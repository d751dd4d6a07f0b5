/*
 * Exposes the game server client to Lua scripts as the HttpAPIManager class. Scripts reach the
 * manager through the static Instance property; its operations return requests that share
 * ownership with C++, while the manager itself is passed as a plain pointer. Small templates cover
 * operations and text fields of the same shape, and functions with arguments are written out.
 * RegisterHttpAPIManager ties the C++ type to the script class and lists its names.
 */
#include <lua.hpp>

#include <typeindex>

#include "host/lua/lua_binding.h"
#include "net/http_api_manager.h"
#include "net/lua/net_bindings.h"

namespace bingo::net::lua {

namespace {

using host::lua::Args;
using host::lua::BoundClass;
using host::lua::ClassBuilder;
using host::lua::Protect;
using host::lua::Push;

// Names the component class as its base, matching the C++ inheritance from engine::Component.
const BoundClass kHttpAPIManagerClass{"HttpAPIManager", &host::lua::kComponentClass};

// Gives a plain pointer: a script call doesn't extend the manager's life, unlike the requests,
// which are shared.
HttpAPIManager* self(const Args& a) {
  return a.Self<HttpAPIManager>(kHttpAPIManagerClass);
}

// Accepts a null pointer too, which is how an operation that sent nothing ends up as nil in the
// script.
void pushRequest(lua_State* L, std::shared_ptr<APIRequest> request) {
  host::lua::PushOwned(L, kAPIRequestClass, std::move(request));
}

int Instance(lua_State* L) {
  // The cast selects the Push meant for components. Before a manager has been constructed the
  // pointer is null, and the cast keeps it null.
  Push(L, static_cast<engine::Component*>(HttpAPIManager::Instance()));
  return 1;
}

int CreateRequest(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    HttpAPIManager* m = self(a);
    // Arguments start at index 2 because index 1 holds the manager. The request comes back unsent,
    // so the script still has to call Send.
    pushRequest(L, m->CreateRequest(a.Text(2, "url"), a.Text(3, "method")));
    return 1;
  });
}

// The operations without arguments that give a request (or nil when nothing was sent).
template <std::shared_ptr<APIRequest> (HttpAPIManager::*Op)()>
int requestOp(lua_State* L) {
  return Protect(L, [L] {
    // For example, InviteByFlyer with no stored invite code returns null, so the script should
    // test the result before adding handlers to it.
    pushRequest(L, (self(Args(L))->*Op)());
    return 1;
  });
}

// Used for operations without arguments or result: UpgradeCheck, UsersCheck and Logout.
template <void (HttpAPIManager::*Op)()>
int voidOp(lua_State* L) {
  return Protect(L, [L] {
    (self(Args(L))->*Op)();
    return 0;
  });
}

int EmailLogin(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    HttpAPIManager* m = self(a);
    // The request has already been sent when the script receives it, so handlers are attached
    // afterwards and a second Send isn't needed.
    pushRequest(L, m->EmailLogin(a.Text(2, "emial"), a.Text(3, "password")));
    return 1;
  });
}

int GetAddressLocation(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    HttpAPIManager* m = self(a);
    pushRequest(L, m->GetAddressLocation(a.Text(2, "latitude"), a.Text(3, "longitude")));
    return 1;
  });
}

int BingoSlotsUseSkill(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    HttpAPIManager* m = self(a);
    pushRequest(L, m->BingoSlotsUseSkill(a.Int(2, "id"), a.Int(3, "index")));
    return 1;
  });
}

int SuccessDefaultAction(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Expects the whole reply envelope, with "time", "event" and "tag" at its top level, not just
    // the "data" part that success handlers receive.
    self(a)->SuccessDefaultAction(a.Text(2, "json"));
    return 0;
  });
}

int SetServerTime(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Read as a 64-bit value, in whole seconds, to match the manager's parameter. It also ends a
    // clock frozen by a pause.
    self(a)->SetServerTime(a.Long(2, "time"));
    return 0;
  });
}

int GetServerTime(lua_State* L) {
  return Protect(L, [L] {
    // Gives the frozen time if the app was paused and no new server time has arrived since.
    Push(L, static_cast<int>(self(Args(L))->GetServerTime()));
    return 1;
  });
}

int SetOrganic(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // The type 1 marks the attribution verdict and any other number the server's. An empty source
    // or invite keeps the stored one.
    self(a)->SetOrganic(a.Int(2, "type"), a.Text(3, "organic"), a.Text(4, "source"), a.Text(5, "invite"));
    return 0;
  });
}

// Reads only stored game data, so it takes no self and works even before a manager exists.
int IsRealOrganic(lua_State* L) {
  Push(L, HttpAPIManager::IsRealOrganic());
  return 1;
}

int GetDeviceInfo(lua_State* L) {
  return Protect(L, [L] {
    Push(L, self(Args(L))->GetDeviceInfo());
    return 1;
  });
}

int TimeZone(lua_State* L) {
  return Protect(L, [L] {
    // Empty until the manager's start has read the device facts; Language is filled at the same
    // moment.
    Push(L, self(Args(L))->TimeZone());
    return 1;
  });
}

int Language(lua_State* L) {
  return Protect(L, [L] {
    Push(L, self(Args(L))->Language());
    return 1;
  });
}

int UpgradeWebURL(lua_State* L) {
  return Protect(L, [L] {
    Push(L, self(Args(L))->UpgradeWebURL());
    return 1;
  });
}

int SetUpgradeWebURL(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // A property setter finds its value at index 2, after the object. When the manager refuses the
    // address, the script gets an argument error and the old address stays. Reading the property
    // back may show an added trailing slash.
    if (!self(a)->SetUpgradeWebURL(a.Text(2, "url"))) a.failValue(2, "url", "a URL that is not empty");
    return 0;
  });
}

// One getter for the public string fields, chosen by member pointer at compile time.
template <std::string HttpAPIManager::*Field>
int getText(lua_State* L) {
  return Protect(L, [L] {
    Push(L, self(Args(L))->*Field);
    return 1;
  });
}

template <std::string HttpAPIManager::*Field>
int setText(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Writes the field directly. Setting ServerOrganic or AttributionOrganic this way neither
    // merges the two verdicts nor reports them; that happens only in SetOrganic.
    self(a)->*Field = std::string(a.Text(2, "value"));
    return 0;
  });
}

int Status(lua_State* L) {
  return Protect(L, [L] {
    Push(L, self(Args(L))->status);
    return 1;
  });
}

int SetStatus(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Stores the number as given; Logout sets it back to 0.
    self(a)->status = a.Int(2, "status");
    return 0;
  });
}

}  // namespace

void RegisterHttpAPIManager(lua_State* L) {
  // Links the C++ type to the script class, since Instance pushes the manager as a general
  // Component pointer.
  host::lua::RegisterComponentClass(std::type_index(typeid(HttpAPIManager)), kHttpAPIManagerClass);
  using M = HttpAPIManager;
  // The constants come from the class itself, so scripts and compiled code name the same
  // endpoints. Instance is a static property, read without call brackets, while TimeZone and
  // Language have no setter and are read-only.
  ClassBuilder(L, kHttpAPIManagerClass)
      .StaticProperty("Instance", Instance)
      .Static("IsRealOrganic", IsRealOrganic)
      .Constant("method_get", M::method_get)
      .Constant("method_post", M::method_post)
      .Constant("NONE", M::NONE)
      .Constant("ORGANIC", M::ORGANIC)
      .Constant("NONORGANIC", M::NONORGANIC)
      .Constant("API_Upgrade_Check", M::API_Upgrade_Check)
      .Constant("API_User_Check", M::API_User_Check)
      .Constant("API_Email_Login", M::API_Email_Login)
      .Constant("API_Set_Organic", M::API_Set_Organic)
      .Constant("API_Invite_Regist", M::API_Invite_Regist)
      .Constant("API_idfa_attribution_id", M::API_idfa_attribution_id)
      .Constant("API_Get_Address", M::API_Get_Address)
      .Constant("API_BingoSlotsBegin", M::API_BingoSlotsBegin)
      .Constant("API_BingoSlotsSkill", M::API_BingoSlotsSkill)
      .Constant("API_BingoSlotsNext", M::API_BingoSlotsNext)
      .Method("CreateRequest", CreateRequest)
      .Method("UpgradeCheck", voidOp<&M::UpgradeCheck>)
      .Method("UsersCheck", voidOp<&M::UsersCheck>)
      .Method("EmailLogin", EmailLogin)
      .Method("PostAttributionOrganic", requestOp<&M::PostAttributionOrganic>)
      .Method("PostIDFA_AttributionID", requestOp<&M::PostIDFA_AttributionID>)
      .Method("GetAddressLocation", GetAddressLocation)
      .Method("InviteByFlyer", requestOp<&M::InviteByFlyer>)
      .Method("BingoSlotsStartSlots", requestOp<&M::BingoSlotsStartSlots>)
      .Method("BingoSlotsUseSkill", BingoSlotsUseSkill)
      .Method("BingoSlotsNext", requestOp<&M::BingoSlotsNext>)
      .Method("SuccessDefaultAction", SuccessDefaultAction)
      .Method("SetServerTime", SetServerTime)
      .Method("GetServerTime", GetServerTime)
      .Method("Logout", voidOp<&M::Logout>)
      .Method("SetOrganic", SetOrganic)
      .Method("GetDeviceInfo", GetDeviceInfo)
      .Property("TimeZone", TimeZone)
      .Property("Language", Language)
      .Property("UpgradeWebURL", UpgradeWebURL, SetUpgradeWebURL)
      .Property("SessionID", getText<&M::SessionID>, setText<&M::SessionID>)
      .Property("ServerOrganic", getText<&M::ServerOrganic>, setText<&M::ServerOrganic>)
      .Property("AttributionOrganic", getText<&M::AttributionOrganic>, setText<&M::AttributionOrganic>)
      .Property("status", Status, SetStatus);
}

}  // namespace bingo::net::lua
