// The round screen drawn offscreen at the begin countdown, with the called numbers open, mid-round
// and at the end, against reference pictures.
#include <gtest/gtest.h>

#include "app/round_entry_file.h"
#include "app/screen_round.h"
#include "engine/sdl/offscreen_target.h"
#include "engine/sdl/screen_renderer.h"
#include "engine/sdl/ttf_font_metrics.h"
#include "tests/support/reference_image.h"
#include "tests/support/temp_dir.h"

namespace bingo::app {
namespace {

// One autoplayed round feeds all four pictures. Fixed 1/60 s frames take the clock out of the
// display's hands, so each picture is taken at a place set by frame count or game timer.
TEST(RoundPictures, BeginMidRoundAndEndMatchTheirReferences) {
  std::string error;
  auto target = engine::sdl::OffscreenTarget::create(540, 960, error);
  ASSERT_TRUE(target) << error;
  // The layout size must equal the target's 540 x 960, or the drawn screen would not fill the
  // pixels compared.
  engine::ui::Screen::setSize(540, 960);
  engine::ui::Screen::setSafeAreaTop(0);
  engine::sdl::TtfFontMetrics fonts;
  ASSERT_TRUE(fonts.ready());
  engine::ui::FontMetrics::setCurrent(&fonts);
  auto entry =
      ReadRoundEntryFile(std::filesystem::path(BINGO_CONTENT_DIR) / "rounds" / "sample_round.json", error);
  ASSERT_TRUE(entry) << error;
  testing::TempDir data;
  ScreenRound round({BINGO_CONTENT_DIR, data.path(), true});
  ASSERT_TRUE(round.Start(*entry, error)) << error;
  engine::sdl::ScreenRenderer renderer(target->renderer(), round.sprites().textures(), &fonts);
  const std::filesystem::path references = std::filesystem::path(BINGO_TEST_SOURCE_DIR) / "references";
  auto check = [&](const char* name) {
    renderer.draw(round.world());
    EXPECT_TRUE(testing::matchesReference(target->pixels(), references / name));
  };
  // Both timer conditions stay true for many frames, so these flags let each picture be taken
  // once.
  bool mid = false, called = false;
  for (int f = 0; f < 60 * 600 && !round.Finished(); ++f) {
    round.Frame(1.0f / 60);
    if (f == 30) check("round_begin.png");
    // The called-numbers panel over the card, opened and closed by its button.
    if (!called && round.round().MainStatus() == round::BingoGameStatus::Playing &&
        round.round().GameTimer() < 60.0f) {
      called = true;
      // No frame runs between the two toggles, so the panel is closed again before the round goes
      // on and stays out of the later pictures.
      round.round().ToggleCalledNumbers();
      check("round_called_numbers.png");
      round.round().ToggleCalledNumbers();
    }
    if (!mid && round.round().MainStatus() == round::BingoGameStatus::Playing &&
        round.round().GameTimer() < 45.0f) {
      mid = true;
      check("round_mid.png");
    }
  }
  ASSERT_TRUE(round.Finished());
  for (int k = 0; k < 30; ++k) round.Frame(1.0f / 60);
  check("round_end.png");
  // The current metrics point at a local object, so the pointer is cleared before that object goes
  // out of scope.
  engine::ui::FontMetrics::setCurrent(nullptr);
}

}  // namespace
}  // namespace bingo::app
