// Runs under Xvfb: a round in a real window, played by mouse clicks at the cells' places at the
// display's rate, replays to a match.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>

#include "app/round_entry_file.h"
#include "app/screen_round.h"
#include "engine/sdl/desktop_window.h"
#include "engine/sdl/screen_renderer.h"
#include "engine/sdl/ttf_font_metrics.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/temp_dir.h"

namespace bingo::app {
namespace {

using round::BingoGameStatus;

// Queues a left press and release at one point, stamped with the window's id. Nothing happens
// until the test's next SDL_PollEvent loop takes them from the queue, so the click acts a frame
// later.
void click(engine::sdl::DesktopWindow& window, engine::ui::Vec2 at) {
  // The window is the letter box at its default size, so screen pixels are window points.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window.window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
  }
}

TEST(RoundWindow, ClicksOnTheCellsScoreAndTheRoundReplaysToAMatch) {
  if (!engine::sdl::DesktopWindow::displayAvailable())
    GTEST_SKIP() << "no display: window tests need DISPLAY or xvfb-run (installed by scripts/setup)";
  std::string error;
  auto window = engine::sdl::DesktopWindow::open({}, error);
  ASSERT_TRUE(window) << error;
  window->refreshSize();
  auto entry =
      ReadRoundEntryFile(std::filesystem::path(BINGO_CONTENT_DIR) / "rounds" / "sample_round.json", error);
  ASSERT_TRUE(entry) << error;
  // A short speed round keeps the test quick at the real display rate.
  entry->room_extra_cfg = R"({"type":3,"ball_time":1,"game_time":12})";
  testing::TempDir data;
  engine::sdl::TtfFontMetrics fonts;
  engine::ui::FontMetrics::setCurrent(&fonts);
  ScreenRound round({BINGO_CONTENT_DIR, data.path(), false});
  ASSERT_TRUE(round.Start(*entry, error)) << error;
  engine::sdl::ScreenRenderer renderer(window->renderer(), round.sprites().textures(), &fonts);
  EXPECT_TRUE(round.screen().activeAt("ball_spawner/speedup_top_anime"));

  std::array<float, 25> clickedAt{};
  clickedAt.fill(-10.0f);
  auto last = std::chrono::steady_clock::now();
  float elapsed = 0.0f;
  int clicks = 0;
  for (int frame = 0; frame < 60 * 120 && !round.Finished(); ++frame) {
    const std::uint64_t frameStart = SDL_GetPerformanceCounter();
    SDL_Event event;
    while (SDL_PollEvent(&event)) ASSERT_TRUE(window->handle(event, round.world()));
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    elapsed += dt;
    round.Frame(dt);
    window->beginFrame();
    renderer.draw(round.world());
    window->present();
    // At most 60 frames a second as the client runs them, also where the display claims vsync
    // without waiting, so that the loop's 120 seconds of frames span the round.
    engine::sdl::DesktopWindow::capFrameRate(frameStart, 1.0 / 60.0);
    if (round.round().MainStatus() != BingoGameStatus::Playing) continue;
    const auto& cells = round.round().Grid().Cells();
    for (int i = 0; i < 25; ++i) {
      const float age =
          round.round().Spawner().GetNumberAge(cells[static_cast<std::size_t>(i)].currentNumber);
      if (round.round().Grid().GetGridNumberStatus(i) != 0 || age < 0.3f) continue;
      if (elapsed - clickedAt[static_cast<std::size_t>(i)] < 0.6f) continue;
      clickedAt[static_cast<std::size_t>(i)] = elapsed;
      click(*window, round.screen().cellScreenPosition(i));
      ++clicks;
    }
  }
  engine::ui::FontMetrics::setCurrent(nullptr);
  ASSERT_TRUE(round.Finished());
  EXPECT_GT(clicks, 3);
  EXPECT_GT(round.Result().score.daub_score, 0);
  ASSERT_TRUE(round.Verdict());
  EXPECT_EQ(round.Verdict()->kind, replay::ReplayVerdict::Kind::Match) << round.Verdict()->reason;
  EXPECT_FALSE(round.RecordFile().empty()) << round.Error();
}

}  // namespace
}  // namespace bingo::app
