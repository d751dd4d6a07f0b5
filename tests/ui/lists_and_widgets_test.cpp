// The UI kit's list bridges, cells and widgets: the shop carousel and its pager, the page-flipping
// banner, cell identifiers and taps, red points, the dropdown that always reports, skins, the
// row re-skinner and the skeleton walker.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/local_data_tool.h"
#include "engine/motion/skeleton_animation.h"
#include "engine/motion/tween.h"
#include "engine/sqlite_preferences.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "foundation/notification_center.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/recording_script_layer.h"
#include "tests/support/temp_dir.h"
#include "ui/layout_item_skin.h"
#include "ui/loop_list_view_auto_page.h"
#include "ui/scroll_rect_cycle_effect.h"
#include "ui/shop_loop_list.h"
#include "ui/skeleton_shader_fix.h"
#include "ui/table_view_cells.h"
#include "ui/ui_dropdown.h"
#include "ui/ui_kit_kinds.h"
#include "ui/ui_kit_scripts.h"
#include "ui/ui_redpoint.h"
#include "ui/ui_skin.h"

namespace bingo::ui {
namespace {

namespace eui = engine::ui;
using engine::SceneObject;
using Kind = engine::InputEvent::Kind;
using eui::Vec2;

// Joins googletest's life cycle to a scene in a ticking world. The fixtures below derive from it,
// and simulated time passes where a test asks for it through run or world.tick.
class Kit : public ::testing::Test, public testing::UiScene {
 protected:
  // Copies of templates keep only the components screen descriptions know.
  Kit() { registerUiKitKinds(); }
  // Time is covered in whole steps, so run(0.5f) makes ten ticks of 0.05. The 1e-4 slack absorbs
  // the rounding that builds up in t; without it a sum just under the target would add an eleventh
  // tick and shift the timings below.
  void run(float seconds, float step = 0.05f) {
    for (float t = 0; t < seconds - 1e-4f; t += step) world.tick(step);
  }
  // The gesture goes through the midpoint, so the receiver gets two moves before the release:
  // drag({300, 0}, {-300, 0}) passes (0, 0). The pointer is let go exactly at the end point.
  void drag(Vec2 from, Vec2 to) {
    post(Kind::PointerDown, from);
    post(Kind::PointerMove, {(from.x + to.x) / 2, (from.y + to.y) / 2});
    post(Kind::PointerMove, to);
    post(Kind::PointerUp, to);
  }
};

// A carousel of 800-wide pages in a 1000-wide viewport, with its bridge and pager.
class Carousel : public Kit {
 protected:
  // Item size and page width are both 800, so scroll offset 800 * i puts item i in front;
  // ThePagerAdvances... relies on that when it expects 800.0 for item 1. The snap time of 0.2 is
  // the part of each wait in which a page is still settling.
  Carousel() {
    auto* view = imageBox("carousel", nullptr, {0, 0}, {1000, 600});
    list = view->object().addComponent<eui::ListView>();
    auto* page = imageBox("page", &view->object(), {0, 0}, {800, 600});
    // The template is a child of the list's own object, so it is switched off to keep it from
    // showing as a page beside the copies made from it.
    page->object().setActive(false);
    list->setItemTemplates({&page->object()});
    list->setVertical(false);
    list->setSnap(true);
    list->setItemSize(800);
    list->setSnapTime(0.2f);
    shop = view->object().addComponent<ShopLoopList>();
    shop->list = engine::WeakRef<eui::ListView>(list);
    // The listener writes into the fixture's log, which the script callbacks also write to, so one
    // vector records the order across both kinds of report.
    shop->onIndexChange().add([this](int i) { log.push_back("index " + std::to_string(i)); });
  }
  // The link runs both ways: the pager finds the bridge through mgr, and the bridge's SetAutoPage
  // reaches the pager through autoPage. Call it before the first tick, so that the pager is fully
  // wired when it starts to count.
  void addPager(float loopTime) {
    pager = list->object().addComponent<LoopListViewAutoPage>();
    pager->mgr = engine::WeakRef<LoopListMgrBase>(shop);
    pager->loop_list = engine::WeakRef<eui::ListView>(list);
    pager->loop_time = loopTime;
    shop->autoPage = engine::WeakRef<LoopListViewAutoPage>(pager);
  }

