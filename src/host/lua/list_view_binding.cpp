#include "engine/ui/list_view.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

namespace {

using engine::ui::ListView;
using engine::ui::ListViewItem;
const BoundClass kListViewClass{"ListView", &kComponentClass};
const BoundClass kListViewItemClass{"ListViewItem", &kComponentClass};
using SnapFinished = ListenerMethods<ListView, kListViewClass, &ListView::onSnapFinished>;
using NearestChanged = ListenerMethods<ListView, kListViewClass, &ListView::onNearestChanged>;

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kListViewClass>::Function;

// list:Init(count, provider): provider(list, index) answers the item's object (or a
// component on it), usually made with list:NewItem(); without one, copies of the first
// template. A count of -1 has no end.
int Init(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    ListView* self = a.Self<ListView>(kListViewClass);
    int count = a.Int(2, "count");
    LuaFunction provider = a.Function(3, "provider", true);
    ListView::ItemProvider items;
    if (provider) {
      items = [provider](ListView& list, int index) {
        return AnsweredObject(provider.Call({ScriptObject{nullptr, &list}, static_cast<double>(index)}));
      };
    }
    self->init(count, std::move(items));
    return 0;
  });
}

int NewItem(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    ListView* self = a.Self<ListView>(kListViewClass);
    Push(L, self->newItem(a.isNil(2) ? std::string_view() : a.Text(2, "templateName")));
    return 1;
  });
}

int SetItemCount(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    a.Self<ListView>(kListViewClass)
        ->setItemCount(a.Int(2, "count"), !a.isNil(3) && a.Bool(3, "resetPosition"));
    return 0;
  });
}

// The shown item of an index (its object), or nil.
int ShownItem(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Push(L, a.Self<ListView>(kListViewClass)->objectAt(a.Int(2, "index")));
    return 1;
  });
}

int ShownCount(lua_State* L) {
  return Protect(L, [L] {
    Push(L, static_cast<double>(Args(L).Self<ListView>(kListViewClass)->shownCount()));
    return 1;
  });
}

int ItemIndex(lua_State* L) {
  return Protect(L, [L] {
    Push(L, Args(L).Self<ListViewItem>(kListViewItemClass)->index());
    return 1;
  });
}

}  // namespace

void RegisterListView(lua_State* L) {
  {
    ClassBuilder b(L, kListViewItemClass);
    WidgetStatics<ListViewItem, kListViewItemClass>::Register(b);
    b.Property("index", ItemIndex);
  }
  ClassBuilder b(L, kListViewClass);
  WidgetStatics<ListView, kListViewClass>::Register(b);
  b.Property("itemCount", M<&ListView::itemCount>)
      .Property("scrollOffset", M<&ListView::scrollOffset>, M<&ListView::setScrollOffset>)
      .Property("dragging", M<&ListView::dragging>)
      .Property("snapping", M<&ListView::snapping>)
      .Property("nearestIndex", M<&ListView::nearestIndex>)
      .Property("shownCount", ShownCount)
      .Property("vertical", M<&ListView::isVertical>, M<&ListView::setVertical>)
      .Property("itemSize", M<&ListView::itemSize>, M<&ListView::setItemSize>)
      .Property("spacing", M<&ListView::spacing>, M<&ListView::setSpacing>)
      .Property("snap", M<&ListView::snap>, M<&ListView::setSnap>)
      .Property("snapTime", M<&ListView::snapTime>, M<&ListView::setSnapTime>)
      .Method("Init", Init)
      .Method("NewItem", NewItem)
      .Method("SetItemCount", SetItemCount)
      .Method("RefreshShown", M<&ListView::refreshShown>)
      .Method("MoveTo", M<&ListView::moveTo>)
      .Method("SnapTo", M<&ListView::snapTo>)
      .Method("ItemAt", ShownItem)
      .Method("AddOnSnapFinished", SnapFinished::Add)
      .Method("RemoveOnSnapFinished", SnapFinished::Remove)
      .Method("AddOnNearestChanged", NearestChanged::Add)
      .Method("RemoveOnNearestChanged", NearestChanged::Remove);
}

}  // namespace bingo::host::lua
