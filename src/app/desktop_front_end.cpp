/*
 * Turns the command line into a Request and then either draws one picture offscreen or runs the
 * window loop. A screenshot builds only a world and a screen, with recording audio in place of a
 * device, while the window starts a full ClientHost and shows the screen in that host's world.
 * Audio and font metrics are handed to the engine as plain current pointers, so the objects behind
 * them are declared ahead of whatever uses them. Helpers report errors as text, where empty means
 * success, and fail turns that text into the exit code.
 */
#include "app/desktop_front_end.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <memory>

#include "app/client_host.h"
#include "app/overlay_show.h"
#include "app/screen_show.h"
#include "engine/audio.h"
#include "engine/paths.h"
#include "engine/sdl/desktop_window.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/offscreen_target.h"
#include "engine/sdl/png_file.h"
#include "engine/sdl/screen_renderer.h"
#include "engine/sdl/ttf_font_metrics.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "ui/static_ui_manager.h"
#include "ui/bg_rich_text.h"
#include "ui/ui_kit_startup.h"

namespace bingo::app {

namespace {

constexpr const char* kUsage =
    "usage: bingo-client --window [--screen NAME] [--size WxH] [--home DIR]\n"
    "       bingo-client --screenshot FILE.png [--frames N] [--size WxH] [--screen NAME]\n"
    "  --window          opens the client's window (portrait, resizable) on a screen description\n"
    "  --screenshot FILE draws the screen offscreen (no display needed) and writes it as a PNG\n"
    "  --screen NAME     the screen description under the content folder\n"
    "                    (default: screens/lobby.screen.json)\n"
    "  --frames N        frames of 1/60 s run before the picture is taken (default 2, at most 100000)\n"
    "  --size WxH        window or picture size in pixels (default 540x960)\n"
    "  --overlay SCENE   with --screenshot: the always-present overlays over the lobby, in one of\n"
    "                    the scenes dialog-short, dialog-long, lost-connection, load-0.1, load-0.5,\n"
    "                    load-0.9, tip, reward-flight\n";

constexpr float kFrameTime = 1.0f / 60.0f;
// At 1/60 s a frame this is about 1667 s of world time, which bounds how long a screenshot can
// run.
constexpr int kMaxFrames = 100000;

// The initial values are the defaults for options that are not given; an empty screenshot or
// overlay name means that option was not used.
struct Request {
  bool window = false;
  std::string screenshot;
  std::string screen = ScreenShow::kDefaultScreen;
  std::string overlay;
  int frames = 2;
  int width = engine::sdl::DesktopWindow::kDefaultWidth;
  int height = engine::sdl::DesktopWindow::kDefaultHeight;
  bool help = false;
};

// Gives exit code 2, used for bad arguments as well as for failures to open, build or write.
int fail(const std::string& reason) {
  std::fprintf(stderr, "bingo-client: %s\n", reason.c_str());
  return 2;
}

// The whole text must be one number that fits: "12" is accepted, while "12a", "" and a value too
// large for an int are refused. "12a" still leaves 12 in out, so use out only after a true result.
bool parseInt(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Splits at the first 'x', so "540x960" gives 540 and 960. Zero, negative and missing sides are
// refused, as is a side over the offscreen target's limit, and that limit holds for the window
// too. On failure one side may already be overwritten; parse then stops with an error.
bool parseSize(std::string_view text, int& width, int& height) {
  std::size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  return parseInt(text.substr(0, x), width) && parseInt(text.substr(x + 1), height) && width > 0 &&
         height > 0 && width <= engine::sdl::OffscreenTarget::kMaxSide &&
         height <= engine::sdl::OffscreenTarget::kMaxSide;
}

// Returns an empty string when the arguments are usable, otherwise the message to print. An option
// given twice keeps its last value.
std::string parse(const std::vector<std::string>& args, Request& r) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Advances the loop's own index, so the value is not read again as an option. It takes the
    // next argument whatever it looks like: "--screen --window" makes "--window" the screen name.
    // It is false only at the end of the list.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      r.help = true;
    } else if (a == "--window") {
      r.window = true;
    } else if (a == "--screenshot") {
      if (!value(r.screenshot) || r.screenshot.empty()) return "--screenshot needs a file";
    } else if (a == "--screen") {
      if (!value(r.screen) || r.screen.empty()) return "--screen needs a screen description name";
    } else if (a == "--overlay") {
      if (!value(r.overlay) || r.overlay.empty()) return "--overlay needs a scene name";
      const auto& scenes = OverlayShow::SceneNames();
      // Checked here so that a misspelt scene is reported before a renderer or a world is created.
      if (std::find(scenes.begin(), scenes.end(), r.overlay) == scenes.end())
        return "unknown overlay scene '" + r.overlay + "' (see --window --help)";
    } else if (a == "--frames") {
      if (!value(v) || !parseInt(v, r.frames) || r.frames < 0 || r.frames > kMaxFrames)
        return "--frames needs a whole number from 0 to " + std::to_string(kMaxFrames);
    } else if (a == "--size") {
      if (!value(v) || !parseSize(v, r.width, r.height))
        return "--size needs WIDTHxHEIGHT, for example 540x960";
    } else {
      return "unknown argument '" + a + "' (see --window --help)";
    }
  }
  // Combinations are checked after the loop, so the order of the arguments makes no difference.
  if (r.window && !r.screenshot.empty()) return "--window and --screenshot do not go together";
  if (!r.overlay.empty() && r.screenshot.empty()) return "--overlay goes with --screenshot";
  return {};
}

