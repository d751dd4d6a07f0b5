/*
 * Connects a snapping list to handlers given from outside. start() hooks the list's item, snap and
 * nearest-item calls to the On... methods, which read the handlers at each call, so Init() may
 * also replace them later. The list must be set before start(), which otherwise connects nothing.
 */
#include "ui/shop_loop_list.h"

#include "engine/scene_object.h"
#include "ui/loop_list_view_auto_page.h"

namespace bingo::ui {

using engine::ui::ListView;

void ShopLoopList::Init(ItemHandler onFinished, ItemHandler onItemChanged, ItemProvider onGetItem) {
  lua_OnItemFinished = std::move(onFinished);
  lua_OnItemChanged = std::move(onItemChanged);
  lua_OnGetItemByIndex = std::move(onGetItem);
}

void ShopLoopList::SetAutoPage(bool state) {
  if (LoopListViewAutoPage* pager = autoPage.get()) pager->auto_play = state;
}

void ShopLoopList::RefreshShown() {
  if (ListView* l = list.get()) l->refreshShown();
}

engine::SceneObject* ShopLoopList::OnGetItemByIndex(ListView& listView, int index) {
  if (lua_OnGetItemByIndex) return lua_OnGetItemByIndex(listView, index);
  return listView.newItem();
}

void ShopLoopList::OnTargetFinish(ListView& listView, int index) {
  onIndexChange().invoke(index);
  // A copy is called, so a handler that calls Init() does not destroy itself while it runs. Index
  // listeners have already been told by then.
  if (auto handler = lua_OnItemFinished) handler(listView.objectAt(index), index);
}

void ShopLoopList::OnTargetChange(ListView& listView, int index) {
  if (auto handler = lua_OnItemChanged) handler(listView.objectAt(index), index);
}

void ShopLoopList::start() {
  ListView* l = list.get();
  if (!l) return;
  // If this object goes first, the list still gets its items from newItem().
  engine::WeakRef<ShopLoopList> self(this);
  l->init(ListView::kUnbounded, [self](ListView& lv, int index) -> engine::SceneObject* {
    ShopLoopList* me = self.get();
    return me ? me->OnGetItemByIndex(lv, index) : lv.newItem();
  });
  engine::WeakRef<ListView> weakList(l);
  finishId_ = l->onSnapFinished().add([self, weakList](int index) {
    ShopLoopList* me = self.get();
    ListView* lv = weakList.get();
    if (me && lv) me->OnTargetFinish(*lv, index);
  });
  changeId_ = l->onNearestChanged().add([self, weakList](int index) {
    ShopLoopList* me = self.get();
    ListView* lv = weakList.get();
    if (me && lv) me->OnTargetChange(*lv, index);
  });
}

void ShopLoopList::onDestroy() {
  // This must still be the list that start() hooked, as the ids belong to its events.
  if (ListView* l = list.get()) {
    l->onSnapFinished().remove(finishId_);
    l->onNearestChanged().remove(changeId_);
  }
}

}  // namespace bingo::ui
