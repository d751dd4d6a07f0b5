#pragma once

#include <filesystem>
#include <string>

#include "engine/paths.h"

namespace bingo::app {

struct OnlineWindowOptions {
  std::string serverUrl;  // the game server's API base, ending in "/"
  std::string caFile;
  std::filesystem::path contentDir;
  bool autoplay = false;  // the sample player plays the rounds the scripts start
};

// The client in the window, online: the loading bar through the start-up chain against the
// game server (upgrade check, account check, hot update, the scripts), the dialogs and the
// lost-connection dialog with Reconnect, and the rounds the scripts start on the round screen
// under the overlays. Gives the process's exit code.
int RunOnlineWindow(const engine::AppPaths& paths, const OnlineWindowOptions& options);

}  // namespace bingo::app
