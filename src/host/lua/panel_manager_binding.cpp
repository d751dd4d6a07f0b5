#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "host/base_panel.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/lua/ui_binding.h"
#include "host/lua_behaviour.h"
#include "host/panel_manager.h"

namespace bingo::host::lua {

template <>
struct ScriptEnum<PanelType> {
  static constexpr int count = 3;
};

const BoundClass kPanelManagerClass{"PanelManager", &kManagerClass};
const BoundClass kBasePanelClass{"BasePanel", &kViewClass};
const BoundClass kLuaBehaviourClass{"LuaBehaviour", &kViewClass};

namespace {

const BoundClass& C = kPanelManagerClass;

// A script callback that receives the new panel.
PanelManager::PanelCallback PanelCallback(const Args& a, int i) {
  // A missing function gives an empty callback instead of one that does nothing, so the receiver
  // can test for it. Otherwise the lambda copies func, because this local is gone by the time a
  // later call arrives.
  LuaFunction func = a.Function(i, "func", true);
  if (!func) return {};
  return [func](engine::SceneObject* panel) { func.Call({ScriptObject{panel, nullptr}}); };
}

int CreatePanel(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Self takes argument 1, so the script's own arguments start at 2; the callback comes third
    // here and fourth in CreatePanelCustomized, after the template name.
    a.Self<PanelManager>(C)->CreatePanel(std::string(a.Text(2, "folder_name")), PanelCallback(a, 3));
    return 0;
  });
}

int CreatePanelCustomized(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    a.Self<PanelManager>(C)->CreatePanelCustomized(
        std::string(a.Text(2, "folder_name")), std::string(a.Text(3, "template_name")), PanelCallback(a, 4));
    return 0;
  });
}

int MainParent(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<PanelManager>(C)->MainParent());
    return 1;
  });
}

template <class T, const BoundClass& Cls>
int Of(lua_State* L) {
  return Protect(L, [L] {
    // Called as a static, so argument 1 is the scene object to search and not a self. The cast to
    // the base lets one Push serve both component types.
    Push(L, static_cast<engine::Component*>(Args(L).Object(1, "object")->getComponent<T>()));
    return 1;
  });
}

// A nil argument becomes nullptr, which hands the choice to OpenUI or CloseUI; other values have
// to be a RectTransform.
engine::ui::RectTransform* OptionalRect(const Args& a, int i) {
  return a.isNil(i) ? nullptr : a.Instance<engine::ui::RectTransform>(i, kRectTransformClass, "trans");
}

int OnCloseCompleted(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    LuaFunction back = a.Function(2, "back", true);
    // Without a function the panel gets an empty std::function, which it can tell from a real one;
    // calling an empty one would throw.
    a.Self<BasePanel>(kBasePanelClass)
        ->OnCloseCompleted(back ? std::function<void()>([back] { back.Call(); }) : std::function<void()>());
    return 0;
  });
}

int OpenUI(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    a.Self<BasePanel>(kBasePanelClass)->OpenUI(OptionalRect(a, 2));
    return 0;
  });
}

int CloseUI(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Argument 2 is read as a boolean, although it goes by the name "func", and the optional rect
    // follows as argument 3, one place later than in OpenUI.
    a.Self<BasePanel>(kBasePanelClass)->CloseUI(a.Bool(2, "func"), OptionalRect(a, 3));
    return 0;
  });
}

template <BasePanel* (BasePanel::*Move)()>
int MoveUI(lua_State* L) {
  return Protect(L, [L] {
    // Move is fixed at compile time, so each of the four script methods is its own instance of
    // this function. The script receives the panel that the C++ method returned, which need not be
    // self.
    Push(L, static_cast<engine::Component*>((Args(L).Self<BasePanel>(kBasePanelClass)->*Move)()));
    return 1;
  });
}

int AddClick(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Both the object and the function may be nil here; what that means is left to
    // LuaBehaviour::AddClick.
    a.Self<LuaBehaviour>(kLuaBehaviourClass)
        ->AddClick(a.OptionalObject(2, "go"), a.Function(3, "luafunc", true));
    return 0;
  });
}

template <void (LuaBehaviour::*Op)(engine::SceneObject*)>
int WithObject(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    (a.Self<LuaBehaviour>(kLuaBehaviourClass)->*Op)(a.OptionalObject(2, "go"));
    return 0;
  });
}

}  // namespace

void RegisterPanelManager(lua_State* L) {
  RegisterComponentClass(typeid(PanelManager), kPanelManagerClass);
  ClassBuilder(L, C)
      .Method("CreatePanel", CreatePanel)
      .Method("CreatePanelCustomized", CreatePanelCustomized)
      .Method("DestroyPanel", WrapMethod<&PanelManager::DestroyPanel, C>::Function)
      .Method("CloseAllPanel", WrapMethod<&PanelManager::CloseAllPanel, C>::Function)
      .Method("LoadPrefab", WrapMethod<&PanelManager::LoadPrefab, C>::Function)
      .Property("MainParent", MainParent)
      .Slot("AppFacade");

  RegisterComponentClass(typeid(BasePanel), kBasePanelClass);
  ClassBuilder(L, kBasePanelClass)
      .Static("Of", Of<BasePanel, kBasePanelClass>)
      .Constant("Normal", 0.0)
      .Constant("AlwaysTop", 1.0)
      .Constant("AlwaysBottom", 2.0)
      .Method("SetPanelType", WrapMethod<&BasePanel::SetPanelType, kBasePanelClass>::Function)
      .Method("OnCloseCompleted", OnCloseCompleted)
      .Method("OpenUI", OpenUI)
      .Method("CloseUI", CloseUI)
      .Method("PushUI", MoveUI<&BasePanel::PushUI>)
      .Method("PopUI", MoveUI<&BasePanel::PopUI>)
      .Method("PresentUI", MoveUI<&BasePanel::PresentUI>)
      .Method("DissmisUI", MoveUI<&BasePanel::DissmisUI>)
      .Method("Adopt", WrapMethod<&BasePanel::Adopt, kBasePanelClass>::Function)
      .Field<kBasePanelClass, &BasePanel::IsOpen>("IsOpen")
      .Field<kBasePanelClass, &BasePanel::MyType>("MyType");

  RegisterComponentClass(typeid(LuaBehaviour), kLuaBehaviourClass);
  ClassBuilder(L, kLuaBehaviourClass)
      .Static("Of", Of<LuaBehaviour, kLuaBehaviourClass>)
      .Method("AddClick", AddClick)
      .Method("RemoveClick", WithObject<&LuaBehaviour::RemoveClick>)
      .Method("ClearClick", WrapMethod<&LuaBehaviour::ClearClick, kLuaBehaviourClass>::Function)
      .Method("OnClick", WrapMethod<&LuaBehaviour::OnClick, kLuaBehaviourClass>::Function)
      .Method("OnClickEvent", WithObject<&LuaBehaviour::OnClickEvent>);
}

}  // namespace bingo::host::lua
