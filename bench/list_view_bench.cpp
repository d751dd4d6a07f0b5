// The recycling lists' per-frame costs: a list of 100,000 items scrolled one screen per frame
// (the model's work in a frame and the objects alive), and a table of three kinds of cells
// scrolled by uneven steps once its pools are warm (allocations per frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "bench/allocation_count.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/table_view.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace {

namespace ui = bingo::engine::ui;
using bingo::engine::SceneObject;

// A full-screen list viewport on a 1080 x 1920 canvas with its content and inactive templates
// of rows: a background, a title, a value and an icon.
struct ListScreen {
  bingo::engine::World world;
  SceneObject* content = nullptr;

  ui::RectTransform* add(const char* name, SceneObject* parent, ui::Vec2 size) {
    auto* r = world.createObject(name, parent)->addComponent<ui::RectTransform>();
    r->setSizeDelta(size);
    return r;
  }

  SceneObject* rowTemplate(const char* name, float height) {
    auto* row = add(name, content, {0, height});
    row->setAnchors({0, 0.5f}, {1, 0.5f});
    row->object().addComponent<ui::Image>();
    auto* title = add("txt_title", &row->object(), {600, 60});
    title->setAnchoredPosition({-150, 20});
    title->object().addComponent<ui::Text>();
    auto* value = add("txt_value", &row->object(), {300, 60});
    value->setAnchoredPosition({300, 0});
    value->object().addComponent<ui::Text>();
    auto* icon = add("icon", &row->object(), {100, 100});
    icon->setAnchoredPosition({-440, 0});
    icon->object().addComponent<ui::Image>();
    row->object().setActive(false);
    return &row->object();
  }

  template <class View>
  View* makeView() {
    ui::Screen::setSize(1080, 1920);
    auto* canvas = add("canvas", nullptr, {0, 0});
    canvas->object().addComponent<ui::Canvas>();
    auto* viewport = add("list", &canvas->object(), {0, 0});
    viewport->setAnchors({0, 0}, {1, 1});
    viewport->object().addComponent<ui::Image>();
    auto* view = viewport->object().addComponent<View>();
    auto* c = add("content", &viewport->object(), {0, 0});
    c->setAnchors({0, 0}, {1, 1});
    content = &c->object();
    view->setContent(c);
    return view;
  }
};

int descendants(const SceneObject& o) {
  int n = 0;
  for (std::size_t i = 0; i < o.childCount(); ++i) n += 1 + descendants(*o.child(i));
  return n;
}

void fillRow(SceneObject& row, int index) {
  char title[32];
  char value[16];
  std::snprintf(title, sizeof title, "Player %d", index);
  std::snprintf(value, sizeof value, "%d", (index * 7919) % 100000);
  row.child(0)->getComponent<ui::Text>()->setText(title);
  row.child(1)->getComponent<ui::Text>()->setText(value);
}

// One frame: the list moves on by one screen (1920 units, twelve rows of 160), the rows that
// came into view are provided and filled, and the frame lays the screen out.
void BM_ListScrollOneScreenPerFrame(benchmark::State& state) {
  constexpr int kItems = 100000;
  ListScreen screen;
  auto* list = screen.makeView<ui::ListView>();
  list->setItemTemplates({screen.rowTemplate("row", 160)});
  list->init(kItems, [](ui::ListView& l, int index) {
    SceneObject* row = l.newItem();
    if (row) fillRow(*row, index);
    return row;
  });
  screen.world.tick(1.0f / 60.0f);
  const double screenLength = 1920.0;
  const double end = 160.0 * kItems - screenLength;
  int most = 0;
  std::size_t mostShown = 0;
  for (auto _ : state) {
    double next = list->scrollOffset() + screenLength;
    list->setScrollOffset(next > end ? 0.0 : next);
    screen.world.tick(1.0f / 60.0f);
    state.PauseTiming();
    most = std::max(most, descendants(*screen.content));
    mostShown = std::max(mostShown, list->shownCount());
    state.ResumeTiming();
  }
  state.counters["objects_alive_max"] = most;
  state.counters["rows_shown_max"] = static_cast<double>(mostShown);
  state.counters["items"] = kItems;
}
BENCHMARK(BM_ListScrollOneScreenPerFrame)->Unit(benchmark::kMicrosecond);

// A table of 30,000 rows of three kinds (a section header of 90, a row of 160, a wide reward
// row of 260) scrolled by uneven steps; the first pass over it warms the pools, then every
// frame's allocations are counted.
void BM_TableViewMixedCellsAllocations(benchmark::State& state) {
  constexpr int kRows = 30000;
  static constexpr const char* kKinds[] = {"Section", "Row", "Reward"};
  static constexpr float kHeights[] = {90, 160, 260};
  ListScreen screen;
  auto* table = screen.makeView<ui::TableView>();
  std::vector<SceneObject*> templates;
  for (int k = 0; k < 3; ++k) {
    SceneObject* t = screen.rowTemplate(kKinds[k], kHeights[k]);
    t->addComponent<ui::TableViewCell>()->setReuseIdentifier(kKinds[k]);
    templates.push_back(t);
  }
  table->setCellTemplates(templates);
  auto kindOf = [](int row) { return row % 10 == 0 ? 0 : (row % 4 == 3 ? 2 : 1); };
  table->setSource({
      [](ui::TableView&) { return kRows; },
      [kindOf](ui::TableView&, int row) { return kHeights[kindOf(row)]; },
      [kindOf](ui::TableView& t, int row) {
        ui::TableViewCell* cell = t.dequeueReusableCell(kKinds[kindOf(row)]);
        if (cell) fillRow(cell->object(), row);
        return cell;
      },
  });
  screen.world.tick(1.0f / 60.0f);
  // Steps of about half a screen to a screen and a half, so that the mix of kinds in view keeps
  // changing.
  auto step = [&, k = 0]() mutable {
    k = (k + 1) % 7;
    double next = table->scrollOffset() + 900.0 + 350.0 * k;
    table->setScrollOffset(next);
    if (table->scrollOffset() < next) table->setScrollOffset(0.0);  // at the end: from the top again
    screen.world.tick(1.0f / 60.0f);
  };
  for (int i = 0; i < 4000; ++i) step();  // more than a whole pass: every kind's pool is full
  const std::size_t before = bingo::bench::allocationCount();
  int most = 0;
  for (auto _ : state) {
    step();
    state.PauseTiming();
    most = std::max(most, descendants(*screen.content));
    state.ResumeTiming();
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(bingo::bench::allocationCount() - before) / static_cast<double>(state.iterations());
  state.counters["objects_alive_max"] = most;
}
BENCHMARK(BM_TableViewMixedCellsAllocations)->Unit(benchmark::kMicrosecond);

}  // namespace
