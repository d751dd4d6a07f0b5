/*
 * Lets Lua scripts create, configure, send and observe API requests. The functions here read their
 * arguments from the Lua stack, call the matching APIRequest method inside Protect and return the
 * number of Lua results. Script objects share ownership of the request, and script callbacks are
 * wrapped in C++ handlers that hold the Lua function. RegisterAPIRequest binds the functions to
 * their script names, and InstallScriptApi hands that registration to the script host.
 */
#include <lua.hpp>

#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"
#include "net/api_request.h"
#include "net/lua/net_bindings.h"

namespace bingo::net::lua {

using host::LuaFunction;
using host::ScriptValue;
using host::lua::Args;
using host::lua::BoundClass;
using host::lua::ClassBuilder;
using host::lua::Protect;
using host::lua::Push;

// Defined outside the unnamed namespace because the HttpAPIManager binding tags the requests it
// pushes with this same object.
const BoundClass kAPIRequestClass{"APIRequest"};

namespace {

// Returns a shared pointer, so the request outlives the call even if a callback drops the script's
// last reference.
std::shared_ptr<APIRequest> self(const Args& a) {
  return a.Owned<APIRequest>(1, kAPIRequestClass, "self");
}

// Keeps absent text apart from empty text: the first becomes nil, the second an empty string.
ScriptValue textOrNil(const std::optional<std::string>& text) {
  return text ? ScriptValue(*text) : ScriptValue();
}

// APIRequest.New(url, method, func): func(api, code, text, request) when the transfer ends.
int New(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    std::string_view url = a.Text(1, "url");
    std::string_view method = a.Text(2, "method");
    LuaFunction func = a.Function(3, "func", true);
    APIRequest::ScriptHandler handler;
    if (func) {
      // The handler captures the Lua function by value, so the function stays referenced for as
      // long as the handler exists.
      handler = [func](const std::string& api, std::int32_t code, const std::optional<std::string>& text,
                       APIRequest& request) {
        // Pushes the arguments in the order the script function receives them; the returned 4 must
        // match the number of pushes. The request goes last, as a new shared owner, so a script
        // may keep it after the callback.
        func.CallPushing([&](lua_State* S) {
          Push(S, api);
          Push(S, static_cast<int>(code));
          Push(S, textOrNil(text));
          host::lua::PushOwned(S, kAPIRequestClass, request.shared_from_this());
          return 4;
        });
      };
    }
    // Without a func the handler stays empty, and the script can still attach success and failed
    // handlers later.
    host::lua::PushOwned(L, kAPIRequestClass, APIRequest::CreateForScript(url, method, std::move(handler)));
    return 1;
  });
}

// Taking the field as a template parameter yields a separate plain C function for each flag, which
// Lua needs because such a function can't carry captured state.
template <bool APIRequest::*Flag>
int getFlag(lua_State* L) {
  return Protect(L, [L] {
    Push(L, (*self(Args(L))).*Flag);
    return 1;
  });
}

template <bool APIRequest::*Flag>
int setFlag(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    (*self(a)).*Flag = a.Bool(2, "value");
    return 0;
  });
}

template <class R, R (APIRequest::*Get)() const>
int getter(lua_State* L) {
  return Protect(L, [L] {
    // The temporary shared pointer lives until the end of this statement, so a string returned by
    // reference is still valid while it is pushed.
    Push(L, ((*self(Args(L))).*Get)());
    return 1;
  });
}

int AddDefaultParam(lua_State* L) {
  return Protect(L, [L] {
    self(Args(L))->AddDefaultParam();
    return 0;
  });
}

// The setters give the request back, so that calls chain.
int AddParam(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto request = self(a);
    std::string_view name = a.Text(2, "name");
    // Tests the actual Lua type, so the string "007" is sent as the text 007, zeros kept, while
    // the number 7 takes the integer overload.
    if (lua_type(L, 3) == LUA_TNUMBER) {
      request->AddParam(name, a.Int(3, "value"));
    } else {
      request->AddParam(name, a.Text(3, "value"));
    }
    // Cuts the stack down to the request itself, which becomes the single result. For
    // request:AddParam("a", 1) the stack shrinks from three entries to one. The setters below do
    // the same.
    lua_settop(L, 1);
    return 1;
  });
}

int SetHeader(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    self(a)->SetHeader(a.Text(2, "name"), a.Text(3, "value"));
    lua_settop(L, 1);
    return 1;
  });
}

int SetUseAuth(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    self(a)->SetUseAuth(a.Bool(2, "use"));
    lua_settop(L, 1);
    return 1;
  });
}

int SetRetryTime(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    int retry = a.Int(2, "retry");
    // Zero is accepted and means no retries; a negative count is an argument error.
    if (retry < 0) a.failValue(2, "retry", "a count of 0 or more");
    self(a)->SetRetryTime(retry);
    lua_settop(L, 1);
    return 1;
  });
}

