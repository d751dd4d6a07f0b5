#pragma once

#include "engine/component.h"
#include "engine/ui/list_view.h"
#include "engine/weak_ref.h"
#include "ui/loop_list_mgr_base.h"

namespace bingo::ui {

// Pages a carousel on by itself: after `loop_time` seconds on one item (counted while the list
// is not dragged) it glides to the next index. Every settled snap, the user's too, restarts
// the count from the item it settled on. The first advance goes to item 0 (index starts at -1).
class LoopListViewAutoPage : public engine::Component {
 public:
  engine::WeakRef<LoopListMgrBase> mgr;
  engine::WeakRef<engine::ui::ListView> loop_list;
  float loop_time = 3.0f;
  bool auto_play = true;
  float count = 0.0f;
  int index = -1;

 protected:
  void start() override;
  void update() override;
  void onDestroy() override;

 private:
  engine::ui::UiEvent<int>::Id changeId_ = 0;
};

}  // namespace bingo::ui
