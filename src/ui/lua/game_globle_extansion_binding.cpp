/*
 * Puts the GameGlobleExtansion functions within reach of the Lua scripts. A wrapper reads its
 * arguments from the Lua stack through Args, turns script functions into C++ callbacks, makes the
 * call and returns the number of values it pushed. The wrappers that read arguments do so inside
 * Protect, and calls that take and return nothing share the noArgs template.
 * RegisterGameGlobleExtansion ties the script names to the wrappers.
 */
#include <lua.hpp>

#include "host/lua/bindings.h"
#include "host/lua/lua_binding.h"
#include "host/lua/ui_binding.h"
#include "ui/game_globle_extansion.h"
#include "ui/lua/ui_bindings.h"

namespace bingo::ui::lua {

namespace {

using host::LuaFunction;
using host::lua::Args;
using host::lua::BoundClass;
using host::lua::ClassBuilder;
using host::lua::Protect;
using host::lua::Push;
using G = GameGlobleExtansion;

const BoundClass kGameGlobleExtansionClass{"GameGlobleExtansion"};

// A scene object, or the object of a component handle (the scripts pass either). A missing
// one is refused with an error that names the function and the argument.
engine::SceneObject* objectArg(const Args& a, int i, const char* name) {
  // Both kinds of handle are userdata, so the Lua type cannot tell them apart. The scene object is
  // tried first, and its BindingError only means that the component reading is due.
  if (lua_type(a.L(), i) == LUA_TUSERDATA) {
    try {
      return a.Object(i, name);
    } catch (const host::lua::BindingError&) {
    }
    // An error raised here is not caught, so a userdata that is neither kind is reported from this
    // second attempt.
    return &a.Instance<engine::Component>(i, host::lua::kComponentClass, name)->object();
  }
  return a.Object(i, name);
}

// Only a nil argument becomes null; another value still has to pass objectArg.
engine::SceneObject* optionalObjectArg(const Args& a, int i, const char* name) {
  return a.isNil(i) ? nullptr : objectArg(a, i, name);
}

std::function<void()> action(LuaFunction f) {
  // An absent script function gives an empty std::function, which the receiver can test for; a
  // lambda around an empty LuaFunction would look callable.
  if (!f) return nullptr;
  // The lambda owns its LuaFunction, so the callback can still run after the wrapper has returned.
  return [f = std::move(f)] { host::lua::CallListener(f); };
}

// The counterpart of action for callbacks that receive one text, with the same empty result for an
// absent function.
std::function<void(const std::string&)> textAction(LuaFunction f) {
  if (!f) return nullptr;
  return [f = std::move(f)](const std::string& text) { host::lua::CallListener(f, text); };
}

// A nil argument reads as empty text, so the callee cannot tell nil from an empty string.
std::string_view optionalText(const Args& a, int i, const char* name) {
  return a.isNil(i) ? std::string_view() : a.Text(i, name);
}

// The target is a template argument because Lua takes a plain function pointer, which can carry no
// captured state; each target gets an instantiation of its own.
template <void (*Fn)()>
int noArgs(lua_State* L) {
  return Protect(L, [] {
    Fn();
    return 0;
  });
}

int ShowTips(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // The delay is optional and counts as 0 when nil.
    G::ShowTips(a.Text(1, "content"), a.isNil(2) ? 0.0f : static_cast<float>(a.Number(2, "delay")));
    return 0;
  });
}

int ShowDebugTips(lua_State* L) {
  return Protect(L, [L] {
    G::ShowDebugTips(Args(L).Text(1, "content"));
    return 0;
  });
}

// ShowDialog(title, des, btn, onOK, onClose), ShowDialog(title, des, onOK, onClose) and
// ShowDialog(title, des, onOK): the form is told by the third argument.
int ShowDialog(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    std::string_view title = a.Text(1, "title"), des = a.Text(2, "des");
    // ShowDialog("t", "d", "OK", f, g) has a string in third place and comes here; ("t", "d", f,
    // g) has four arguments and takes the next branch; ("t", "d", f) takes the last. The test is
    // strict: a number there does not count as button text, and a nil there is read as onOK.
    if (lua_type(L, 3) == LUA_TSTRING) {
      G::ShowDialog(title, des, a.Text(3, "btn"), a.Function(4, "onOK", true), a.Function(5, "onClose", true));
    } else if (a.count() >= 4) {
      G::ShowDialog(title, des, a.Function(3, "onOK", true), a.Function(4, "onClose", true));
    } else {
      G::ShowDialog(title, des, a.Function(3, "onOK", true));
    }
    return 0;
  });
}

