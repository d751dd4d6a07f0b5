/*
 * Plays rounds from display frames. Start or StartTutorial builds the screen and the round manager
 * once, Frame turns real time into fixed engine steps, and finish() records, verifies and shows
 * the result. Callbacks from the tutorial and the score panel only set flags; a later Frame acts
 * on them, starting the round from the stored entry.
 */
#include "app/screen_round.h"

#include "app/round_record_file.h"

#include <cmath>
#include "engine/log.h"
#include "engine/ui/rect_transform.h"

namespace bingo::app {

// Members are initialised in the order of their declaration: read_ needs options_, and library_
// needs sprites_ and read_, so these must stay declared in that order.
ScreenRound::ScreenRound(Options options)
    : options_(std::move(options)),
      input_(world_),
      read_(engine::ui::folderReader(options_.contentDir)),
      library_(sprites_, read_) {
  engine::SceneObject* canvasObject = world_.createObject("RoundCanvas");
  canvasObject->addComponent<engine::ui::RectTransform>();
  canvas_ = canvasObject->addComponent<engine::ui::Canvas>();
  input_.attach();
}

bool ScreenRound::build(std::string& error) {
  // A screen already built is used again for later rounds. A failed Create leaves screen_ null, so
  // another call tries again.
  if (screen_) return true;
  screen_ = ui::BingoRoundScreen::Create(world_, library_, &canvas_->object(), error);
  if (!screen_) return false;
  round::RoundPorts ports;
  // The ports hold plain pointers to members. Both screen_ and store_ are declared before round_,
  // so they are destroyed after it.
  ports.view = screen_.get();
  ports.store = &store_;
  round_ = std::make_unique<round::BingoManager>(ports);
  // Frame time summed, so that pictures of a round played offscreen come out the same each time.
  screen_->Attach(*round_, [this] { return static_cast<long long>(elapsed_ * 1000.0); });
  // After the score panel, the next round.
  screen_->OnContinue([this] { next_round_ = finished_; });
  return true;
}

bool ScreenRound::Start(const round::RoundEntry& entry, std::string& error) {
  // Copied because later rounds and the replay record in finish() read it long after this call.
  entry_ = entry;
  return build(error) && startRound(error);
}

bool ScreenRound::StartTutorial(const round::RoundEntry& entry, std::string& error) {
  entry_ = entry;
  if (!build(error)) return false;
  round::RoundSetupResult setup = round_->InitTutorial(entry.gameCfg, [this] {
    tutorial_completed_ = true;
    tutorial_end_delay_ = kTutorialEndDelay;
  });
  if (!setup.ok()) {
    error = "the tutorial cannot run: " + setup.error;
    return false;
  }
  in_tutorial_ = true;
  return true;
}

bool ScreenRound::startRound(std::string& error) {
  const round::RoundEntry& entry = entry_;
  round::RoundSetupResult setup = round_->InitGame(entry.gameCfg, entry.queue, entry.chessboard, entry.skill,
                                                   entry.memory_skill, entry.room_extra_cfg);
  if (!setup.ok()) {
    error = "the round cannot run: " + setup.error;
    return false;
  }
  // The sample player acts once per engine step, so its frame time must equal that step and not
  // the display's.
  player_.frameTime = round::RoundStepClock::kStep;
  clock_.Reset();
  return true;
}

void ScreenRound::Frame(float realSeconds) {
  if (std::isfinite(realSeconds) && realSeconds > 0.0f) elapsed_ += realSeconds;
  if (in_tutorial_ && tutorial_completed_) {
    // The card's farewell, then the round.
    tutorial_end_delay_ -= realSeconds;
    // With the delay of 1.0 and frames of 0.25 s, the fourth Frame after completion starts the
    // round, which may already run steps in that same call.
    if (tutorial_end_delay_ <= 0.0f) {
      in_tutorial_ = false;
      if (!startRound(error_)) {
        engine::logLine(engine::LogLevel::Error, error_);
        finished_ = true;
      }
    }
  }
  if (next_round_) {
    next_round_ = false;
    finished_ = false;
    verdict_.reset();
    record_file_.clear();
    // finish() takes an empty error_ as the sign that recording worked, so a text left from the
    // last round would stop the next one from being verified.
    error_.clear();
    play_frames_ = 0;
    if (!startRound(error_)) {
      engine::logLine(engine::LogLevel::Error, error_);
      finished_ = true;
    }
  }
  if (round_ && !finished_) {
    const int steps = clock_.Advance(realSeconds);
    // The results are checked again before each step, so steps still due after the round has ended
    // are dropped. Within a step the sample player acts first and the tick then sees its action.
    for (int i = 0; i < steps && !round_->ResultsDelivered(); ++i) {
      if (options_.autoplay && !in_tutorial_) replay::SamplePlayer::Act(*round_, player_, play_frames_);
      round_->tick(round::RoundStepClock::kStep);
      ++steps_;
    }
    if (round_->ResultsDelivered()) finish();
  }
  if (screen_) screen_->Update(realSeconds);
  world_.tick(realSeconds);
}

// Saving and verifying are independent: a record that cannot be written is still verified, and the
// panel's text then carries the reason. When no record can be made, there is neither file nor
// verdict, yet the result is still shown.
void ScreenRound::finish() {
  finished_ = true;
  replay::ReplayCase recorded = replay::SamplePlayer::RecordOf(entry_, *round_, error_);
  std::string verdictText;
  if (error_.empty()) {
    record_file_ = WriteRoundRecord(options_.dataDir, recorded, error_);
    replay::RoundReplayer replayer;
    verdict_ = replayer.Verify(recorded);
    static constexpr const char* kVerdicts[] = {"match", "mismatch", "invalid"};
    verdictText = std::string("Replay check: ") + kVerdicts[static_cast<int>(verdict_->kind)];
    if (!error_.empty()) verdictText += " (not saved: " + error_ + ")";
  } else {
    verdictText = "Replay check: not run (" + error_ + ")";
  }
  if (!error_.empty()) engine::logLine(engine::LogLevel::Error, "round record: " + error_);
  screen_->ShowResult(round_->ResultRecord(), verdictText);
}

}  // namespace bingo::app