  eui::ListView* list = nullptr;
  ShopLoopList* shop = nullptr;
  LoopListViewAutoPage* pager = nullptr;
  std::vector<std::string> log;
};

TEST_F(Carousel, WithoutAProviderTheCarouselShowsDefaultItemsAndReportsSnapsThenTheScripts) {
  world.tick(0.016f);
  EXPECT_EQ(list->itemCount(), eui::ListView::kUnbounded);
  ASSERT_TRUE(list->objectAt(0));
  EXPECT_EQ(list->objectAt(0)->name(), "page");
  EXPECT_TRUE(list->objectAt(-1));  // unbounded both ways

  // With the scripts' functions: items from their provider, the snap reported in order.
  shop->Init([&](SceneObject* item,
                 int i) { log.push_back("finished " + std::to_string(i) + (item ? "" : " none")); },
             [&](SceneObject* item, int i) {
               log.push_back("changed " + std::to_string(i) + (item ? "" : " none"));
             },
             [&](eui::ListView& l, int i) {
               // No template is named here, so the item comes from the list's single template and
               // the provider only renames it.
               SceneObject* item = l.newItem();
               // In C++ the remainder of a negative number is negative, so 3 is added before the
               // second remainder. For i = -2 that is -2, then 1, giving "page 1"; i = 2 gives 2,
               // then 5, then "page 2".
               item->setName("page " + std::to_string(((i % 3) + 3) % 3));
               return item;
             });
  // The items on show were made before Init supplied a provider and are still called "page". They
  // must be built again before the names below can match.
  shop->RefreshShown();
  EXPECT_EQ(list->objectAt(2)->name(), "page 2");
  EXPECT_EQ(list->objectAt(-2)->name(), "page 1");
  // The drag covers 600 of an 800-wide page, three quarters of the way, so the list settles on
  // item 1 and not back on item 0. The half second that follows outlasts the 0.2 snap.
  drag({300, 0}, {-300, 0});
  run(0.5f);
  // The whole log is compared, so this also shows that neither the first layout nor RefreshShown
  // reported a snap. The order is fixed: the change callback, the index event, then the finished
  // callback.
  EXPECT_EQ(log, (std::vector<std::string>{"changed 1", "index 1", "finished 1"}));
  // A reset must keep the provider given to Init: item 1 still gets the provider's name, not the
  // template's.
  shop->ResetList();
  EXPECT_EQ(list->objectAt(1)->name(), "page 1");
}

TEST_F(Carousel, ThePagerAdvancesEveryLoopTimeUnlessDraggedAndAUserSnapRestartsItsCount) {
  addPager(1.0f);
  // A zero-length tick lets the components start without using up any of the loop time, so the
  // following 0.95 seconds stay just short of the first advance.
  world.tick(0.0f);
  run(0.95f);
  EXPECT_TRUE(log.empty());
  run(0.3f);  // the first advance goes to item 0, already in front
  EXPECT_EQ(log, (std::vector<std::string>{"index 0"}));
  EXPECT_EQ(pager->index, 0);
  // Together with the 0.3 before it, this leaves room for one more full loop time and the 0.2
  // snap, but not for a second advance.
  run(1.3f);
  EXPECT_EQ(log.back(), "index 1");
  EXPECT_DOUBLE_EQ(list->scrollOffset(), 800.0);

  // Held by a finger for three seconds: no advance.
  post(Kind::PointerDown, {0, 0});
  // The finger has moved only 50 of 800, so item 1 remains the nearest and the release returns to
  // it. The pointer stays down through the next run, which is three times the loop time.
  post(Kind::PointerMove, {-50, 0});
  run(3.0f);
  EXPECT_EQ(log.back(), "index 1");
  // Let go: the drag's own snap settles on item 1 and the count starts over.
  post(Kind::PointerUp, {-50, 0});
  // 0.9 is below the loop time of 1.0, so only the drag's own snap can be reported here. A count
  // carried over from before or during the drag would already have moved the pager to item 2.
  run(0.9f);
  EXPECT_EQ(pager->index, 1);
  // The entries are index 0, index 1 and the snap after the release: settling on the item that was
  // already in front is reported too.
  EXPECT_EQ(log.size(), 3u);
  // The time since the release is now 1.6, enough for the restarted count of 1.0 and the snap to
  // item 2, but too short for another advance.
  run(0.7f);
  EXPECT_EQ(log.back(), "index 2");

  // The bridge passes the switch on to the pager's auto_play. Three more loop times then go by
  // without an advance.
  shop->SetAutoPage(false);
  run(3.0f);
  EXPECT_EQ(log.back(), "index 2");
  EXPECT_FALSE(pager->auto_play);
}

// addPager is not called, so the bridge's autoPage refers to nothing and SetAutoPage has to cope
// with that. The list must not move by itself in five seconds either.
TEST_F(Carousel, SetAutoPageWithoutAPagerChangesNothing) {
  world.tick(0.016f);
  shop->SetAutoPage(false);
  run(5.0f);
  EXPECT_TRUE(log.empty());
  EXPECT_DOUBLE_EQ(list->scrollOffset(), 0.0);
}

// A banner: a horizontal scroll view with "Viewport/Content" pages side by side and a
// "page_panel" of indicators, each with a mark.
class Banner : public Kit {
 protected:
  // Builds the whole hierarchy before the effect is added and sets delayTime before the first
  // tick, so the effect starts with its pages, indicators and delay in place. A second call in one
  // test would make another "banner", while indicators() looks the panel up by path.
  ScrollRectCycleEffect* make(int pages, int indicators) {
    auto* root = imageBox("banner", nullptr, {0, 0}, {1000, 400});
    auto* viewport = box("Viewport", &root->object(), {0, 0}, {1000, 400});
    content = box("Content", &viewport->object(), {0, 0}, {1000.0f * pages, 400});
    // With the pivot on the left edge and an x of -500, the content begins at the left edge of the
    // 1000-wide viewport, so the first page fills the view.
    content->setPivot({0, 0.5f});
    content->setAnchoredPosition({-500, 0});
    // Page positions count from the middle of the content. With three pages the content is 3000
    // wide and the pages land at -1000, 0 and 1000.
    for (int i = 0; i < pages; ++i)
      imageBox("p" + std::to_string(i), &content->object(), {500.0f + 1000.0f * i - 500.0f * pages, 0},
               {1000, 400});
    auto* panel = box("page_panel", &root->object(), {0, -150}, {300, 40});
    for (int i = 0; i < indicators; ++i) {
      auto* dot = box("dot" + std::to_string(i), &panel->object(), {40.0f * i, 0}, {30, 30});
      box("mark", &dot->object(), {0, 0}, {20, 20});
    }
    scroll = root->object().addComponent<eui::ScrollView>();
    scroll->setContent(content);
    scroll->setViewport(viewport);
    scroll->setVertical(false);
    effect = root->object().addComponent<ScrollRectCycleEffect>();
    effect->delayTime = 2.0f;
    // Starts the components without spending any of the two-second delay, so a test's own run
    // counts from zero.
    world.tick(0.0f);
    return effect;
  }
  // Writes one character per dot: '-' for a dot switched off, 'X' for one whose mark is on, 'o'
  // for one whose mark is off. Three pages with four dots and the first page in front read "Xoo-".
  // The mark must be each dot's first child.
  std::string indicators() {
    std::string out;
    SceneObject* panel = world.find("canvas/banner/page_panel");
    for (std::size_t i = 0; i < panel->childCount(); ++i) {
      SceneObject* dot = panel->child(i);
      out += !dot->activeSelf() ? '-' : (dot->child(0)->activeSelf() ? 'X' : 'o');
    }
    return out;
  }
  // Reads the sibling order under the content, which the effect changes after a flip; the page
  // names themselves stay with their objects.
  std::string pageOrder() {
    std::string out;
    for (std::size_t i = 0; i < content->object().childCount(); ++i)
      out += content->object().child(i)->name();
    return out;
  }

