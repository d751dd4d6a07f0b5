#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/motion/tween.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/weak_ref.h"
#include "ui/base_effect.h"
#include "ui/object_ref.h"

namespace bingo::ui {

// A banner of pages in a horizontal scroll view ("Viewport/Content", one page per active child)
// that flips on by itself: after `delayTime` on a page the view scrolls to the end in a second,
// then jumps back to the start with the first page moved to the end, and the indicator of the
// page now in front is marked. The indicators are the children of "page_panel"; each one's
// first child is its mark. Fewer than two pages never flip; a drag stops the flips until it
// ends, and the next flip then starts at once.
class ScrollRectCycleEffect : public BaseEffect {
 public:
  engine::motion::AnimationCurve moveCurve = engine::motion::AnimationCurve::linear();
  float delayTime = 3.0f;
  bool IsAutoPlay = true;
  engine::motion::TweenHandle tweener;
  engine::WeakRef<engine::ui::ScrollView> scroll_rect;
  engine::WeakRef<engine::ui::RectTransform> scroll_rect_content;
  std::vector<ObjectRef> arr_page_objs;
  std::vector<ObjectRef> arr_page_selectors;
  std::map<std::string, int> table_page_names;
  float delay_timer = 0.0f;
  bool isPlaying = false;

  void Play() override;
  void Kill() override;
  int pageCount() const;

 protected:
  void onEnable() override;
  void update() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void buildIndicators(int pages);
  void showIndicators(int pages);
  void markPage(int page);
  void flipped();
  void watchDrags();

  engine::ui::UiEvent<const engine::ui::PointerEventData&>::Id beginId_ = 0;
  engine::ui::UiEvent<const engine::ui::PointerEventData&>::Id endId_ = 0;
  engine::WeakRef<engine::ui::ScrollView> watched_;
};

}  // namespace bingo::ui