int ShowDialogNotClose(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Here btn keeps its place: nil gives empty text, and onOK is still the fourth argument.
    G::ShowDialogNotClose(a.Text(1, "title"), a.Text(2, "des"), optionalText(a, 3, "btn"),
                          a.Function(4, "onOK", true), a.Function(5, "onClose", true));
    return 0;
  });
}

int HasDialog(lua_State* L) {
  Push(L, G::HasDialog());
  return 1;
}

// The round entry answers true, or false and the reason the texts were refused.
int pushRoundAnswer(lua_State* L, const std::string& error) {
  // An empty error is the sign of success and pushes true alone; an error "x" pushes false and
  // "x", two values.
  Push(L, error.empty());
  if (error.empty()) return 1;
  // Lua copies the bytes by length, so the reason is kept whole, zero bytes included, after
  // `error` is gone.
  lua_pushlstring(L, error.data(), error.size());
  return 2;
}

int InitGame(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // room_extra_cfg may be nil and then goes on as empty text.
    return pushRoundAnswer(L, G::InitGame(a.Text(1, "gameCfg"), a.Text(2, "queue"), a.Text(3, "chessboard"),
                                          a.Text(4, "skill"), a.Text(5, "memory_skill"),
                                          optionalText(a, 6, "room_extra_cfg")));
  });
}

int InitTutorial(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    return pushRoundAnswer(L, G::InitTutorial(a.Text(1, "gameCfg"), action(a.Function(2, "tutorialCallback", true))));
  });
}

int InitTimelinePlayer(lua_State* L) {
  return Protect(L, [L] {
    // The sixth text is read with Text, not with optionalText as in InitGame, so nil is not turned
    // into empty text here.
    Args a(L);
    return pushRoundAnswer(L, G::InitTimelinePlayer(a.Text(1, "gameCfg"), a.Text(2, "queue"),
                                                    a.Text(3, "chessboard"), a.Text(4, "skill"),
                                                    a.Text(5, "memory_skill"), a.Text(6, "oprations")));
  });
}

int IsNull(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    bool null = a.isNil(1);
    if (!null) {
      try {
        // Called only to see whether it throws; the object is dropped. Whatever objectArg refuses
        // with a BindingError answers true, not just a destroyed object.
        objectArg(a, 1, "obj");
      } catch (const host::lua::BindingError&) {
        null = true;  // a destroyed object reads as null
      }
    }
    Push(L, null);
    return 1;
  });
}

int DropdownAddOption(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // A nil dropdown is passed on as null, which leaves that case to the callee.
    G::DropdownAddOption(optionalObjectArg(a, 1, "dropdown"), a.Text(2, "hyperStr"));
    return 0;
  });
}

int DropdownAddOptionList(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // The list may be nil here as well as the dropdown, and then goes on as empty text.
    G::DropdownAddOptionList(optionalObjectArg(a, 1, "dropdown"), optionalText(a, 2, "list"));
    return 0;
  });
}

int ClearTransform(lua_State* L) {
  return Protect(L, [L] {
    // The callee takes a reference, so a missing object has to end in objectArg's error before the
    // dereference.
    G::ClearTransform(*objectArg(Args(L), 1, "trans"));
    return 0;
  });
}

int ShowListEnterAnimation(lua_State* L) {
  return Protect(L, [L] {
    G::ShowListEnterAnimation(*objectArg(Args(L), 1, "trans"));
    return 0;
  });
}

int AddRedpoint(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Adding accepts a nil object and passes null on, whereas RemoveRedpoint takes a reference and
    // needs a real one.
    G::AddRedpoint(optionalObjectArg(a, 1, "obj"), a.Text(2, "path"));
    return 0;
  });
}

