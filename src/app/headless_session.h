#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bingo::app {

// "--headless": runs the client's start-up chain without a window against a game server and
// stops at the named stage. Gives the process's exit code.
bool IsHeadlessRequest(const std::vector<std::string>& args);
int RunHeadlessSession(const std::optional<std::string>& home, const std::vector<std::string>& args);

}  // namespace bingo::app
