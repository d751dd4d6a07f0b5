// The recycling list view and table view: rows only for what is in view, reuse on scrolling,
// snapping with its events, cells by reuse identifier and taps on cells and their children.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/list_view.h"
#include "engine/ui/table_view.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace bingo::engine::ui {
namespace {

using Kind = InputEvent::Kind;
using ::testing::ElementsAre;

// Objects below `o`, not counting `o`.
int descendants(const SceneObject& o) {
  int n = 0;
  for (std::size_t i = 0; i < o.childCount(); ++i) n += 1 + descendants(*o.child(i));
  return n;
}

std::vector<int> shownRows(const RecyclingView& v) {
  std::vector<int> out;
  for (std::size_t i = 0; i < v.shownCount(); ++i) out.push_back(v.shownIndex(i));
  return out;
}

class Lists : public ::testing::Test, public testing::UiScene {
 protected:
  // A list viewport of 1000 x 1000 at the canvas's centre with a background that takes input,
  // its content stretched over it and an inactive template row (an image with a label).
  ListView* makeList(bool vertical, float itemSize) {
    auto* view = imageBox("list", nullptr, {0, 0}, {1000, 1000});
    list = view->object().addComponent<ListView>();
    auto* content = box("content", &view->object(), {0, 0}, {0, 0});
    content->setAnchors({0, 0}, {1, 1});
    auto* tmpl = imageBox("row", &content->object(), {0, 0}, {1000, itemSize});
    tmpl->setAnchors({0, 0.5f}, {1, 0.5f});
    tmpl->setSizeDelta({0, itemSize});
    box("label", &tmpl->object(), {0, 0}, {400, 60})->object().addComponent<Text>();
    tmpl->object().setActive(false);
    list->setContent(content);
    list->setItemTemplates({&tmpl->object()});
    list->setVertical(vertical);
    list->setItemSize(itemSize);
    contentObject = &content->object();
    return list;
  }

  // Items are numbered copies of the template; every call is counted.
  void numberedItems(int count) {
    list->init(count, [this](ListView& l, int index) {
      provided.push_back(index);
      SceneObject* item = l.newItem();
      item->find("label")->getComponent<Text>()->setText("Item " + std::to_string(index));
      return item;
    });
  }

