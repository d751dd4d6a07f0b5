// The records screen, a recycling list in the art generator's look, drawn offscreen after a
// drag, against its reference picture.
#include <gtest/gtest.h>

#include "app/screen_show.h"
#include "engine/input_event.h"
#include "engine/sdl/offscreen_target.h"
#include "engine/sdl/screen_renderer.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "tests/support/reference_image.h"

namespace bingo::app {
namespace {

namespace eui = engine::ui;

TEST(ListScreenPicture, TheRecordsListScrolledByADragMatchesItsReference) {
  std::string error;
  auto target = engine::sdl::OffscreenTarget::create(540, 960, error);
  ASSERT_TRUE(target) << error;
  eui::Screen::setSize(540, 960);
  eui::Screen::setSafeAreaTop(0);
  engine::World world;
  ScreenShow show(world, BINGO_CONTENT_DIR);
  ASSERT_EQ(show.open("screens/records.screen.json"), "");
  for (int i = 0; i < 3; ++i) world.tick(1.0f / 60.0f);
  engine::SceneObject* listObject = show.root()->find("Records/records_list");
  ASSERT_TRUE(listObject);
  auto* list = listObject->getComponent<eui::ListView>();
  ASSERT_TRUE(list);

  // A finger drags the list up by 600 pixels (1200 canvas units, about seven rows).
  auto post = [&](engine::InputEvent::Kind kind, float y) {
    world.postInput(engine::InputEvent{kind, 0, 270.0f, y, 0, {}});
  };
  post(engine::InputEvent::Kind::PointerDown, 800);
  for (int step = 1; step <= 6; ++step) post(engine::InputEvent::Kind::PointerMove, 800.0f - 100.0f * step);
  post(engine::InputEvent::Kind::PointerUp, 200);
  for (int i = 0; i < 3; ++i) world.tick(1.0f / 60.0f);
  EXPECT_DOUBLE_EQ(list->scrollOffset(), 1200.0);
  // Rows of 150 with 18 between: rows 6 to 15 are in view, with one more on each side.
  EXPECT_EQ(list->shownIndex(0), 6);
  EXPECT_LE(list->shownCount(), 11u);
  engine::SceneObject* row8 = list->objectAt(8);
  ASSERT_TRUE(row8);
  EXPECT_EQ(row8->find("badge/txt_rank")->getComponent<eui::Text>()->text(), "9");

  engine::sdl::ScreenRenderer renderer(target->renderer(), show.sprites().textures(), &show.fonts());
  renderer.draw(world);
  EXPECT_TRUE(testing::matchesReference(target->pixels(), std::filesystem::path(BINGO_TEST_SOURCE_DIR) /
                                                              "references" / "records_scrolled.png"));
}

}  // namespace
}  // namespace bingo::app