  eui::RectTransform* content = nullptr;
  eui::ScrollView* scroll = nullptr;
  ScrollRectCycleEffect* effect = nullptr;
};

TEST_F(Banner, OnePageNeverFlipsAndShowsOneIndicator) {
  make(1, 3);
  EXPECT_FALSE(effect->isPlaying);
  EXPECT_EQ(indicators(), "X--");
  // Even an explicit Play must not start a flip with a single page, and the five seconds after it
  // are more than twice the delay.
  effect->Play();
  run(5.0f);
  EXPECT_EQ(pageOrder(), "p0");
  EXPECT_EQ(indicators(), "X--");
}

TEST_F(Banner, PagesFlipAfterTheDelayAndADragHoldsThemUntilItEnds) {
  make(3, 4);
  EXPECT_TRUE(effect->isPlaying);
  EXPECT_EQ(indicators(), "Xoo-");
  run(2.0f);  // the flip starts
  run(0.5f);
  // Halfway through a flip only the bounds are checked, so the test does not depend on the easing
  // curve.
  float mid = scroll->horizontalNormalizedPosition();
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 1.0f);
  run(0.55f);  // done: back at the start with the first page moved to the end
  // Moving p0 behind p2 shifts p1 to the start, so a position of 0 shows the same page as the end
  // of the flip did. The position therefore returns to 0 after a flip instead of growing.
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  EXPECT_EQ(pageOrder(), "p1p2p0");
  // The dots keep their places while the pages rotate: the mark goes to dot 1 although p1 is now
  // the first child.
  EXPECT_EQ(indicators(), "oXo-");

