#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen_description.h"
#include "engine/ui/text.h"
#include "round/bingo_manager.h"
#include "round/round_view.h"
#include "ui/bingo_anim_manager.h"
#include "ui/bingo_ball_strip.h"
#include "ui/bingo_res_manager.h"

namespace bingo::ui {

// The round screen: builds "screens/bingo_round.screen.json" and shows on it what the round
// engine reports, and turns the player's taps into the engine's input calls. Buttons lock for a
// moment after a tap so that a double tap is one action: 0.5 s per cell, 1 s for the bingo button,
// 0.5 s for a memory number.
class BingoRoundScreen final : public round::BingoRoundView {
 public:
  static constexpr const char* kDescription = "screens/bingo_round.screen.json";
  static constexpr float kCellLock = 0.5f;
  static constexpr float kBingoLock = 1.0f;
  static constexpr float kMemoryLock = 0.5f;
  // The level marks a slot has; a higher level shows them all.
  static constexpr int kLevelMarks = 3;
  // Language text ids of the guides: the skill's name and description (+ its type) and the
  // missed-number guide's text, which counts down its seconds.
  static constexpr const char* kSkillNameId = "key_skill_name_";
  static constexpr const char* kSkillDescriptionId = "key_skill_";
  static constexpr const char* kCalledNumberGuideId = "key_guide_called_number";

  // Null with the reason when the description cannot be loaded.
  static std::unique_ptr<BingoRoundScreen> Create(engine::World& world, engine::ui::ScreenLibrary& library,
                                                  engine::SceneObject* parent, std::string& error);
  ~BingoRoundScreen() override;

  // Wires the screen's buttons to the round. Call before the round starts.
  // nowMillis: the clock the floating score texts are summed by (steady time when empty).
  void Attach(round::BingoManager& round, std::function<long long()> nowMillis = {});
  // Real frame time: button locks, the begin countdown, the director's timed looks.
  void Update(float dt);

  engine::SceneObject& root() { return *root_; }
  BingoAnimManager& director() { return *director_; }
  BingoBallStrip& ballStrip() { return *ball_strip_; }
  engine::SceneObject* find(std::string_view path) const { return root_->find(path); }
  std::string textAt(std::string_view path) const;
  bool activeAt(std::string_view path) const;
  // Where a cell is on the window, in screen pixels.
  engine::ui::Vec2 cellScreenPosition(int cell) const;
  int vibrations() const { return vibrations_; }
  const std::string& lastSound() const { return last_sound_; }

  // The end of the round: the result's breakdown and the verifier's verdict.
  void ShowResult(const round::BingoToLuaGameData& result, std::string_view verdict);
  // The game server's clock in whole seconds, for the time left that the pause panel shows while
  // it is open (the round's wall-clock limit minus now).
  void SetServerClock(std::function<long long()> serverSeconds) {
    server_seconds_ = std::move(serverSeconds);
  }
  // The round's two panels, as its scripts open them: the pause panel and the in-round how-to-play
  // panel, each with the time left before the round's wall-clock limit.
  void OpenPausePanel(int secondsLeft);
  void OpenHowToPlay(int secondsLeft);
  // The back key (Escape on the desktop): in play it pauses; with the pause panel open it is the
  // panel's own back, which resumes the round.
  void OnBack();
  // What the score panel's Continue button does after hiding the panel.
  void OnContinue(std::function<void()> next) { on_continue_ = std::move(next); }

  // BingoRoundView
  void ShowRoundScreen(bool shown) override;
  void ShowBeginPanel(bool shown) override;
  void ShowGameTimer(std::string_view text) override;
  void ShowScore(int total) override;
  void ShowScoreFactor(bool shown) override;
  void ShowHowToPlayButton(bool shown) override;
  void ApplyRoundLook(bool speed) override;
  void OpenTimesUpDialog(std::string_view titleKey, std::string_view descriptionKey) override;
  void PlaySound(std::string_view name) override { last_sound_ = std::string(name); }
  // One short vibration through the device's vibration interface.
  void Vibrate() override;
  void ShowCell(int index, int number, round::BingoNumberStatus status) override;
  void PlayCellPenalty(int index) override;
  void PlayCellHit(int index, std::string_view clip) override;
  void PulseCell(int index) override;
  void ShowCurrentBall(int number) override;
  void ShowBallCountdown(float fill) override;
  void AddCacheBall(int number) override;
  void ResetBalls() override;
  void ShowCalledNumbers(bool open, const std::array<bool, round::BingoConst::MaxNumber>& called) override;
  void ShowSkillSlot(int slot, const round::SkillSlotLook& look) override;
  void ShowCustomSelect(bool open, int selected, int max, float fill, int seconds) override;
  void ShowMemorySelect(int state, const std::vector<int>& offered, const std::vector<int>& picked,
                        int toPick, float fill, int seconds) override;
  void PlayCue(std::string_view cue, float value) override;
  void ShowTutorialPanel(bool shown) override;
  void ShowTutorialStep(int step, bool shown) override;
  void ShowScoreLabel(std::string_view text) override;
  void ShowSkillGuide(bool open, int type, int level, float factor, int seconds) override;
  void ShowLeakGuide(bool open, int cell, int seconds) override;

 private:
  struct Lock {
    engine::ui::Button* button = nullptr;
    float left = 0.0f;
  };
  BingoRoundScreen(engine::SceneObject* root, const engine::ui::SpriteStore& sprites);
  void setText(std::string_view path, std::string_view text);
  void setActive(std::string_view path, bool active);
  void lock(Lock& l, float seconds);
  void showBall(engine::SceneObject* ball, int number);
  void onPause();
  void closePause();
  void showTimeLeft(std::string_view label, long long secondsLeft);
  void showPauseTimeLeft();

  engine::SceneObject* root_;
  BingoResManager res_;
  std::unique_ptr<BingoBallItem> current_ball_;
  std::unique_ptr<BingoBallStrip> ball_strip_;
  round::BingoManager* round_ = nullptr;
  std::unique_ptr<BingoAnimManager> director_;
  std::array<Lock, 25> cell_locks_{};
  std::array<int, 25> cell_numbers_{};
  std::array<Lock, 6> memory_locks_{};
  std::array<int, 6> memory_numbers_{};
  Lock bingo_lock_;
  std::array<float, 25> flash_left_{};
  int vibrations_ = 0;
  std::string last_sound_;
  std::function<void()> on_continue_;
  std::function<long long()> server_seconds_;
};

}  // namespace bingo::ui
