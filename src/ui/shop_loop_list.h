#pragma once

#include <functional>

#include "engine/ui/list_view.h"
#include "engine/weak_ref.h"
#include "ui/loop_list_mgr_base.h"

namespace bingo::ui {

class LoopListViewAutoPage;

// The shop carousel: an unbounded snapping list whose items, snaps and nearest-item changes
// go to the owning screen (the scripts, through the binding, which passes their screen table
// back as the first argument). Without an item provider the list fills itself with copies of
// its default template.
class ShopLoopList : public LoopListMgrBase {
 public:
  using ItemProvider = std::function<engine::SceneObject*(engine::ui::ListView&, int index)>;
  using ItemHandler = std::function<void(engine::SceneObject* item, int index)>;

  engine::WeakRef<LoopListViewAutoPage> autoPage;
  engine::WeakRef<engine::ui::ListView> list;
  ItemHandler lua_OnItemFinished;
  ItemHandler lua_OnItemChanged;
  ItemProvider lua_OnGetItemByIndex;

  void Init(ItemHandler onFinished, ItemHandler onItemChanged, ItemProvider onGetItem);
  // Switches the pager's automatic advance, when there is a pager.
  void SetAutoPage(bool state);
  // Kept for the scripts that call it; the list needs nothing.
  void ResetList() {}
  void RefreshShown();

  engine::SceneObject* OnGetItemByIndex(engine::ui::ListView& listView, int index);
  void OnTargetFinish(engine::ui::ListView& listView, int index);
  void OnTargetChange(engine::ui::ListView& listView, int index);

 protected:
  void start() override;
  void onDestroy() override;

 private:
  engine::ui::UiEvent<int>::Id finishId_ = 0;
  engine::ui::UiEvent<int>::Id changeId_ = 0;
};

}  // namespace bingo::ui
