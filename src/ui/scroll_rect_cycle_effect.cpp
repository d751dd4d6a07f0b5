/*
 * Turns pages with one timer and one tween. update() adds up delay_timer and calls Play() once it
 * reaches delayTime; Play() scrolls the view, and flipped() then resets position and timer, moves
 * the first child last and marks an indicator. A drag kills the tween and clears isPlaying, which
 * stops the timer. onEnable() must find the content before it counts pages and builds the
 * indicators, since both steps read it.
 */
#include "ui/scroll_rect_cycle_effect.h"

#include "engine/scene_object.h"
#include "engine/world.h"

namespace bingo::ui {

namespace {
constexpr float kFlipSeconds = 1.0f;
// Set after a flip starts, so that no second one starts before it ends.
constexpr float kFlipRunning = -10.0f;
}  // namespace

using engine::ui::ScrollView;

int ScrollRectCycleEffect::pageCount() const {
  engine::ui::RectTransform* content = scroll_rect_content.get();
  if (!content) return 0;
  int pages = 0;
  const engine::SceneObject& o = content->object();
  for (std::size_t i = 0; i < o.childCount(); ++i) pages += o.child(i)->activeSelf() ? 1 : 0;
  return pages;
}

void ScrollRectCycleEffect::onEnable() {
  isPlaying = IsAutoPlay;
  if (!scroll_rect.get()) scroll_rect = engine::WeakRef<ScrollView>(object().getComponent<ScrollView>());
  if (!scroll_rect_content.get()) {
    engine::SceneObject* c = object().find("Viewport/Content");
    scroll_rect_content = engine::WeakRef<engine::ui::RectTransform>(
        c ? c->getComponent<engine::ui::RectTransform>() : nullptr);
  }
  watchDrags();
  const int pages = pageCount();
  // The end of a drag can set isPlaying again; Play() then counts the pages anew and clears it.
  if (pages < 2) isPlaying = false;
  buildIndicators(pages);
  delay_timer = 0.0f;
  if (ScrollView* s = scroll_rect.get()) s->setHorizontalNormalizedPosition(0.0f);
}

void ScrollRectCycleEffect::watchDrags() {
  ScrollView* s = scroll_rect.get();
  // The component can be enabled many times; the same view must not get a second pair of handlers.
  if (!s || watched_.refersTo(s)) return;
  watched_ = engine::WeakRef<ScrollView>(s);
  // A handler that fires after this component is gone finds a null reference and returns.
  engine::WeakRef<ScrollRectCycleEffect> self(this);
  beginId_ = s->onBeginDrag().add([self](const engine::ui::PointerEventData&) {
    ScrollRectCycleEffect* me = self.get();
    if (!me) return;
    // The flip stops where it is; the position stays under the finger.
    killTween(*me, me->tweener);
    me->isPlaying = false;
  });
  endId_ = s->onEndDrag().add([self](const engine::ui::PointerEventData&) {
    ScrollRectCycleEffect* me = self.get();
    if (!me) return;
    me->isPlaying = true;
    // A full timer makes the next update() pass its check. It also replaces the negative value
    // that a killed flip leaves behind.
    me->delay_timer = me->delayTime;
  });
}

void ScrollRectCycleEffect::buildIndicators(int pages) {
  // Filled once, while the children are still in their first order: each flip reorders the
  // content, so a later pass would tie names to other indexes.
  if (arr_page_objs.empty()) {
    engine::SceneObject* panel = object().find("page_panel");
    engine::ui::RectTransform* content = scroll_rect_content.get();
    for (std::size_t i = 0; panel && i < panel->childCount(); ++i) {
      engine::SceneObject* indicator = panel->child(i);
      arr_page_objs.emplace_back(indicator);
      // A null mark keeps the two vectors in step, index for index.
      arr_page_selectors.emplace_back(indicator->childCount() > 0 ? indicator->child(0) : nullptr);
      engine::SceneObject* page = content ? content->object().child(i) : nullptr;
      if (page) table_page_names.emplace(page->name(), static_cast<int>(i));
    }
  }
  showIndicators(pages);
  for (const ObjectRef& mark : arr_page_selectors) {
    if (engine::SceneObject* m = mark.get()) m->setActive(false);
  }
  markPage(0);
}

void ScrollRectCycleEffect::showIndicators(int pages) {
  for (std::size_t i = 0; i < arr_page_objs.size(); ++i) {
    if (engine::SceneObject* o = arr_page_objs[i].get()) o->setActive(static_cast<int>(i) < pages);
  }
}

void ScrollRectCycleEffect::markPage(int page) {
  for (std::size_t i = 0; i < arr_page_selectors.size(); ++i) {
    if (engine::SceneObject* m = arr_page_selectors[i].get()) m->setActive(static_cast<int>(i) == page);
  }
}

void ScrollRectCycleEffect::update() {
  if (!isPlaying) return;
  delay_timer += world().time().deltaTime();
  if (delay_timer >= delayTime) {
    Play();
    // The timer climbs from -10 to about -9 during the one-second flip, far below a delayTime of
    // 3, until flipped() sets it to 0.
    delay_timer = kFlipRunning;
  }
}

void ScrollRectCycleEffect::Play() {
  if (tweenRunning(*this, tweener)) return;
  const int pages = pageCount();
  if (pages < 2) {
    isPlaying = false;
    showIndicators(pages);
    return;
  }
  ScrollView* s = scroll_rect.get();
  if (!s) return;
  // If the view goes away in mid-flip, the getter gives 0 and the setter does nothing.
  engine::WeakRef<ScrollView> weak(s);
  tweener = effectSequence(*this)
                .append(engine::motion::floatTo(
                            [weak] {
                              ScrollView* v = weak.get();
                              return v ? v->horizontalNormalizedPosition() : 0.0f;
                            },
                            [weak](float x) {
                              if (ScrollView* v = weak.get()) v->setHorizontalNormalizedPosition(x);
                            },
                            1.0f, kFlipSeconds)
                            .ease(moveCurve))
                .onComplete([this] { flipped(); });
}

void ScrollRectCycleEffect::flipped() {
  tweener = {};
  delay_timer = 0.0f;
  if (ScrollView* s = scroll_rect.get()) s->setHorizontalNormalizedPosition(0.0f);
  engine::ui::RectTransform* content = scroll_rect_content.get();
  if (!content || content->object().childCount() == 0) return;
  engine::SceneObject* first = content->object().child(0);
  // With active pages A, B, C built as 0, 1, 2, the first flip leaves B, C, A; B is in front and
  // its name gives mark 1.
  first->setSiblingIndex(content->object().childCount() - 1);
  // The page now in front is the first active one.
  for (std::size_t i = 0; i < content->object().childCount(); ++i) {
    engine::SceneObject* page = content->object().child(i);
    if (!page->activeSelf()) continue;
    auto it = table_page_names.find(page->name());
    if (it != table_page_names.end()) markPage(it->second);
    break;
  }
}

void ScrollRectCycleEffect::Kill() {
  // Without a running flip neither timer nor position changes here; onEnable() resets both.
  if (!tweenRunning(*this, tweener)) return;
  killTween(*this, tweener);
  delay_timer = 0.0f;
  if (ScrollView* s = scroll_rect.get()) s->setHorizontalNormalizedPosition(0.0f);
}

void ScrollRectCycleEffect::onDisable() {
  Kill();
}

void ScrollRectCycleEffect::onDestroy() {
  if (ScrollView* s = watched_.get()) {
    s->onBeginDrag().remove(beginId_);
    s->onEndDrag().remove(endId_);
  }
}

}  // namespace bingo::ui
