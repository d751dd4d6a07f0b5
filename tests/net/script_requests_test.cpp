// The scripts' side of the request layer and of the game API client, against the stand-in
// server: requests made with APIRequest.New, their completion and handler lists, and the
// manager's operations as the scripts reach them.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "host/app_facade.h"
#include "host/lua/lua_binding.h"
#include "host/lua_manager.h"
#include "net/lua/net_bindings.h"
#include "tests/net/net_fixture.h"

namespace bingo::net {
namespace {

// Adds a script state to the network fixture. The facade is shared by the process, so it is
// restarted before and after each test to keep one test's managers out of the next.
class ScriptRequestTest : public testing::NetTest {
 protected:
  ScriptRequestTest() {
    host::AppFacade::Restart();
    lua = host::AppFacade::Instance().AddManager<host::LuaManager>("LuaManager");
    // Here lua names the namespace, not the member set above: a name before :: is looked up
    // without regard to variables.
    lua::InstallScriptApi();
  }
  ~ScriptRequestTest() override { host::AppFacade::Restart(); }

  // Globals last from one call to the next, while locals end with their chunk, so the tests keep
  // what they need later in globals. A failing Lua assert arrives here as an error and fails the
  // test, but ASSERT_TRUE leaves only this function and the caller goes on.
  void Run(const std::string& code) {
    std::string error;
    ASSERT_TRUE(lua->GetLuaState()->Run(code, "test", &error)) << error;
  }
  // A global of the script state, read as a boolean expression ("done ~= nil").
  bool Holds(const std::string& expression) {
    // The parentheses keep an expression with "or" in one piece, and "and true or false" turns any
    // value, nil included, into a boolean.
    Run("holds = (" + expression + ") and true or false");
    lua_State* L = lua->GetLuaState()->L();
    lua_getglobal(L, "holds");
    bool v = lua_toboolean(L, -1) != 0;
    // Keeps the Lua stack level; pumpUntil may call this once a frame, and the values would pile
    // up otherwise.
    lua_pop(L, 1);
    return v;
  }