int RemoveRedpoint(lua_State* L) {
  return Protect(L, [L] {
    G::RemoveRedpoint(*objectArg(Args(L), 1, "obj"));
    return 0;
  });
}

int UpdateRedpoint(lua_State* L) {
  return Protect(L, [L] {
    G::UpdateRedpoint(Args(L).Text(1, "msg"));
    return 0;
  });
}

int PlayCoinFlyEffect(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Read in order, so that the error names the first bad argument.
    engine::SceneObject* begin = objectArg(a, 1, "beginTran");
    engine::SceneObject* ended = objectArg(a, 2, "endedTran");
    engine::SceneObject* sprite = objectArg(a, 3, "sprite");
    G::PlayCoinFlyEffect(begin, ended, sprite, action(a.Function(4, "func", true)));
    return 0;
  });
}

int PlayBallFlyEffect(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Read into locals as in PlayCoinFlyEffect, since C++ does not fix the order in which the
    // arguments of one call are evaluated.
    engine::SceneObject* begin = objectArg(a, 1, "beginTran");
    engine::SceneObject* ended = objectArg(a, 2, "endedTran");
    G::PlayBallFlyEffect(begin, ended, a.Int(3, "number"));
    return 0;
  });
}

int PlayRewardListFlyEffect(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // The text and both objects may be nil: the text then becomes empty and the objects null.
    std::string_view json = optionalText(a, 1, "json");
    engine::SceneObject* begin = optionalObjectArg(a, 2, "begin");
    engine::SceneObject* ended = optionalObjectArg(a, 3, "ended");
    G::PlayRewardListFlyEffect(json, begin, ended, action(a.Function(4, "func", true)));
    return 0;
  });
}

int ShowWebView(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Each callback receives one text, and an absent one is passed as an empty function. The
    // script gets back what ShowWebView returns.
    Push(L, G::ShowWebView(a.Text(1, "webviewparams"), textAction(a.Function(2, "closedCallback", true)),
                           textAction(a.Function(3, "changedCallback", true))));
    return 1;
  });
}

int EvaluateJavaScript(lua_State* L) {
  return Protect(L, [L] {
    Push(L, G::EvaluateJavaScript(Args(L).Text(1, "js")));
    return 1;
  });
}

int OpenSafariURL(lua_State* L) {
  return Protect(L, [L] {
    G::OpenSafariURL(Args(L).Text(1, "url"));
    return 0;
  });
}

int ShareTo(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    G::ShareTo(a.Int(1, "type"), a.Text(2, "content"));
    return 0;
  });
}

int SetPasteBoard(lua_State* L) {
  return Protect(L, [L] {
    // A nil content goes on as empty text.
    G::SetPasteBoard(optionalText(Args(L), 1, "content"));
    return 0;
  });
}

int SendGameEvent(lua_State* L) {
  return Protect(L, [L] {
    G::SendGameEvent(Args(L).Text(1, "room_param"));
    return 0;
  });
}

int SendPurchaseWorth(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // The revenue is handed over as text, with no conversion to a number here.
    G::SendPurchaseWorth(a.Text(1, "id"), a.Text(2, "name"), a.Text(3, "type"), a.Text(4, "revenue"));
    return 0;
  });
}

int RequestChargeCenterPayment(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    LuaFunction f = a.Function(2, "luaCallback", true);
    // Unlike textAction, this passes a callable even when the script gave no function, so the test
    // for an empty one sits inside the lambda. The script receives two arguments, the code as a
    // Lua number and then the text.
    G::RequestChargeCenterPayment(a.Text(1, "strDetails"), [f](int code, const std::string& text) {
      if (f) f.Call({static_cast<double>(code), text});
    });
    return 0;
  });
}

int RequestSupportCenterKycToken(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    G::RequestSupportCenterKycToken(a.Text(1, "userid"), a.Text(2, "levelname"),
                                    textAction(a.Function(3, "luaCallback", true)));
    return 0;
  });
}

