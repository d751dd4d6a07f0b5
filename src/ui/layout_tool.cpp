/*
 * Holds the object's rect transform weakly from start on and forces its layout to rebuild in each
 * update.
 */
#include "ui/layout_tool.h"

#include "engine/scene_object.h"

namespace bingo::ui {

void LayoutTool::start() {
  layout = engine::WeakRef<engine::ui::RectTransform>(object().getComponent<engine::ui::RectTransform>());
}

void LayoutTool::update() {
  if (engine::ui::RectTransform* r = layout.get()) r->forceRebuildLayout();
}

}  // namespace bingo::ui
