#include "host/lua/ui_binding.h"
#include "host/lua_registry_ref.h"
#include "ui/loop_list_view_auto_page.h"
#include "ui/lua/ui_kit_bindings.h"
#include "ui/lua/ui_kit_classes.h"
#include "ui/shop_loop_list.h"

namespace bingo::ui::lua {

using namespace host::lua;

namespace {

const BoundClass kShopLoopListClass{"ShopLoopList", &kLoopListMgrBaseClass};

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kShopLoopListClass>::Function;

// The screen's table first, then the values of the call.
void callWithView(const host::LuaFunction& f, const host::LuaTableRef& view, engine::SceneObject* item,
                  int index) {
  f.CallPushing([&](lua_State* L) {
    view.Push(L);
    Push(L, item);
    Push(L, index);
    return 3;
  });
}

// shop:Init(onFinished, onItemChanged, onGetItem, view): each function is called with the
// screen's table `view` first: onFinished(view, item, index) and onItemChanged(view, item,
// index) when the carousel settles on or nears an item, onGetItem(view, list, index) for the
// item of an index (nil to leave out any of them).
int Init(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    ShopLoopList* self = a.Self<ShopLoopList>(kShopLoopListClass);
    host::LuaFunction finished = a.Function(2, "onFinished", true);
    host::LuaFunction changed = a.Function(3, "onItemChanged", true);
    host::LuaFunction getItem = a.Function(4, "onGetItem", true);
    host::LuaTableRef view = host::LuaTableRef::FromStack(L, 5);
    ShopLoopList::ItemHandler onFinished, onChanged;
    ShopLoopList::ItemProvider onGetItem;
    if (finished)
      onFinished = [finished, view](engine::SceneObject* item, int i) {
        callWithView(finished, view, item, i);
      };
    if (changed)
      onChanged = [changed, view](engine::SceneObject* item, int i) { callWithView(changed, view, item, i); };
    if (getItem) {
      onGetItem = [getItem, view](engine::ui::ListView& list, int index) {
        return AnsweredObject(getItem.CallPushing([&](lua_State* S) {
          view.Push(S);
          Push(S, static_cast<engine::Component*>(&list));
          Push(S, index);
          return 3;
        }));
      };
    }
    self->Init(std::move(onFinished), std::move(onChanged), std::move(onGetItem));
    return 0;
  });
}

int List(lua_State* L) {
  return Protect(L, [L] {
    Push(L, static_cast<engine::Component*>(Args(L).Self<ShopLoopList>(kShopLoopListClass)->list.get()));
    return 1;
  });
}

int AutoPage(lua_State* L) {
  return Protect(L, [L] {
    Push(L, static_cast<engine::Component*>(Args(L).Self<ShopLoopList>(kShopLoopListClass)->autoPage.get()));
    return 1;
  });
}

}  // namespace

void RegisterShopLoopList(lua_State* L) {
  ClassBuilder b(L, kShopLoopListClass);
  WidgetStatics<ShopLoopList, kShopLoopListClass>::Register(b);
  b.Property("list", List)
      .Property("autoPage", AutoPage)
      .Method("Init", Init)
      .Method("SetAutoPage", M<&ShopLoopList::SetAutoPage>)
      .Method("ResetList", M<&ShopLoopList::ResetList>)
      .Method("RefreshShown", M<&ShopLoopList::RefreshShown>);
}

}  // namespace bingo::ui::lua