  // Belongs to the facade and is valid until its next Restart().
  host::LuaManager* lua;
};

TEST_F(ScriptRequestTest, AScriptRequestCompletesWithItsApiFiresTheScriptsListsAndChecksItsArguments) {
  // The completion itself sorts the reply: code 0 in the body runs the success list with data
  // encoded as JSON text again, anything else runs the failed list. The handler after the nil one
  // shows that the list goes on past it.
  Run(R"(
    cjson = require("cjson")
    seen = {}
    req = APIRequest.New("user/exist_account", "post", function(api, code, text, r)
      seen.api, seen.code, seen.same = api, code, r == req
      local reply = cjson.decode(text)
      if reply.code == 0 then
        r:ExecSuccessHandlerStr(cjson.encode(reply.data))
      else
        r:ExecFailedHandler(reply.code, text)
      end
    end)
    req:AddDefaultParam()
    assert(req:SetUseAuth(false):AddParam("skill", 3) == req, "the setters chain")
    req:AddSuccessedHandler(function(data) seen.data = cjson.decode(data) end)
    req:AddSuccessedHandler(nil)  -- kept and skipped
    req:AddSuccessedHandler(function() seen.second = true end)
    req:AddFailedHandler(function(code) seen.failed = code end)
    assert(req.api == "user/exist_account" and req.url:sub(1, 4) == "http" and req.url ~= req.api)
    assert(req.is_refresh_balance and not req.is_cancel and req.retryRemain == 3)
    req.is_refresh_vip = false
    req:Send(10)
  )");
  // The completion sets seen.code first but runs inside a frame, so it has finished with its
  // handlers by the time this check sees the value.
  ASSERT_TRUE(pumpUntil([&] { return Holds("seen.code ~= nil"); }));
  // 200 is the HTTP status, separate from the code 0 inside the body. seen.same shows that the
  // completion gets the very object the script created.
  EXPECT_TRUE(Holds("seen.api == 'user/exist_account' and seen.code == 200 and seen.same"));
  EXPECT_TRUE(Holds("seen.data.exist_account[1] == 'player@example.com'"));
  EXPECT_TRUE(Holds("seen.second and seen.failed == nil and req.is_refresh_vip == false"));
  // Guards back() below, which is undefined on an empty list.
  ASSERT_FALSE(server.seen().empty());
  EXPECT_TRUE(server.seen().back().accepted) << server.seen().back().reason;

  // Arguments the scripts get wrong.
  struct Case {
    // A Lua call that also stands as a statement, since it becomes the body of a function.
    const char* code;
    // A part of the expected message, placed in a single-quoted Lua string and so free of single
    // quotes. With the colon form self is argument 1, which makes the timeout in Send(0) argument
    // 2.
    const char* error;
  } cases[] = {
      {"APIRequest.New(1, 'get')", "APIRequest.New: argument 1 (url): text expected, got number"},
      {"APIRequest.New('a', 'get', 5)", "APIRequest.New: argument 3 (func): function expected"},
      {"APIRequest.New('a', 'get'):Send(0)", "APIRequest.Send: argument 2 (timeout): seconds above 0"},
      {"APIRequest.New('a', 'get'):SetRetryTime(-1)", "argument 2 (retry): a count of 0 or more"},
      {"APIRequest.New('a', 'get'):ExecSuccessHandler('{')", "argument 2 (data): JSON text expected"},
      {"APIRequest.New('a', 'get').AddParam(SceneObject.New('x'), 'n', 'v')",
       "APIRequest.AddParam: argument 1 (self): APIRequest expected, got SceneObject"},
  };
  for (const Case& c : cases) {
    // pcall catches the error inside the script, so Run succeeds and ok and err can be examined.
    Run(std::string("ok, err = pcall(function() ") + c.code + " end)");
    EXPECT_TRUE(Holds("not ok")) << c.code;
    // The final true asks for a plain search; otherwise the brackets and dots in the messages
    // would act as Lua pattern characters.
    EXPECT_TRUE(Holds(std::string("tostring(err):find('") + c.error + "', 1, true)")) << c.code;
  }
}

TEST_F(ScriptRequestTest, FailedHandlersRunCompiledFirstThenTheScriptsAndClearDropsTheCompletion) {
  std::vector<std::string> order;
  // This request is not sent; its failed handlers are fired by hand, so no completion is needed.
  auto request = APIRequest::Create("user/exist_account", "post", nullptr);
  request->AddFailedHandler([&](int code, const std::optional<std::string>& content) {
    order.push_back("compiled " + std::to_string(code) + " " + content.value_or("none"));
  });
  lua_State* L = lua->GetLuaState()->L();
  // Hands the script the same request the compiled code holds, so handlers added on either side
  // belong to one object. lua_setglobal then takes the value off the stack.
  host::lua::PushOwned(L, lua::kAPIRequestClass, request);
  lua_setglobal(L, "fromCode");
  Run("fromCode:AddFailedHandler(function(code, content) failedWith = {code, content} end)");
  // Fired from compiled code with no content: the compiled handler sees nullopt, written as
  // "none", and the script's sees nil.
  request->ExecFailedHandler(9, std::nullopt);
  EXPECT_EQ(order, std::vector<std::string>{"compiled 9 none"});
  EXPECT_TRUE(Holds("failedWith[1] == 9 and failedWith[2] == nil"));
  // Fired from the script this time, and both sides' handlers run again with the same code and
  // text.
  Run("fromCode:ExecFailedHandler(1000, 'body')");
  EXPECT_EQ(order.back(), "compiled 1000 body");
  EXPECT_TRUE(Holds("failedWith[1] == 1000 and failedWith[2] == 'body'"));

  // A cleared request: the transfer is no longer waited for and its completion never runs.
  Run(R"(
    cleared = APIRequest.New("user/exist_account", "post", function() completed = true end)
    cleared:AddDefaultParam()
    cleared:SetUseAuth(false):Send(10)
    cleared:Clear()
  )");
  // There is no event to wait for when something must not happen, so frames run for half a second,
  // time for a loopback reply to arrive.
  pumpFor(0.5);
  EXPECT_TRUE(Holds("completed == nil"));
}

TEST_F(ScriptRequestTest, TheManagersOperationsAsTheScriptsReachThem) {
  auto* manager = host->addComponent<HttpAPIManager>();
  // The manager gets to the login panel by itself as frames run; the script starts from that
  // settled point.
  ASSERT_TRUE(pumpUntil([&] { return reactions.count("LoginPanel") == 1; }));
  // The server time may differ by one second because the clock can move on between setting and
  // reading it. The refused empty URL is caught by pcall, so the rest of the script still runs.
  Run(R"(
    m = HttpAPIManager.Instance
    assert(m == LuaHelper.GetHttpApiManager() or LuaHelper.GetHttpApiManager() == nil)
    assert(m.TimeZone == "UTC" and m.UpgradeWebURL:sub(-#"hotfix/") == "hotfix/")
    m:SetServerTime(2000000000)
    assert(math.abs(m:GetServerTime() - 2000000000) <= 1)
    m.SessionID = "session-1"
    m.status = 2
    ok, err = pcall(function() m.UpgradeWebURL = "" end)
    assert(not ok and tostring(err):find("a URL that is not empty", 1, true), tostring(err))
    idfa = m:PostIDFA_AttributionID()
    r = m:CreateRequest(HttpAPIManager.API_User_Check, HttpAPIManager.method_post)
    assert(r.api == "" and r.retryRemain == 3)
    r:SetUseAuth(false)
    r:AddSuccessedHandler(function() end)
    r:Send(10)
  )");
  // Read from the compiled object, to show that the script's assignments reached its fields and
  // not just the Lua side.
  EXPECT_EQ(manager->SessionID, "session-1");
  EXPECT_EQ(manager->status, 2);
  EXPECT_TRUE(Holds("idfa ~= nil and idfa.url:find('idfa_appsflyer_id', 1, true)"));
  // Lets the requests begun above finish, so no reply is still under way when Logout is tried.
  ASSERT_TRUE(pumpUntil([&] { return manager->LiveRequests() == 0; }));
  Run("m:Logout()");
  // The script had set status to 2, so 0 here shows that Logout resets it.
  EXPECT_EQ(manager->status, 0);
}

}  // namespace
}  // namespace bingo::net
