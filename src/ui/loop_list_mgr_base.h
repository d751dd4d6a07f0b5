#pragma once

#include "engine/component.h"
#include "engine/ui/ui_event.h"

namespace bingo::ui {

// The base of the list bridges: tells others (the automatic pager) which item a list settled on.
class LoopListMgrBase : public engine::Component {
 public:
  // The index of the item the list has snapped to.
  engine::ui::UiEvent<int>& onIndexChange() { return onIndexChange_; }

 private:
  engine::ui::UiEvent<int> onIndexChange_;
};

}  // namespace bingo::ui