  // A drag during the next flip stops it where it is and holds the banner.
  run(2.3f);
  // The 2.3 seconds before this cover the two-second delay and part of the following flip, so the
  // drag interrupts a flip in progress.
  drag({0, 0}, {-100, 0});
  // At the drag's end the next flip starts on the next frame.
  world.tick(0.05f);
  EXPECT_TRUE(effect->isPlaying);
  world.tick(0.05f);
  float started = scroll->horizontalNormalizedPosition();
  // Two positions one frame apart show that the flip really moves; isPlaying alone would not prove
  // that.
  world.tick(0.05f);
  EXPECT_GT(scroll->horizontalNormalizedPosition(), started);
  // Disabling kills the flip and jumps to the start.
  effect->setEnabled(false);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0.0f);
  // The delay count is cleared as well, so nothing of the old wait is left over.
  EXPECT_EQ(effect->delay_timer, 0.0f);
}

// The cells are made without a world or scene object, so ReuseIdentifier must not depend on
// either. Each string is the key passed to dequeueReusableCell; the unusual spellings are part of
// that key and must match letter for letter.
TEST(TableCells, EachCellKindIsReusedByItsTypeNameSaveTheTopRecord) {
  struct Case {
    std::unique_ptr<ScriptTableViewCell> cell;
    const char* id;
  };
  // A plain array works here because the unique_ptr makes Case move-only; a vector's initializer
  // list would have to copy the entries.
  Case cases[] = {
      {std::make_unique<BRCellEliteBenefits>(), "BRCellEliteBenefits"},
      {std::make_unique<BRCellMessage>(), "BRCellMessage"},
      {std::make_unique<BRCellStream>(), "BRCellStream"},
      {std::make_unique<BingoCell>(), "BingoCell"},
      {std::make_unique<BingoSlotsCell>(), "BingoSlotsCell"},
      {std::make_unique<NewMissionCell>(), "NewMissionCell"},
      {std::make_unique<PlayChipsBCCell>(), "PlayChipsBCCell"},
      {std::make_unique<PlayChipsCell>(), "PlayChipsCell"},
      {std::make_unique<PlayMoneyBCCell>(), "PlayMoneyBCCell"},
      {std::make_unique<PlayMoneyCell>(), "PlayMoneyCell"},
      {std::make_unique<PlayPrivilegeCell>(), "PlayPrivilegeCell"},
      {std::make_unique<PlaySection>(), "PlaySection"},
      {std::make_unique<PrivilegeCell>(), "PrivilegeCell"},
      {std::make_unique<RankCell>(), "RankCell"},
      {std::make_unique<RecoredCell>(), "RecoredCell"},
      {std::make_unique<RecoredRank>(), "RecoredRank"},
      {std::make_unique<RecoredRewardCell>(), "RecoredRewardCell"},
      {std::make_unique<RecoredSection>(), "RecoredSection"},
      {std::make_unique<RecoredTopCell>(), "RecoredTop"},
      {std::make_unique<RefreshCell>(), "RefreshCell"},
      {std::make_unique<RewardBigCell>(), "RewardBigCell"},
      {std::make_unique<RewardCell>(), "RewardCell"},
      {std::make_unique<TaskCell>(), "TaskCell"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.cell->ReuseIdentifier(), c.id);
}

TEST_F(Kit, ACellShowsItsRowThroughItsDisplayFunctionAndReportsTapsOnItsChildren) {
  auto* view = imageBox("records", nullptr, {0, 0}, {1000, 1000});
  auto* table = view->object().addComponent<eui::TableView>();
  auto* tmpl = imageBox("top", &view->object(), {0, 0}, {1000, 200});
  tmpl->object().addComponent<RecoredTopCell>();
  imageBox("btn_claim", &tmpl->object(), {350, 0}, {200, 100});
  tmpl->object().setActive(false);
  table->setCellTemplates({&tmpl->object()});
  std::vector<std::string> log;
  table->setSource({[](eui::TableView&) { return 20; }, nullptr,
                    [&](eui::TableView& t, int row) {
                      // The identifier is RecoredTopCell's own, "RecoredTop" without "Cell". The
                      // result is cast and used without a null check, so the template must carry a
                      // cell that answers to exactly this name.
                      auto* cell = static_cast<ScriptTableViewCell*>(t.dequeueReusableCell("RecoredTop"));
                      cell->tag_name = "row" + std::to_string(row);
                      cell->displayFunc = [&](const std::string& tag) { log.push_back("display " + tag); };
                      // The path is relative to the cell. The handler receives the cell's reuse
                      // identifier and that path, not the row, so a handler that needs the row has
                      // to capture it.
                      cell->AddChildClick("btn_claim", [&](const std::string& id, const std::string& path) {
                        log.push_back(id + ":" + path);
                      });
                      cell->Display();
                      return cell;
                    }});
  table->setRowHeight(200);
  world.tick(0.016f);
  // Rows of 200 in a view of 1000 give five that fill it, and a sixth is prepared at the lower
  // edge. The other fourteen are not asked for.
  EXPECT_THAT(log, ::testing::ElementsAre("display row0", "display row1", "display row2", "display row3",
                                          "display row4", "display row5"));
  log.clear();
  // The view reaches from 500 down to -500, so row 0 is centred at y 400. The button spans x 250
  // to 450: the first tap hits it and the one at -300 misses it.
  tap({350, 400});   // row 0's button
  tap({-300, 400});  // row 0 itself: no child took it
  EXPECT_EQ(log, (std::vector<std::string>{"RecoredTop:btn_claim"}));
  // A cell with no display function shows nothing and says nothing.
  auto* cell = static_cast<ScriptTableViewCell*>(table->cellAt(1));
  cell->displayFunc = nullptr;
  cell->Display();
  EXPECT_EQ(cell->rowNumber(), 1);
  // A path that leads to no child is answered with false, so a caller can tell that no handler was
  // attached.
  EXPECT_FALSE(cell->AddChildClick("no/such/child", nullptr));
}

class Redpoint : public Kit {
 protected:
  Redpoint() {
    foundation::NotificationCenter::IsDistroy = false;  // an earlier test's world shut its center down
    // The contract is installed for the whole kit, not for one object. The destructor takes it out
    // again so that later tests do not call into a destroyed fixture.
    SetUiKitScripts(&contract);
  }
  ~Redpoint() override { SetUiKitScripts(nullptr); }
  UIRedpoint* make(const std::string& keypath) {
    auto* o = imageBox("red", nullptr, {0, 0}, {40, 40});
    auto* point = o->object().addComponent<UIRedpoint>();
    point->AddKeyPath(keypath);
    return point;
  }
  // Declared before the contract that points to it, so it is destroyed after it.
  testing::RecordingScriptLayer scripts;
  host::ScriptContract contract{&scripts};
};

TEST_F(Redpoint, ShowsExactlyForAPositiveCount) {
  // An answer arrives as text and has to read as a number above zero. The empty ScriptValue stands
  // for a script that gives no answer and hides the point just as "0" does.
  const std::pair<host::ScriptValue, bool> cases[] = {
      {std::string("3"), true}, {std::string("0"), false},   {std::string("-1"), false},
      {std::string(""), false}, {std::string("abc"), false}, {host::ScriptValue{}, false},
  };
  UIRedpoint* point = make("Menu_Faq_Btn");
  auto* image = point->object().getComponent<eui::Image>();
  // The same point runs through all the cases, so after "3" has shown it, "0" must hide it again.
  // Visibility is the image's enabled flag; the object's active state is what RemoveRedpoint
  // changes.
  for (const auto& [answer, shown] : cases) {
    scripts.answers["LuaRedPointManager.GetRedPointNumber"] = {answer};
    point->Refresh();
    EXPECT_EQ(image->enabled(), shown)
        << (std::holds_alternative<std::string>(answer) ? "\"" + std::get<std::string>(answer) + "\""
                                                        : std::string("no answer"));
  }
}

TEST_F(Redpoint, OnlyANotificationForItsKeyPathAsksAgain) {
  UIRedpoint* point = make("Menu_Faq_Btn");
  world.tick(0.016f);
  // Starting up may ask more than once, so the number so far is taken as a baseline and later
  // checks count from it.
  const std::size_t asked = scripts.count("LuaRedPointManager", "GetRedPointNumber");
  EXPECT_GE(asked, 1u);
  UpdateRedpoint(nullptr, "Menu_Shop_Btn");
  EXPECT_EQ(scripts.count("LuaRedPointManager", "GetRedPointNumber"), asked);
  // The answer has to be in place before the notification, because the point asks while
  // UpdateRedpoint is running; no tick follows before the checks.
  scripts.answers["LuaRedPointManager.GetRedPointNumber"] = {std::string("2")};
  UpdateRedpoint(nullptr, "Menu_Faq_Btn");
  EXPECT_EQ(scripts.count("LuaRedPointManager", "GetRedPointNumber"), asked + 1);
  EXPECT_TRUE(point->object().getComponent<eui::Image>()->enabled());
  // Removed: the object goes, and the notification reaches nobody.
  RemoveRedpoint(&point->object());
  EXPECT_FALSE(point->object().activeSelf());
  UpdateRedpoint(nullptr, "Menu_Faq_Btn");
  EXPECT_EQ(scripts.count("LuaRedPointManager", "GetRedPointNumber"), asked + 1);
  // Added again to the object: it shows again and asks at once.
  AddRedpoint(&point->object(), "Menu_Faq_Btn");
  EXPECT_TRUE(point->object().activeSelf());
  EXPECT_GT(scripts.count("LuaRedPointManager", "GetRedPointNumber"), asked + 1);
}

TEST_F(Kit, TheDropdownReportsAChoiceEvenWhenItIsTheSelectedOne) {
  auto* root = imageBox("dropdown", nullptr, {0, 0}, {400, 100});
  auto* dropdown = root->object().addComponent<UIDropdown>();
  auto* tmpl = box("Template", &root->object(), {0, -300}, {400, 500});
  auto* viewport = box("Viewport", &tmpl->object(), {0, 0}, {400, 500});
  auto* content = box("Content", &viewport->object(), {0, 0}, {400, 500});
  // The template is centred at -300 and the item at 200 inside it, which puts the first option at
  // -100 on screen.
  auto* item = imageBox("Item", &content->object(), {0, 200}, {400, 100});
  item->object().addComponent<eui::Toggle>();
  tmpl->object().setActive(false);
  dropdown->setTemplate(tmpl);
  dropdown->setOptions({{"A", {}}, {"B", {}}, {"C", {}}});
  // B is selected silently, so the list of changes starts empty and the first entry can only come
  // from a tap.
  dropdown->setValueWithoutNotify(1);
  std::vector<int> changes;
  dropdown->onValueChanged().add([&](int v) { changes.push_back(v); });
  world.tick(0.016f);

  // The list's items are at -100, -200, -300 (the template's first item at -100, 100 apart).
  auto choose = [&](float y) {
    tap({0, 0});
    // A failed ASSERT leaves only this lambda, not the test, and it needs a function returning
    // void, so choose must not return a value.
    ASSERT_TRUE(dropdown->isExpanded());
    SceneObject* listContent = dropdown->list()->find("Viewport/Content");
    // No toggle may be on in the open list, not even that of the selected option. This lets a tap
    // on the selected one switch it on and count as a choice. The loop starts at child 1 and
    // leaves child 0 unchecked.
    for (std::size_t i = 1; i < listContent->childCount(); ++i)
      EXPECT_FALSE(listContent->child(i)->getComponent<eui::Toggle>()->isOn()) << "item " << i;
    tap({0, y});
    world.tick(0.016f);
    EXPECT_FALSE(dropdown->isExpanded());
  };
  choose(-200);  // B, the selected one
  choose(-300);  // C
  choose(-300);  // C again
  EXPECT_EQ(changes, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(dropdown->value(), 2);
}

class Skins : public Kit {
 protected:
  // The preferences are bound for the whole program, so the destructor must unbind them while
  // plain still exists.
  Skins() : plain(dir / "prefs.db") { data::LocalDataTool::Bind(&plain, nullptr); }
  ~Skins() override { data::LocalDataTool::Bind(nullptr, nullptr); }
  // Each call adds three new objects and leaves the earlier ones in the world under the same
  // names, so the result is read from the pointer and not by a lookup.
  std::string shownSkins() {
    std::string out;
    for (int type = 0; type < 3; ++type) {
      // Set up as a description builds it: inactive, configured, then switched on.
      SceneObject* o = world.createObject("skin" + std::to_string(type), canvasObject);
      o->setActive(false);
      o->addComponent<eui::RectTransform>();
      // The type must be set while the object is inactive: the skin is judged on activation, and a
      // later assignment would come after that decision.
      o->addComponent<UISkin>()->festival_spin_type = type;
      o->setActive(true);
      out += o->activeSelf() ? std::to_string(type) : "-";
    }
    return out;
  }
  // Declared before the database so that the directory exists when the file is opened and is
  // removed only after the database has closed.
  testing::TempDir dir;
  engine::SqlitePreferences plain;
};

TEST_F(Skins, ObjectsShowOnlyUnderThePlayersFestivalSkin) {
  EXPECT_EQ(shownSkins(), "0--");                                // nothing stored: skin 0
  data::LocalDataTool::Plain().SetString("FestivalSkin0", "2");  // the stored user id is "0"
  EXPECT_EQ(shownSkins(), "--2");
  // Text that is no number matches no skin, not even 0, unlike a missing entry, which counts as
  // skin 0.
  data::LocalDataTool::Plain().SetString("FestivalSkin0", "x");
  EXPECT_EQ(shownSkins(), "---");
}

TEST_F(Kit, BannerRowsAlternateTheirSpritesAndTakeTheLockAndScale) {
  auto sprite = [](const char* name) {
    auto s = std::make_shared<eui::Sprite>();
    s->name = name;
    return std::shared_ptr<const eui::Sprite>(s);
  };
  auto* rows = box("rows", nullptr, {0, 0}, {1000, 1000});
  auto* skin = rows->object().addComponent<LayoutItemSkin>();
  // Five rows for two sprites make the choice wrap around: row i takes sprite i % 2, so rows 0, 2
  // and 4 are blue. The child names are the ones the skin looks up in each row.
  for (int i = 0; i < 5; ++i) {
    auto* row = box("row" + std::to_string(i), &rows->object(), {0, 0}, {1000, 100});
    auto* bg = imageBox("img_bg", &row->object(), {0, 0}, {1000, 100});
    imageBox("img_locked", &bg->object(), {0, 0}, {50, 50});
    box("panel_gift", &bg->object(), {0, 0}, {50, 50});
  }
  skin->banner_sprite = {sprite("blue"), sprite("red")};
  skin->lock_sprite = sprite("lock");
  skin->panel_gift_scale = 0.8f;
  skin->ChangeSkin();
  std::string banners;
  for (int i = 0; i < 5; ++i) {
    SceneObject* row = rows->object().child(static_cast<std::size_t>(i));
    banners += row->find("img_bg")->getComponent<eui::Image>()->sprite()->name + " ";
    EXPECT_EQ(row->find("img_bg/img_locked")->getComponent<eui::Image>()->sprite()->name, "lock");
    EXPECT_FLOAT_EQ(row->find("img_bg/panel_gift")->getComponent<eui::RectTransform>()->localScale().x, 0.8f);
  }
  EXPECT_EQ(banners, "blue red blue red blue ");
  // Without sprites the rows keep theirs.
  skin->banner_sprite.clear();
  skin->ChangeSkin();
  EXPECT_EQ(rows->object().child(1)->find("img_bg")->getComponent<eui::Image>()->sprite()->name, "red");
}

TEST_F(Kit, TheSkeletonWalkerVisitsEveryDescendantDepthFirst) {
  SceneObject* root = world.createObject("root");
  root->addComponent<engine::motion::SkeletonAnimation>();  // the root itself is not visited
  SceneObject* a = world.createObject("a", root);
  a->addComponent<engine::motion::SkeletonAnimation>();
  world.createObject("a1", a)->addComponent<engine::motion::SkeletonAnimation>();
  SceneObject* b = world.createObject("b", root);
  world.createObject("b1", b)->addComponent<engine::motion::SkeletonAnimation>();
  std::vector<std::string> visited;
  // The callback is shared by all walks and holds a reference to the local vector, so it has to be
  // cleared before the test ends.
  SkeletonShaderFix::SetShaderReset(
      [&](engine::motion::SkeletonAnimation& s) { visited.push_back(s.object().name()); });
  SkeletonShaderFix::ForEachAllNote(*root);
  SkeletonShaderFix::SetShaderReset(nullptr);
  SkeletonShaderFix::ForEachAllNote(*root);  // no bridge: nothing to do
  // b has no skeleton and is not reported, yet its child b1 is: the walk goes on through objects
  // without one. The second walk, made without a callback, adds nothing.
  EXPECT_EQ(visited, (std::vector<std::string>{"a", "a1", "b1"}));
}

}  // namespace
}  // namespace bingo::ui
