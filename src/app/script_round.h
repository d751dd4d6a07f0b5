#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/screen_round.h"
#include "ui/game_globle_extansion.h"

namespace bingo::app {

// The rounds the scripts start through the global functions, on the round screen: built on the
// first round entry and kept for the next ones. The caller runs its frames.
class ScriptRound final : public ui::GameGlobleExtansion::RoundPort {
 public:
  explicit ScriptRound(ScreenRound::Options options) : options_(std::move(options)) {}

  std::optional<round::BingoGameStatus> Status() override;
  void Pause() override;
  void ResumeGame() override;
  void GameEndNow() override;
  std::string StartGame(std::string_view gameCfg, std::string_view queue, std::string_view chessboard,
                        std::string_view skill, std::string_view memory_skill,
                        std::string_view room_extra_cfg) override;
  std::string StartTutorial(std::string_view gameCfg, std::function<void()> done) override;
  std::string StartTimelinePlayer(std::string_view gameCfg, std::string_view queue, std::string_view chessboard,
                                  std::string_view skill, std::string_view memory_skill,
                                  std::string_view oprations) override;

  // The round screen once a round was started (null before).
  ScreenRound* screen() { return screen_.get(); }
  // Whether a round or the tutorial is on the screen and not yet over.
  bool Showing() const { return screen_ && !screen_->Finished(); }
  void Frame(float realSeconds);

 private:
  ScreenRound& ensureScreen();

  ScreenRound::Options options_;
  std::unique_ptr<ScreenRound> screen_;
  std::function<void()> tutorialDone_;
  bool tutorialReported_ = false;
};

}  // namespace bingo::app