int AddSuccessedHandler(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto request = self(a);
    LuaFunction func = a.Function(2, "func", true);
    // A nil func is forwarded as nullptr, not as a wrapper around an empty function. Unlike the
    // setters, this returns nothing, so it ends a call chain.
    request->AddSuccessedHandlerLua(
        func ? APIRequest::ScriptSuccessHandler([func](const std::string& json) { func.Call({json}); })
             : nullptr);
    return 0;
  });
}

int AddFailedHandler(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto request = self(a);
    LuaFunction func = a.Function(2, "func", true);
    request->AddFailedHandlerLua(
        func ? APIRequest::FailedHandler([func](int code, const std::optional<std::string>& content) {
          // The code travels as a double, the number form given to ScriptValue, and missing
          // content reaches the script as nil.
          func.Call({static_cast<double>(code), textOrNil(content)});
        })
             : nullptr);
    return 0;
  });
}

int ExecSuccessHandlerStr(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto request = self(a);
    request->ExecSuccessHandlerStr(std::string(a.Text(2, "jsonStr")));
    return 0;
  });
}

// The compiled handlers take the data as JSON: the scripts give it as JSON text.
int ExecSuccessHandler(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto request = self(a);
    // Parsing with exceptions switched off marks bad input as discarded, which the next line turns
    // into an argument error. The text null is valid JSON and passes; a bare word such as hello is
    // not.
    nlohmann::json data = nlohmann::json::parse(a.Text(2, "data"), nullptr, false);
    if (data.is_discarded()) a.failValue(2, "data", "JSON text");
    request->ExecSuccessHandler(data);
    return 0;
  });
}

int ExecFailedHandler(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto request = self(a);
    int code = a.Int(2, "code");
    std::optional<std::string> content;
    // A nil or omitted third argument means no content, which failed handlers can tell from an
    // empty string.
    if (!a.isNil(3)) content = std::string(a.Text(3, "content"));
    request->ExecFailedHandler(code, content);
    return 0;
  });
}

int Send(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    auto request = self(a);
    int timeout = a.Int(2, "timeout");
    // The timeout must be at least 1 second; 0 is refused and isn't read as "no limit".
    if (timeout <= 0) a.failValue(2, "timeout", "seconds above 0");
    request->Send(timeout);
    return 0;
  });
}

int Cancel(lua_State* L) {
  return Protect(L, [L] {
    self(Args(L))->Cancel();
    return 0;
  });
}

int Clear(lua_State* L) {
  return Protect(L, [L] {
    self(Args(L))->Clear();
    return 0;
  });
}

}  // namespace

// The names given here are what scripts depend on. A property with one function is read-only, as
// with url or retryRemain; the four refresh flags also take a setter.
void RegisterAPIRequest(lua_State* L) {
  ClassBuilder(L, kAPIRequestClass)
      .Static("New", New)
      .Constant("str_udid", APIRequest::str_udid)
      .Constant("str_bundle_id", APIRequest::str_bundle_id)
      .Constant("str_version", APIRequest::str_version)
      .Constant("str_timestamp", APIRequest::str_timestamp)
      .Property("is_refresh_balance", getFlag<&APIRequest::is_refresh_balance>,
                setFlag<&APIRequest::is_refresh_balance>)
      .Property("is_refresh_ticket", getFlag<&APIRequest::is_refresh_ticket>,
                setFlag<&APIRequest::is_refresh_ticket>)
      .Property("is_refresh_level", getFlag<&APIRequest::is_refresh_level>,
                setFlag<&APIRequest::is_refresh_level>)
      .Property("is_refresh_vip", getFlag<&APIRequest::is_refresh_vip>, setFlag<&APIRequest::is_refresh_vip>)
      .Property("is_cancel", getter<bool, &APIRequest::is_cancel>)
      .Property("url", getter<const std::string&, &APIRequest::url>)
      .Property("api", getter<const std::string&, &APIRequest::api>)
      .Property("method", getter<const std::string&, &APIRequest::method>)
      .Property("useAuth", getter<bool, &APIRequest::useAuth>)
      .Property("retryRemain", getter<int, &APIRequest::retryRemain>)
      .Method("AddDefaultParam", AddDefaultParam)
      .Method("AddParam", AddParam)
      .Method("SetHeader", SetHeader)
      .Method("SetUseAuth", SetUseAuth)
      .Method("SetRetryTime", SetRetryTime)
      .Method("AddSuccessedHandler", AddSuccessedHandler)
      .Method("AddFailedHandler", AddFailedHandler)
      .Method("ExecSuccessHandler", ExecSuccessHandler)
      .Method("ExecSuccessHandlerStr", ExecSuccessHandlerStr)
      .Method("ExecFailedHandler", ExecFailedHandler)
      .Method("Send", Send)
      .Method("Cancel", Cancel)
      .Method("Clear", Clear);
}

// Called from the HttpAPIManager constructor. Both classes are registered together because the
// manager's methods hand APIRequest objects to scripts.
void InstallScriptApi() {
  host::lua::AddScriptApi(RegisterAPIRequest);
  host::lua::AddScriptApi(RegisterHttpAPIManager);
}

}  // namespace bingo::net::lua
