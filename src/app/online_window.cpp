/*
 * Runs the online client as one loop over two worlds: the host's, which carries the scripts and
 * overlays, and that of the round on screen, if there is one. Each pass hands input to one of
 * them, advances the host and then the rounds by the measured time, and draws the round below the
 * overlays. Fonts, audio and the round port are global pointers to locals, so they are set before
 * use and cleared in reverse order. The exit code is 2 when no window opens, 1 when the overlays
 * cannot be built and 0 otherwise.
 */
#include "app/online_window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <memory>

#include "app/client_host.h"
#include "app/overlay_reactions.h"
#include "app/script_round.h"
#include "engine/audio.h"
#include "engine/sdl/desktop_window.h"
#include "engine/sdl/mixer_audio.h"
#include "engine/sdl/screen_renderer.h"
#include "engine/sdl/ttf_font_metrics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_input.h"
#include "engine/world.h"
#include "host/sound_manager.h"
#include "ui/dialog_panel.h"
#include "ui/game_globle_extansion.h"
#include "ui/load_panel.h"
#include "ui/static_ui_manager.h"

namespace bingo::app {

namespace {

constexpr float kDisplayFrame = 1.0f / 60.0f;

// The overlays take the pointer while the dialog or the loading bar is up.
bool overlaysBlock() {
  return ui::DialogPanel::IsOpen() || ui::LoadPanel::IsLoadPanelOpen();
}

// Looked up by name on each call; gives null when the overlay root or its canvas is absent, and
// the caller then draws the round alone.
engine::ui::Canvas* overlayCanvas(engine::World& world) {
  engine::SceneObject* root = world.find(ui::StaticUIManager::kRootName);
  return root ? root->getComponent<engine::ui::Canvas>() : nullptr;
}

}  // namespace

int RunOnlineWindow(const engine::AppPaths& paths, const OnlineWindowOptions& o) {
  std::string error;
  auto window = engine::sdl::DesktopWindow::open({}, error);
  if (!window) return std::fprintf(stderr, "bingo-client: %s\n", error.c_str()), 2;
  engine::sdl::TtfFontMetrics fonts;
  engine::ui::FontMetrics::setCurrent(&fonts);
  std::unique_ptr<engine::Audio> audio = engine::sdl::MixerAudio::openOrRecord(o.contentDir);
  engine::Audio::setCurrent(audio.get());
  int code = 0;
  {
    // Declared before reactions, whose callback writes to it by reference; the loop reads it once
    // per pass.
    bool quit = false;
    OverlayReactions reactions([&quit] { quit = true; });
    ClientOptions options;
    options.serverUrl = o.serverUrl;
    options.caFile = o.caFile;
    // The client gets a bare pointer, so reactions is declared first and destroyed after the
    // client.
    options.reactions = &reactions;
    ClientHost client(paths, options);
    ScriptRound rounds({o.contentDir, paths.dataDir, o.autoplay});
    ui::GameGlobleExtansion::SetRoundPort(&rounds);
    if (!client.OverlayError().empty()) {
      std::fprintf(stderr, "bingo-client: %s\n", client.OverlayError().c_str());
      code = 1;
    } else {
      engine::World& host = client.world();
      engine::ui::PointerInput input(host);
      host.setInputHandler([&input](const engine::InputEvent& e) {
        if (host::SoundManager* sound = host::SoundManager::Instance()) sound->OnInput(e);
        input.handle(e);
      });
      client.Start();
      engine::sdl::ScreenRenderer overlays(window->renderer(), client.overlaySprites().textures(), &fonts);
      std::unique_ptr<engine::sdl::ScreenRenderer> roundRenderer;
      ScreenRound* drawnRound = nullptr;
      std::printf("bingo-client: window open against %s (close it to quit)\n", o.serverUrl.c_str());
      std::fflush(stdout);
      const Uint64 frequency = SDL_GetPerformanceFrequency();
      Uint64 last = SDL_GetPerformanceCounter();
      bool running = true;
      while (running && !quit && !host.quitRequested()) {
        // Fetched again after the ticks, because a script may start or end a round during them and
        // the earlier pointer would then be stale.
        ScreenRound* round = rounds.screen();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
          // Decided anew for each event: a click that opens a dialog sends the next event of the
          // same batch to the overlays.
          engine::World& target = round && !overlaysBlock() ? round->world() : host;
          if (!window->handle(event, target)) running = false;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // The division is done in double and narrowed at the end, since large counter values lose
        // precision in float.
        const float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(frequency));
        last = now;
        host.tick(dt);
        rounds.Frame(dt);
        round = rounds.screen();
        window->beginFrame();
        if (round) {
          // A renderer is tied to one round's textures, so a different round needs a new one.
          if (round != drawnRound) {
            roundRenderer = std::make_unique<engine::sdl::ScreenRenderer>(window->renderer(),
                                                                          round->sprites().textures(), &fonts);
            drawnRound = round;
          }
          roundRenderer->draw(round->world());
          if (engine::ui::Canvas* canvas = overlayCanvas(host)) overlays.drawCanvas(*canvas);
        } else {
          overlays.draw(host);
        }
        window->present();
        if (!window->vsync()) {
          const double spent =
              static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
          // Without vsync the loop would spin. After 4 ms of work about 12.67 ms remain, and the
          // cast makes that a 12 ms sleep.
          if (spent < kDisplayFrame) SDL_Delay(static_cast<Uint32>((kDisplayFrame - spent) * 1000.0));
        }
      }
      // The handler holds a reference to input, which ends with this block while the client's
      // world lives on.
      host.setInputHandler(nullptr);
    }
    ui::GameGlobleExtansion::SetRoundPort(nullptr);
  }
  engine::Audio::setCurrent(nullptr);
  engine::ui::FontMetrics::setCurrent(nullptr);
  return code;
}

}  // namespace bingo::app
