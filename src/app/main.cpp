#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/command_line.h"
#include "engine/frame_loop.h"
#include "engine/paths.h"
#include "engine/sqlite_preferences.h"
#include "engine/world.h"

namespace {

constexpr const char* kUsage =
    "usage: bingo-client [--home DIR] [--frames N]\n"
    "  --home DIR   keep data and cache under DIR (default: $BINGO_HOME, else the XDG folders)\n"
    "  --frames N   stop after N frames (default 180: three seconds at 60 frames per second)\n";

// Shows, once a second, that the frame loop, tasks and preferences are alive.
class Heartbeat final : public bingo::engine::Component {
 protected:
  void start() override { startTask(beat()); }

 private:
  bingo::engine::Task beat() {
    for (;;) {
      co_await bingo::engine::waitSeconds(1.0f);
      const auto& t = world().time();
      std::printf("frame %llu, game time %.2f s, real time %.2f s\n", static_cast<unsigned long long>(t.frameCount()),
                  t.time(), t.realtimeSinceStartup());
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  auto options = bingo::engine::parseCommonOptions(argc, argv);
  if (!options.error.empty()) {
    std::fprintf(stderr, "bingo-client: %s\n", options.error.c_str());
    return 2;
  }
  unsigned long long frames = 180;
  for (std::size_t i = 0; i < options.rest.size(); ++i) {
    const std::string& arg = options.rest[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--frames" && i + 1 < options.rest.size()) {
      char* end = nullptr;
      frames = std::strtoull(options.rest[++i].c_str(), &end, 10);
      if (!end || *end != '\0' || frames == 0) {
        std::fprintf(stderr, "bingo-client: --frames needs a positive whole number\n");
        return 2;
      }
      continue;
    }
    std::fprintf(stderr, "bingo-client: unknown argument '%s' (see --help)\n", arg.c_str());
    return 2;
  }

  auto paths = bingo::engine::AppPaths::resolve(options.home);
  if (!paths.ensure()) return 1;
  bingo::engine::SqlitePreferences prefs(paths.dataDir / "preferences.db");
  int launches = prefs.getInt("app_launch_count", 0) + 1;
  prefs.setInt("app_launch_count", launches);

  std::printf("bingo-client: the round and the screens are not built yet; running the platform core's "
              "frame loop headless.\ndata folder %s, launch %d\n",
              paths.dataDir.c_str(), launches);
  bingo::engine::World world;
  world.createObject("GameMain")->addComponent<Heartbeat>();
  auto ran = bingo::engine::runFrameLoop(world, {frames, {}});
  std::printf("ran %llu frames\n", static_cast<unsigned long long>(ran));
  return 0;
}
