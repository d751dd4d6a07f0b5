/*
 * Adds up frame time and snaps the list onward once loop_time is reached, while a listener on mgr
 * sets the count and index to what the list settled on; onDestroy removes that listener.
 */
#include "ui/loop_list_view_auto_page.h"

#include "engine/world.h"

namespace bingo::ui {

void LoopListViewAutoPage::start() {
  LoopListMgrBase* m = mgr.get();
  if (!m) return;
  engine::WeakRef<LoopListViewAutoPage> self(this);
  changeId_ = m->onIndexChange().add([self](int changed) {
    if (LoopListViewAutoPage* me = self.get()) {
      me->count = 0.0f;
      me->index = changed;
    }
  });
}

void LoopListViewAutoPage::update() {
  engine::ui::ListView* list = loop_list.get();
  // A drag pauses the count without resetting it.
  if (!auto_play || !list || list->dragging()) return;
  count += world().time().deltaTime();
  if (count < loop_time) return;
  index += 1;
  list->snapTo(index);
  count = 0.0f;
}

void LoopListViewAutoPage::onDestroy() {
  if (LoopListMgrBase* m = mgr.get()) m->onIndexChange().remove(changeId_);
}

}  // namespace bingo::ui
