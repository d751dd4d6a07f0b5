/*
 * Runs a ScreenRound from start to exit code, in a desktop window or on an offscreen target saved
 * as PNG files. Both ways install the font metrics before the round is built, start the round or
 * its tutorial, loop over Frame, and clear the metrics on the way out. The offscreen loop feeds a
 * fixed frame time, the window loop the measured one. Exit code 2 means the setup failed, 1 that a
 * finished round was not both saved and matched, and 0 that it was, or that the round was left
 * early.
 */
#include "app/round_window.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "app/screen_round.h"
#include "engine/sdl/desktop_window.h"
#include "engine/sdl/offscreen_target.h"
#include "engine/sdl/png_file.h"
#include "engine/sdl/screen_renderer.h"
#include "engine/sdl/ttf_font_metrics.h"
#include "engine/ui/canvas.h"

namespace bingo::app {

namespace {

constexpr float kDisplayFrame = 1.0f / 60.0f;
// Bounds the offscreen loop at 108000 frames, so that a round which does not finish still lets the
// process end.
constexpr int kMaxFrames = 60 * 60 * 30;  // half an hour of frames

// The numeric value of the verdict's kind is the index here, so the names must keep the order of
// that enum. A round without a verdict reads as "not run".
const char* verdictName(const ScreenRound& round) {
  static constexpr const char* kVerdicts[] = {"match", "mismatch", "invalid"};
  return round.Verdict() ? kVerdicts[static_cast<int>(round.Verdict()->kind)] : "not run";
}

int report(const ScreenRound& round) {
  if (!round.Finished()) {
    std::printf("bingo-client: the round was left before its end; nothing written\n");
    return 0;
  }
  const auto& score = round.Result().score;
  std::printf("bingo-client: round over, total %d; written to %s; replay verifier: %s\n", score.total,
              round.RecordFile().empty() ? "(nothing)" : round.RecordFile().c_str(), verdictName(round));
  std::fflush(stdout);
  // A match alone is not enough: a round that verified but could not be written has an empty
  // record path and gives 1.
  const bool ok = round.Verdict() && round.Verdict()->kind == replay::ReplayVerdict::Kind::Match &&
                  !round.RecordFile().empty();
  return ok ? 0 : 1;
}

int runOffscreen(const engine::AppPaths& paths, const round::RoundEntry& entry, const RoundWindowOptions& o) {
  std::string error;
  const int width = engine::sdl::DesktopWindow::kDefaultWidth,
            height = engine::sdl::DesktopWindow::kDefaultHeight;
  auto target = engine::sdl::OffscreenTarget::create(width, height, error);
  // The comma operator prints the reason and then yields 2 as the return value.
  if (!target) return std::fprintf(stderr, "bingo-client: %s\n", error.c_str()), 2;
  std::error_code ec;
  std::filesystem::create_directories(o.screenshots, ec);
  if (ec) return std::fprintf(stderr, "bingo-client: cannot make %s\n", o.screenshots.c_str()), 2;
  engine::ui::Screen::setSize(static_cast<float>(width), static_cast<float>(height));
  engine::sdl::TtfFontMetrics fonts;
  // The current metrics are a global pointer to this local object, so each return below has to
  // clear it first.
  engine::ui::FontMetrics::setCurrent(&fonts);
  // Autoplay is fixed to true here, since nobody can tap an offscreen round.
  ScreenRound round({o.contentDir, paths.dataDir, true});
  if (!(o.tutorialFirst ? round.StartTutorial(entry, error) : round.Start(entry, error))) {
    engine::ui::FontMetrics::setCurrent(nullptr);
    return std::fprintf(stderr, "bingo-client: %s\n", error.c_str()), 2;
  }
  engine::sdl::ScreenRenderer renderer(target->renderer(), round.sprites().textures(), &fonts);
  int written = 0;
  // The world is drawn only when a picture is wanted; the other frames just advance it. A picture
  // that cannot be written is printed as an error and left out of the count, and the run goes on.
  auto shoot = [&](const char* name) {
    renderer.draw(round.world());
    std::filesystem::path file = o.screenshots / name;
    if (std::string e = engine::sdl::writePng(file.string(), target->pixels()); !e.empty()) {
      std::fprintf(stderr, "bingo-client: %s\n", e.c_str());
      return;
    }
    ++written;
    std::printf("bingo-client: %s\n", file.c_str());
  };
  bool begin = false, mid = false, skill = false;
  int tutorialPictures = 0;
  for (int f = 0; f < kMaxFrames && !round.Finished(); ++f) {
    round.Frame(kDisplayFrame);
    // The tutorial's panels are tapped a second after they show; pictures of two of them.
    if (round.round().MainStatus() == round::BingoGameStatus::Tutorial_Wait && !round.TutorialCompleted() &&
        f % 60 == 0) {
      // The step is read and drawn before the tap below, which may move the tutorial on. Steps
      // count from zero while the file names count from one: step 2 gives tutorial_step3.png.
      const int step = round.round().Tutorial().CurrentStep();
      if ((step == 2 || step == 4) && tutorialPictures < 2) {
        ++tutorialPictures;
        shoot(step == 2 ? "tutorial_step3.png" : "tutorial_step5.png");
      }
      round.round().Tutorial().OnClickNextStep();
    }
    const round::BingoGameStatus status = round.round().MainStatus();
    // Waiting for f to reach 30 gives the screen half a second (30 / 60) before its first picture.
    // The flag is set in the same statement, so the picture is taken once.
    if (!begin && status == round::BingoGameStatus::Begin && f >= 30) begin = true, shoot("round_begin.png");
    if (!mid && status == round::BingoGameStatus::Playing && round.round().GameTimer() < 45.0f)
      mid = true, shoot("round_mid.png");
    if (!skill && status == round::BingoGameStatus::SkillPause &&
        (round.screen().activeAt("CustomSelectUI") || round.screen().activeAt("MemorySelectUI"))) {
      skill = true, shoot("round_skill.png");
    }
  }
  // Half a second more of frames lets the screen move on after the round's end before the last
  // picture.
  for (int k = 0; k < 30; ++k) round.Frame(kDisplayFrame);
  shoot("round_end.png");
  engine::ui::FontMetrics::setCurrent(nullptr);
  std::printf("bingo-client: %d pictures in %s\n", written, o.screenshots.c_str());
  return report(round);
}

int runWindow(const engine::AppPaths& paths, const round::RoundEntry& entry, const RoundWindowOptions& o) {
  std::string error;
  engine::sdl::DesktopWindow::Options options;
  auto window = engine::sdl::DesktopWindow::open(options, error);
  if (!window) return std::fprintf(stderr, "bingo-client: %s\n", error.c_str()), 2;
  engine::sdl::TtfFontMetrics fonts;
  engine::ui::FontMetrics::setCurrent(&fonts);
  ScreenRound round({o.contentDir, paths.dataDir, o.autoplay});
  // Autoplay wins over the tutorial: with both asked for, the round starts directly, as the sample
  // player does not act during a tutorial.
  const bool tutorial = o.tutorialFirst && !o.autoplay;
  if (!(tutorial ? round.StartTutorial(entry, error) : round.Start(entry, error))) {
    engine::ui::FontMetrics::setCurrent(nullptr);
    return std::fprintf(stderr, "bingo-client: %s\n", error.c_str()), 2;
  }
  engine::sdl::ScreenRenderer renderer(window->renderer(), round.sprites().textures(), &fonts);
  bool tutorialReported = false;
  if (tutorial) std::printf("bingo-client: the tutorial first (tap its panels, or Skip)\n");
  std::printf("bingo-client: round window open%s (close it to quit)\n",
              o.autoplay ? ", the sample player plays" : "");
  std::fflush(stdout);
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  bool running = true, reported = false;
  int code = 0;
  while (running && !round.world().quitRequested()) {
    SDL_Event event;
    // All waiting events are taken before the frame. A false from handle() ends the outer loop,
    // but the current frame is still played and drawn.
    while (SDL_PollEvent(&event))
      if (!window->handle(event, round.world())) running = false;
    const Uint64 now = SDL_GetPerformanceCounter();
    // The counters are subtracted as integers and divided as doubles, so a large counter value
    // costs no precision. With a frequency of 1000000, a difference of 16667 gives about 0.0167 s.
    const float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
    last = now;
    round.Frame(dt);
    if (round.TutorialCompleted() && !tutorialReported) {
      tutorialReported = true;
      if (o.tutorialDone) o.tutorialDone();
    }
    // Each round is reported once when it ends; Continue on the score panel starts the next.
    if (round.Finished() != reported) {
      // This follows Finished() both ways: it turns true at a round's end and false when the next
      // round starts, which arms the report again.
      reported = round.Finished();
      if (reported) code = report(round);
    }
    window->beginFrame();
    renderer.draw(round.world());
    window->present();
    // At most 60 frames a second, as the showcase window.
    engine::sdl::DesktopWindow::capFrameRate(now, kDisplayFrame);
  }
  engine::ui::FontMetrics::setCurrent(nullptr);
  // Reached when the window closes during an unfinished round: report() says that it was left and
  // gives 0.
  if (!reported) code = report(round);
  return code;
}

}  // namespace

// A screenshots folder selects the offscreen run, where the autoplay option is not read.
int RunRoundWindow(const engine::AppPaths& paths, const round::RoundEntry& entry,
                   const RoundWindowOptions& options) {
  if (!options.screenshots.empty()) return runOffscreen(paths, entry, options);
  return runWindow(paths, entry, options);
}

}  // namespace bingo::app
