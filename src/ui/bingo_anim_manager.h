#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/float_text_effect.h"

namespace bingo::ui {

enum class BingoAnimStatus { common = 0, skill_AddScoreFactor = 1, skill_AddSpawnFactor = 2 };
enum class BingoBtnStatus { BingoBtn_off = 0, BingoBtn_on = 1, BingoBtn_last = 2 };

// What the director asks of the round without deciding anything in it.
struct BingoAnimFacts {
  std::function<bool()> hasBingo;  // a completed line waits to be claimed
  bool bingoButtonGroup = false;   // the A/B group whose button lights at once
  bool speedRound = false;
  std::function<void()> vibrate;          // one short vibration
  std::function<long long()> nowMillis;   // the millisecond clock; steady time when empty
  std::function<void(float)> musicPitch;  // may be empty
};

// Plays the round screen's animations from the round's cues: buff looks with their timer bar,
// the bingo button's states, letter-column lights, timing evaluations, bingo counts, added time,
// start, full house and times up, the card's clips, floating score texts from a pool, the music
// pitch during buffs and three vibrations as time runs out. It decides no result.
class BingoAnimManager {
 public:
  static constexpr float fBingoTime = 10.0f;
  static constexpr float kBuffPitch = 1.5f;
  static constexpr float kSingleShowSeconds = 1.2f;
  static constexpr int kScoreMergeMillis = 100;
  static constexpr std::array<const char*, 3> bg_anim_names{"1common", "2skill", "3skill"};
  static constexpr std::array<const char*, 5> anim_name_number_line{"note2", "note1", "note1", "note1",
                                                                    "note2"};

  // screen: the round screen's root (children at the paths the round screen describes).
  BingoAnimManager(engine::SceneObject& screen, BingoAnimFacts facts);

  // One cue of the round (see BingoAnimationManager), by name with its value.
  void OnCue(std::string_view cue, float value);
  // Real time passing: single animations time out.
  void Update(float dt);
  void SetSpeedRound(bool speed) { facts_.speedRound = speed; }
  void SetBingoButtonGroup(bool group) { facts_.bingoButtonGroup = group; }

  void InitGame();
  void PlayAnimation(BingoAnimStatus status, int level, bool checkStatus);
  void StopAnimation(BingoAnimStatus status);
  bool CheckStatus(BingoAnimStatus status, int level);
  void RefreshTimerBar(BingoAnimStatus status, float fill);
  void UpdataAnimation(float gameTimer);
  void UpdateAnim_BingoBtn(float gameTimer);
  void PlayAnim_BingoBtnClick(bool success);
  void PlayAnim_NumberLine(int column);
  void PlayAnim_BingoTips(int count);
  void PlayAnim_SkillAddTime(int seconds);
  void PlayAnim_SelectEvaluation(float age);
  void PlayAnim_FullHouse() { playSingle(anim_full_house_, "animation", "FULL HOUSE!"); }
  void PlayAnim_TimesUp() { playSingle(anim_times_up_, "animation", "TIME'S UP!"); }
  void PlayAnimaScoreChange(int offset);
  void PlayAnimationClip(std::string_view clip) { card_clip_ = std::string(clip); }

  // What is on screen, for the presenter's tables.
  BingoAnimStatus currentStatus() const { return currentStatus_; }
  BingoAnimStatus waitingStatus() const { return waitingStatus_; }
  int currentLevel() const { return currentLevel_; }
  int waitingLevel() const { return waitingLevel_; }
  BingoBtnStatus bingoButtonStatus() const { return bingo_btn_status_; }
  // The bingo button's animation: the clip playing now and the looping one after it.
  const std::string& bingoButtonClip() const { return bingo_btn_clip_; }
  const std::string& bingoButtonLoop() const { return bingo_btn_loop_; }
  const std::string& backgroundClip() const { return bg_clip_; }
  const std::string& cardClip() const { return card_clip_; }
  const std::string& numberLineClip(int column) const {
    return number_line_clips_[static_cast<std::size_t>(column)];
  }
  float pitch() const { return pitch_; }
  int vibrationStep() const { return vibration_step_; }
  int floatingTextsShown() const;

  // The evaluation clip for a daub of this age.
  static const char* EvaluationName(float age, bool speedRound);

 private:
  struct Single {
    engine::SceneObject* object = nullptr;
    engine::ui::Text* text = nullptr;
    std::string clip;
    float left = 0.0f;
  };
  Single single(std::string_view path);
  void playSingle(Single& s, std::string clip, std::string shown);
  void setBingoButton(BingoBtnStatus status, std::string clip, std::string loop);
  void tryVibration(float gameTimer);
  long long nowMillis() const;
  engine::SceneObject* find(std::string_view path) const;

  engine::SceneObject& screen_;
  BingoAnimFacts facts_;
  BingoAnimStatus currentStatus_ = BingoAnimStatus::common;
  BingoAnimStatus waitingStatus_ = BingoAnimStatus::common;
  int currentLevel_ = 1;
  int waitingLevel_ = 1;
  BingoBtnStatus bingo_btn_status_ = BingoBtnStatus::BingoBtn_off;
  std::string bingo_btn_clip_, bingo_btn_loop_, bg_clip_, card_clip_;
  std::array<std::string, 5> number_line_clips_;
  float pitch_ = 1.0f;
  int vibration_step_ = 0;
  Single anim_select_evaluation_, anim_bingo_tips_, anim_skill_add_time_, anim_full_house_, anim_times_up_;
  std::vector<FloatTextEffect*> arr_eff_reduce_score_;
  long long last_timestamp_ = 0;
  FloatTextEffect* last_effect_ = nullptr;
  int current_offset_ = 0;
};

}  // namespace bingo::ui
