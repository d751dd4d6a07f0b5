#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bingo::app {

// "--window" and "--screenshot FILE.png": the desktop front end. The window shows a screen
// description (default: the lobby showcase) and runs the client's frame loop until it is
// closed; a screenshot draws the screen offscreen, with no display, after a number of frames.
bool IsDesktopRequest(const std::vector<std::string>& args);
int RunDesktop(const std::optional<std::string>& home, const std::vector<std::string>& args,
               const std::filesystem::path& contentDir);

}  // namespace bingo::app