// Draws the lobby with one overlay scene on top. No ClientHost is made here, so the UI kit and the
// rich text kind are set up directly. Errors set the code instead of returning, so the teardown
// below runs on every path.
int runOverlayScreenshot(const Request& r, const std::filesystem::path& contentDir,
                         engine::sdl::OffscreenTarget& target) {
  engine::World world;
  engine::RecordingAudio audio;
  engine::Audio::setCurrent(&audio);
  engine::sdl::TtfFontMetrics fonts;
  engine::ui::FontMetrics::setCurrent(&fonts);
  ui::startUiKit(contentDir);
  ui::registerRichTextKind();
  int code = 0;
  {
    OverlayShow show(world, engine::ui::folderReader(contentDir));
    std::string e = show.build(ScreenShow::kDefaultScreen);
    // The scene is staged only if the lobby was built; the first error is the one reported.
    if (e.empty()) e = show.stage(r.overlay, kFrameTime);
    if (!e.empty()) {
      code = fail(e);
    } else {
      engine::sdl::ScreenRenderer renderer(target.renderer(), show.sprites().textures(), &fonts);
      renderer.draw(world);
      if (std::string w = engine::sdl::writePng(r.screenshot, target.pixels()); !w.empty()) {
        code = fail(w);
      } else {
        std::printf("bingo-client: overlay scene %s drawn at %dx%d into %s\n", r.overlay.c_str(), r.width,
                    r.height, r.screenshot.c_str());
      }
    }
    // The overlays' root is looked up after the scene is unloaded and destroyed on its own. The
    // tick of zero length then carries out the destruction while the show, which owns the sprites,
    // and the current audio and fonts still exist.
    world.unloadScene();
    if (engine::SceneObject* overlays = world.find(ui::StaticUIManager::kRootName)) world.destroy(overlays);
    world.tick(0.0f);
  }
  engine::ui::FontMetrics::setCurrent(nullptr);
  engine::Audio::setCurrent(nullptr);
  return code;
}

// Sets up the offscreen target shared by both kinds of screenshot and passes overlay requests on.
int runScreenshot(const Request& r, const std::filesystem::path& contentDir) {
  std::string error;
  auto target = engine::sdl::OffscreenTarget::create(r.width, r.height, error);
  if (!target) return fail(error);
  // The screen size is set before anything is built, so the layout is made for the picture's size
  // and not for a default.
  engine::ui::Screen::setSize(static_cast<float>(r.width), static_cast<float>(r.height));
  if (!r.overlay.empty()) return runOverlayScreenshot(r, contentDir, *target);
  engine::World world;
  engine::RecordingAudio audio;
  engine::Audio::setCurrent(&audio);
  ScreenShow show(world, contentDir);
  if (std::string e = show.open(r.screen); !e.empty()) return fail(r.screen + ": " + e);
  engine::sdl::ScreenRenderer renderer(target->renderer(), show.sprites().textures(), &show.fonts());
  // With 0 frames the screen is drawn as opened; the default of 2 advances the world by 1/30 s
  // first.
  for (int f = 0; f < r.frames; ++f) world.tick(kFrameTime);
  renderer.draw(world);
  engine::Audio::setCurrent(nullptr);
  if (std::string e = engine::sdl::writePng(r.screenshot, target->pixels()); !e.empty()) return fail(e);
  std::printf("bingo-client: %s drawn after %d frames at %dx%d into %s\n", r.screen.c_str(), r.frames,
              r.width, r.height, r.screenshot.c_str());
  return 0;
}

