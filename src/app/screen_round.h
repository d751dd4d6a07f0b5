#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game_data_round_store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/screen_description.h"
#include "engine/ui/sprite_store.h"
#include "engine/world.h"
#include "round/bingo_manager.h"
#include "round/round_step_clock.h"
#include "replay/round_replayer.h"
#include "replay/sample_player.h"
#include "ui/bingo_round_screen.h"

namespace bingo::app {

// One round on the round screen. Frames come at the display's rate with their real times; the
// round engine advances in whole steps of 1/30 s from them, so the round replays exactly. At the
// end the round is written under the data folder's "rounds/", verified, and the score panel shows
// the breakdown and the verdict. The result cache is kept in the player data during play, so
// that a round cut short by a crash or a kill is not lost.
class ScreenRound {
 public:
  struct Options {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    bool autoplay = false;  // the sample player plays
  };

  static constexpr float kTutorialEndDelay = 1.0f;

  explicit ScreenRound(Options options);

  // Builds the screen and starts the round; false with the reason when either cannot be done.
  bool Start(const round::RoundEntry& entry, std::string& error);
  // The tutorial first, on the round's game configuration; the round follows when it is
  // completed or skipped.
  bool StartTutorial(const round::RoundEntry& entry, std::string& error);
  bool TutorialCompleted() const { return tutorial_completed_; }
  // One drawn frame of realSeconds.
  void Frame(float realSeconds);

  bool Finished() const { return finished_; }
  // After the end: the file written (empty when writing failed) and the verdict.
  const std::filesystem::path& RecordFile() const { return record_file_; }
  const std::optional<replay::ReplayVerdict>& Verdict() const { return verdict_; }
  const std::string& Error() const { return error_; }

  engine::World& world() { return world_; }
  engine::ui::PointerInput& input() { return input_; }
  engine::ui::Canvas& canvas() { return *canvas_; }
  engine::ui::SpriteStore& sprites() { return sprites_; }
  const round::BingoToLuaGameData& Result() const { return round_->ResultRecord(); }
  ui::BingoRoundScreen& screen() { return *screen_; }
  round::BingoManager& round() { return *round_; }
  long long StepsRun() const { return steps_; }

 private:
  void finish();
  bool build(std::string& error);
  bool startRound(std::string& error);

  Options options_;
  engine::World world_;
  engine::ui::PointerInput input_;
  engine::ui::SpriteStore sprites_;
  engine::ui::ContentReader read_;
  engine::ui::ScreenLibrary library_;
  engine::ui::Canvas* canvas_ = nullptr;
  std::unique_ptr<ui::BingoRoundScreen> screen_;
  GameDataRoundStore store_;
  std::unique_ptr<round::BingoManager> round_;
  round::RoundStepClock clock_;
  round::RoundEntry entry_;
  replay::SamplePlayer::Options player_;
  int play_frames_ = 0;
  long long steps_ = 0;
  double elapsed_ = 0.0;
  bool finished_ = false;
  bool in_tutorial_ = false;
  bool next_round_ = false;
  bool tutorial_completed_ = false;
  float tutorial_end_delay_ = 0.0f;
  std::filesystem::path record_file_;
  std::optional<replay::ReplayVerdict> verdict_;
  std::string error_;
};

}  // namespace bingo::app