  void drag(Vec2 from, Vec2 to, int steps = 4) {
    post(Kind::PointerDown, from);
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      post(Kind::PointerMove, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    post(Kind::PointerUp, to);
  }

  std::string labelAt(int index) {
    SceneObject* o = list->objectAt(index);
    return o ? o->find("label")->getComponent<Text>()->text() : "-";
  }

  ListView* list = nullptr;
  SceneObject* contentObject = nullptr;
  std::vector<int> provided;
};

TEST_F(Lists, OnlyTheRowsInViewAndOneOnEachSideExist) {
  makeList(true, 100);
  struct Case {
    int count;
    double offset;
    int first, last;
  };
  // 100-unit rows in a 1000-unit viewport: ten in view, one more beyond each edge.
  const Case cases[] = {
      {1000, 0, 0, 10},
      {1000, 350, 2, 14},
      {1000, 99000, 989, 999},
      {1000, 1e9, 989, 999},  // held at the end
      {5, 0, 0, 4},
      {0, 0, 0, -1},
      {ListView::kUnbounded, -250, -4, 8},
      {ListView::kUnbounded, 1e8, 999999, 1000010},
  };
  for (const Case& c : cases) {
    numberedItems(c.count);
    list->setScrollOffset(c.offset);
    std::vector<int> want;
    for (int i = c.first; i <= c.last; ++i) want.push_back(i);
    EXPECT_EQ(shownRows(*list), want) << "count " << c.count << " offset " << c.offset;
    // Never more objects than one window of rows plus the template.
    EXPECT_LE(descendants(*contentObject), 2 * (13 + 1)) << "count " << c.count;
  }
}

TEST_F(Lists, DraggingReusesTheRowsThatScrolledOutAndPlacesTheRowsExactly) {
  makeList(true, 100);
  numberedItems(1000);
  world.tick(0.016f);
  std::set<SceneObject*> firstRows;
  for (std::size_t i = 0; i < list->shownCount(); ++i) firstRows.insert(list->shownObject(i));
  provided.clear();

  // Dragging up by 350 (a press on row 2, then moves of 87.5) shows rows further down.
  drag({0, 250}, {0, 600});
  EXPECT_FALSE(list->dragging());
  EXPECT_DOUBLE_EQ(list->scrollOffset(), 350.0);
  EXPECT_EQ(shownRows(*list), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
  EXPECT_THAT(provided, ElementsAre(11, 12, 13, 14));  // rows kept in view are not asked again
  EXPECT_EQ(labelAt(14), "Item 14");
  // Rows 0 and 1 left; their objects came back as rows further down, so nothing was rebuilt
  // beyond the two more a wider window needs.
  int reused = 0;
  for (std::size_t i = 0; i < list->shownCount(); ++i)
    reused += firstRows.count(list->shownObject(i)) ? 1 : 0;
  EXPECT_EQ(reused, 11);
  EXPECT_EQ(list->pooledCount(), 0u);

  // Row 3 starts 300 below the top at offset 0, so 50 above the viewport's top edge now.
  auto* row3 = list->objectAt(3)->getComponent<RectTransform>();
  world.tick(0.016f);
  EXPECT_FLOAT_EQ(row3->anchoredPosition().y, 50.0f);
  EXPECT_EQ(list->itemAt(3)->index(), 3);

  // Scrolling back to the top leaves the rows that left in the pool, switched off.
  list->setScrollOffset(0);
  EXPECT_EQ(shownRows(*list).back(), 10);
  EXPECT_EQ(list->pooledCount(), 2u);
  for (std::size_t i = 0; i < contentObject->childCount(); ++i) {
    SceneObject* o = contentObject->child(i);
    bool shown = false;
    for (std::size_t k = 0; k < list->shownCount(); ++k) shown = shown || list->shownObject(k) == o;
    EXPECT_EQ(o->activeSelf(), shown) << o->name();
  }
}

TEST_F(Lists, ABoundedListStopsAtItsEnds) {
  makeList(true, 100);
  numberedItems(15);        // 1500 units of rows in a 1000-unit viewport
  drag({0, 0}, {0, -300});  // pulling down at the top goes nowhere
  EXPECT_DOUBLE_EQ(list->scrollOffset(), 0.0);
  drag({0, -300}, {0, 400});
  EXPECT_DOUBLE_EQ(list->scrollOffset(), 500.0);
  list->setPadding(20);
  EXPECT_DOUBLE_EQ(list->scrollOffset(), 500.0);
  list->setScrollOffset(1e6);
  EXPECT_DOUBLE_EQ(list->scrollOffset(), 540.0);
}

TEST_F(Lists, AQuickDragLetGoCoastsToAStopAndAFingerHoldsIt) {
  makeList(true, 100);
  numberedItems(1000);
  world.tick(1.0f / 60);
  // A finger moving up 40 units a frame (2,400 a second), let go while moving.
  auto fling = [&] {
    post(Kind::PointerDown, {0, -300});
    for (int i = 1; i <= 6; ++i) {
      post(Kind::PointerMove, {0, -300.0f + 40.0f * i});
      world.tick(1.0f / 60);
    }
    post(Kind::PointerUp, {0, -60});
  };
  fling();
  const double released = list->scrollOffset();
  EXPECT_DOUBLE_EQ(released, 240.0);
  EXPECT_TRUE(list->coasting());
  world.tick(1.0f / 60);
  const double next = list->scrollOffset();
  EXPECT_GT(next, released + 30.0);
  for (int i = 0; i < 600 && list->coasting(); ++i) world.tick(1.0f / 60);
  EXPECT_FALSE(list->coasting());
  // It slowed down: it went on by less than it would in two seconds at the finger's speed.
  EXPECT_GT(list->scrollOffset(), next);
  EXPECT_LT(list->scrollOffset(), released + 2 * 2400.0);
  const double stopped = list->scrollOffset();
  world.tick(1.0f / 60);
  EXPECT_DOUBLE_EQ(list->scrollOffset(), stopped);

  // A finger put down on a coasting list holds it at once.
  fling();
  post(Kind::PointerDown, {0, 0});
  const double held = list->scrollOffset();
  for (int i = 0; i < 10; ++i) world.tick(1.0f / 60);
  EXPECT_DOUBLE_EQ(list->scrollOffset(), held);
  post(Kind::PointerUp, {0, 0});

  // Coasting stops at the end of the list.
  list->moveTo(985);
  fling();
  for (int i = 0; i < 600 && list->coasting(); ++i) world.tick(1.0f / 60);
  EXPECT_DOUBLE_EQ(list->scrollOffset(), 99000.0);
}

TEST_F(Lists, ASnappingCarouselGlidesToTheNearestItemWithItsEventsInOrder) {
  makeList(false, 600);
  list->setSnap(true);
  list->setSnapTime(0.2f);
  std::vector<std::string> log;
  list->onNearestChanged().add([&](int i) { log.push_back("nearest " + std::to_string(i)); });
  list->onSnapFinished().add([&](int i) { log.push_back("finished " + std::to_string(i)); });
  numberedItems(ListView::kUnbounded);
  world.tick(0.016f);
  // Item 0 is centred; its neighbours and one more on each side exist.
  EXPECT_EQ(shownRows(*list), (std::vector<int>{-2, -1, 0, 1, 2}));
  EXPECT_TRUE(log.empty());

  // Drag left by 400: the nearest item changes to 1 while dragging.
  post(Kind::PointerDown, {200, 0});
  post(Kind::PointerMove, {0, 0});
  post(Kind::PointerMove, {-200, 0});
  EXPECT_TRUE(list->dragging());
  EXPECT_EQ(log, (std::vector<std::string>{"nearest 1"}));
  post(Kind::PointerUp, {-200, 0});
  log.push_back("released");
  EXPECT_FALSE(list->dragging());
  EXPECT_TRUE(list->snapping());
  for (int i = 0; i < 20; ++i) world.tick(0.016f);
  EXPECT_FALSE(list->snapping());
  EXPECT_DOUBLE_EQ(list->scrollOffset(), 600.0);
  EXPECT_EQ(log, (std::vector<std::string>{"nearest 1", "released", "finished 1"}));

  // A glide asked by code runs on into negative indices of the unbounded list.
  log.clear();
  list->snapTo(-3);
  for (int i = 0; i < 20; ++i) world.tick(0.016f);
  EXPECT_DOUBLE_EQ(list->scrollOffset(), -1800.0);
  EXPECT_EQ(log.back(), "finished -3");
  EXPECT_EQ(labelAt(-3), "Item -3");
  // A new drag stops a glide where it is.
  list->snapTo(0);
  world.tick(0.05f);
  post(Kind::PointerDown, {0, 0});
  post(Kind::PointerMove, {30, 0});
  double held = list->scrollOffset();
  world.tick(0.1f);
  EXPECT_DOUBLE_EQ(list->scrollOffset(), held);
  post(Kind::PointerUp, {30, 0});
}

TEST_F(Lists, WithoutAProviderItemsAreCopiesOfTheTemplateAndRefreshAsksAgain) {
  makeList(true, 250);
  list->setItemCount(3);
  world.tick(0.016f);
  EXPECT_EQ(shownRows(*list), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list->objectAt(2)->name(), "row");

  numberedItems(3);
  provided.clear();
  list->refreshShown();
  EXPECT_THAT(provided, ElementsAre(0, 1, 2));
  EXPECT_EQ(labelAt(1), "Item 1");
  // A provider that gives nothing leaves the row empty; one that gives a shown row again too.
  list->init(3, [](ListView&, int) -> SceneObject* { return nullptr; });
  EXPECT_EQ(list->shownCount(), 0u);
  SceneObject* only = nullptr;
  list->init(3, [&only](ListView& l, int) {
    if (!only) only = l.newItem();
    return only;
  });
  EXPECT_EQ(shownRows(*list), (std::vector<int>{0}));
}

class Tables : public Lists {
 protected:
  // Headers (80 high) before every third row, the others rows of 160 with a "btn" child.
  void makeTable() {
    auto* view = imageBox("table", nullptr, {0, 0}, {1000, 1000});
    table = view->object().addComponent<TableView>();
    auto* content = box("content", &view->object(), {0, 0}, {0, 0});
    content->setAnchors({0, 0}, {1, 1});
    auto cellTemplate = [&](const char* name) {
      auto* t = imageBox(name, &content->object(), {0, 0}, {1000, 100});
      t->object().addComponent<TableViewCell>()->setReuseIdentifier(name);
      imageBox("btn", &t->object(), {300, 0}, {100, 60});
      t->object().setActive(false);
      return &t->object();
    };
    table->setCellTemplates({cellTemplate("Header"), cellTemplate("Row")});
    table->setContent(content);
    contentObject = &content->object();
    table->setSource({
        [this](TableView&) { return rows; },
        [](TableView&, int row) { return row % 3 == 0 ? 80.0f : 160.0f; },
        [](TableView& t, int row) { return t.dequeueReusableCell(row % 3 == 0 ? "Header" : "Row"); },
    });
  }

  TableView* table = nullptr;
  int rows = 3000;
};

TEST_F(Tables, CellsAreReusedOnlyForRowsOfTheirIdentifier) {
  makeTable();
  world.tick(0.016f);
  std::set<SceneObject*> seen;
  for (int step = 0; step < 200; ++step) {
    table->setScrollOffset(step * 733.0);
    for (std::size_t i = 0; i < table->shownCount(); ++i) {
      int row = table->shownIndex(i);
      TableViewCell* cell = table->cellAt(row);
      ASSERT_TRUE(cell);
      EXPECT_EQ(cell->reuseIdentifier(), row % 3 == 0 ? "Header" : "Row") << "row " << row;
      EXPECT_EQ(cell->row(), row);
      seen.insert(&cell->object());
    }
  }
  // Every row of a 3000-row table was passed by, with one window of cells of each kind.
  EXPECT_LE(seen.size(), 20u);
  // Rows of three heights: row 4 starts after a header, a row, a row and a header.
  EXPECT_DOUBLE_EQ(table->scrollOffset(), 199 * 733.0);
  table->scrollToRow(4);
  EXPECT_DOUBLE_EQ(table->scrollOffset(), 80 + 160 + 160 + 80);
}

TEST_F(Tables, ATapSelectsItsRowAndATapOnATrackedChildReportsTheChild) {
  makeTable();
  world.tick(0.016f);
  std::vector<std::string> log;
  table->onCellSelected().add([&](int row) { log.push_back("row " + std::to_string(row)); });
  TableViewCell* second = table->cellAt(1);
  ASSERT_TRUE(second);
  ASSERT_TRUE(TableViewCellChildTap::attach(
      *second, "btn",
      [&](const std::string& id, const std::string& path) { log.push_back(id + ":" + path); }));
  EXPECT_FALSE(TableViewCellChildTap::attach(*second, "missing", nullptr));
  world.tick(0.016f);
  // Row 1 spans 80 to 240 below the top edge (at 500): its centre is at y = 340.
  tap({-200, 340});
  tap({300, 340});
  // A drag that starts on a cell scrolls and selects nothing.
  drag({-200, 340}, {-200, 540});
  EXPECT_EQ(log, (std::vector<std::string>{"row 1", "Row:btn"}));
  EXPECT_DOUBLE_EQ(table->scrollOffset(), 200.0);
}

TEST_F(Tables, ReloadingFewerRowsHoldsTheOffsetAndAnUnknownIdentifierLeavesARowEmpty) {
  makeTable();
  world.tick(0.016f);
  table->setScrollOffset(50000);
  rows = 10;  // 4 headers and 6 rows: 1280 high
  table->reloadData();
  EXPECT_EQ(table->numberOfRows(), 10);
  EXPECT_DOUBLE_EQ(table->scrollOffset(), 280.0);
  EXPECT_EQ(shownRows(*table).back(), 9);
  table->setSource(
      {[](TableView&) { return 2; }, nullptr,
       [](TableView& t, int row) { return t.dequeueReusableCell(row == 0 ? "Header" : "Nope"); }});
  EXPECT_EQ(shownRows(*table), (std::vector<int>{0}));
  EXPECT_DOUBLE_EQ(table->scrollOffset(), 0.0);  // 200 of rows fit the viewport
}

}  // namespace
}  // namespace bingo::engine::ui
