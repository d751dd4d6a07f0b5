/*
 * Starts, pauses and ends rounds for the scripts on a ScreenRound owned here. A start is refused
 * while a round is showing; otherwise the old screen is dropped and a new one built. The start
 * functions give an empty text on success and the reason on failure, and Frame drives the screen
 * and passes on the tutorial's completion.
 */
#include "app/script_round.h"

#include "foundation/qv_debug.h"

namespace bingo::app {

ScreenRound& ScriptRound::ensureScreen() {
  if (!screen_) screen_ = std::make_unique<ScreenRound>(options_);
  return *screen_;
}

std::optional<round::BingoGameStatus> ScriptRound::Status() {
  if (!screen_ || !screen_->Started()) return std::nullopt;
  return screen_->round().MainStatus();
}

void ScriptRound::Pause() {
  // An empty Status() covers a missing screen, so the call then does nothing instead of using a
  // null pointer.
  if (Status()) screen_->round().OnLostConnection();
}

void ScriptRound::ResumeGame() {
  if (Status()) screen_->round().ResumeGame();
}

void ScriptRound::GameEndNow() {
  if (Status()) screen_->round().GameEndNow();
}

std::string ScriptRound::StartGame(std::string_view gameCfg, std::string_view queue, std::string_view chessboard,
                                   std::string_view skill, std::string_view memory_skill,
                                   std::string_view room_extra_cfg) {
  if (Showing()) return "a round is on the screen already";
  // A round left before its end gives way to the new one.
  screen_.reset();
  std::string error;
  round::RoundEntry entry{std::string(gameCfg),     std::string(queue),        std::string(chessboard),
                          std::string(skill),       std::string(memory_skill), std::string(room_extra_cfg)};
  if (!ensureScreen().Start(entry, error)) {
    // Dropping the failed screen makes Showing() false again, so the next start is not refused.
    screen_.reset();
    return error;
  }
  foundation::QVDebug::LogAlwaysConcat(">>>>>【Game】the round starts");
  return {};
}

std::string ScriptRound::StartTutorial(std::string_view gameCfg, std::function<void()> done) {
  if (Showing()) return "a round is on the screen already";
  screen_.reset();
  std::string error;
  round::RoundEntry entry;
  entry.gameCfg = std::string(gameCfg);
  if (!ensureScreen().StartTutorial(entry, error)) {
    screen_.reset();
    return error;
  }
  // Stored only after a successful start, so the callback of a failed one is not kept.
  tutorialDone_ = std::move(done);
  tutorialReported_ = false;
  return {};
}

std::string ScriptRound::StartTimelinePlayer(std::string_view, std::string_view, std::string_view, std::string_view,
                                             std::string_view, std::string_view) {
  return "this client does not play recorded rounds back on the screen";
}

void ScriptRound::Frame(float realSeconds) {
  if (!screen_) return;
  screen_->Frame(realSeconds);
  if (screen_->TutorialCompleted() && !tutorialReported_) {
    tutorialReported_ = true;
    // The callback runs from a copy with the flag already set, so it may replace tutorialDone_
    // while running and is not called again on the next frame.
    if (auto done = tutorialDone_) done();
  }
}

}  // namespace bingo::app