int RequestSupportCenterAgeCheck(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    G::RequestSupportCenterAgeCheck(a.Text(1, "creditcardnumber"), a.Text(2, "creaditcardexpirydate"),
                                    a.Text(3, "email"), a.Text(4, "countrycode"),
                                    textAction(a.Function(5, "luaCallback", true)));
    return 0;
  });
}

int OpenHFiveGame(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // jsonData may be nil and then goes on as empty text; the result of OpenHFiveGame goes back to
    // the script.
    Push(L, G::OpenHFiveGame(a.Int(1, "type"), optionalText(a, 2, "jsonData")));
    return 1;
  });
}

// Keeps a name callable without effect. The four entries at the end of the table below use it, so
// scripts that call them get no values instead of an error for calling nil.
int doNothing(lua_State*) {
  return 0;
}

// The string is the name the scripts see. A wrapper without an entry in this table cannot be
// reached from Lua through this class.
void RegisterGameGlobleExtansion(lua_State* L) {
  ClassBuilder(L, kGameGlobleExtansionClass)
      .Static("LostConnect", noArgs<&G::LostConnect>)
      .Static("Preserve", noArgs<&G::Preserve>)
      .Static("ReLogin", noArgs<&G::ReLogin>)
      .Static("ShowTips", ShowTips)
      .Static("ShowDebugTips", ShowDebugTips)
      .Static("ShowDialog", ShowDialog)
      .Static("ShowDialogNotClose", ShowDialogNotClose)
      .Static("HasDialog", HasDialog)
      .Static("SetEffectBalanceValue", noArgs<&G::SetEffectBalanceValue>)
      .Static("InitGame", InitGame)
      .Static("InitTutorial", InitTutorial)
      .Static("InitTimelinePlayer", InitTimelinePlayer)
      .Static("ResumeGame", noArgs<&G::ResumeGame>)
      .Static("GameEndNow", noArgs<&G::GameEndNow>)
      .Static("IsNull", IsNull)
      .Static("DropdownAddOption", DropdownAddOption)
      .Static("DropdownAddOptionList", DropdownAddOptionList)
      .Static("ClearTransform", ClearTransform)
      .Static("ShowListEnterAnimation", ShowListEnterAnimation)
      .Static("AddRedpoint", AddRedpoint)
      .Static("RemoveRedpoint", RemoveRedpoint)
      .Static("UpdateRedpoint", UpdateRedpoint)
      .Static("PlayCoinFlyEffect", PlayCoinFlyEffect)
      .Static("PlayBallFlyEffect", PlayBallFlyEffect)
      .Static("PlayRewardListFlyEffect", PlayRewardListFlyEffect)
      .Static("ShowWebView", ShowWebView)
      .Static("CloseWebView", noArgs<&G::CloseWebView>)
      .Static("EvaluateJavaScript", EvaluateJavaScript)
      .Static("OpenSafariURL", OpenSafariURL)
      .Static("ShareTo", ShareTo)
      .Static("SetPasteBoard", SetPasteBoard)
      .Static("SendGameEvent", SendGameEvent)
      .Static("SendPurchaseWorth", SendPurchaseWorth)
      .Static("RequestChargeCenterPayment", RequestChargeCenterPayment)
      .Static("RequestSupportCenterKycToken", RequestSupportCenterKycToken)
      .Static("RequestSupportCenterAgeCheck", RequestSupportCenterAgeCheck)
      .Static("OpenHFiveGame", OpenHFiveGame)
      .Static("SupportChatBeginInit", noArgs<&G::SupportChatBeginInit>)
      .Static("ShowFAQSections", noArgs<&G::ShowFAQSections>)
      .Static("PlayAnim_EnterScenePre", doNothing)
      .Static("PlayAnim_EnterScene", doNothing)
      .Static("PlayAnim_EnterGame", doNothing)
      .Static("ChangeToPanel", doNothing);
}

}  // namespace

// Gives the registration external linkage: the function it calls sits in the unnamed namespace,
// while InstallOverlayScriptApi, in another source file, needs an address to hand to the host.
void RegisterGameGlobleExtansionClass(lua_State* L) {
  RegisterGameGlobleExtansion(L);
}

}  // namespace bingo::ui::lua