// Opens the window before the client, so a failure there ends the run without starting the client
// or touching its stores. Unusable data folders give exit code 1, other failures 2.
int runWindow(const Request& r, const std::optional<std::string>& home,
              const std::filesystem::path& contentDir) {
  auto paths = engine::AppPaths::resolve(home);
  if (!paths.ensure()) return 1;
  std::string error;
  engine::sdl::DesktopWindow::Options options;
  options.width = r.width;
  options.height = r.height;
  auto window = engine::sdl::DesktopWindow::open(options, error);
  if (!window) return fail(error);
  // Owned outside the block below, so the audio is still there while the client shuts down; the
  // current pointer is cleared only after that.
  std::unique_ptr<engine::Audio> audio = engine::sdl::MixerAudio::openOrRecord(contentDir);
  engine::Audio::setCurrent(audio.get());
  int code = 0;
  {
    // The host owns the player-data stores: leaving this block saves and closes them.
    ClientHost client(paths);
    client.Start();
    engine::World& world = client.world();
    // Declared after the client and so destroyed before it, because the show works in the client's
    // world.
    ScreenShow show(world, contentDir);
    if (std::string e = show.open(r.screen); !e.empty()) {
      code = fail(r.screen + ": " + e);
    } else {
      engine::sdl::ScreenRenderer renderer(window->renderer(), show.sprites().textures(), &show.fonts());
      std::printf("bingo-client: window open on %s (close it or press Ctrl+C to quit)\n", r.screen.c_str());
      // Output to a pipe or file is buffered, and the loop may run for a long time, so the message
      // is pushed out now.
      std::fflush(stdout);
      Uint64 frequency = SDL_GetPerformanceFrequency();
      Uint64 last = SDL_GetPerformanceCounter();
      bool running = true;
      // Two things end the loop: the window's frame call returning false, or a quit request set on
      // the world, such as from the exit dialog offline.
      while (running && !world.quitRequested()) {
        Uint64 now = SDL_GetPerformanceCounter();
        // Counter ticks divided by ticks per second: a difference of 16,000,000 at a frequency of
        // 1,000,000,000 is 0.016 s. The subtraction is done on integers, before any rounding, so
        // large counter values lose no precision.
        float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        // Real frame times; the frame clock caps a long one.
        running = window->frame(world, renderer, dt);
        // Takes the counter read at the start of this frame, so the time spent on drawing counts
        // towards the 1/60 s.
        engine::sdl::DesktopWindow::capFrameRate(now, kFrameTime);
      }
    }
  }
  engine::Audio::setCurrent(nullptr);
  return code;
}

}  // namespace

// Only looks for the two options that select this front end; the rest of the line is checked by
// parse.
bool IsDesktopRequest(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--window" || a == "--screenshot") return true;
  return false;
}

// The arguments are parsed in full first, so help next to a bad option reports the error instead.
// After that help comes before a screenshot, and a screenshot before the window.
int RunDesktop(const std::optional<std::string>& home, const std::vector<std::string>& args,
               const std::filesystem::path& contentDir) {
  Request r;
  if (std::string error = parse(args, r); !error.empty()) return fail(error);
  if (r.help) {
    std::fputs(kUsage, stdout);
    // Flushing here reveals a failed write, for example to a full disk, and turns it into exit
    // code 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (!r.screenshot.empty()) return runScreenshot(r, contentDir);
  return runWindow(r, home, contentDir);
}

}  // namespace bingo::app
