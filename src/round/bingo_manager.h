#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <filesystem>

#include "round/bingo_action_event_manager.h"
#include "round/bingo_animation_manager.h"

#include "round/bingo_ball_spawner.h"
#include "round/bingo_config_manager.h"
#include "round/bingo_data_manger.h"
#include "round/bingo_grid_manager.h"
#include "round/bingo_round_guides.h"
#include "round/bingo_score_manager.h"
#include "round/bingo_select_skills.h"
#include "round/bingo_skill_manager.h"
#include "round/bingo_timeline_manager.h"
#include "round/bingo_to_lua_game_data.h"
#include "round/bingo_tutorial_manager.h"
#include "round/round_ports.h"
#include "round/round_view.h"

namespace bingo::round {

// What the round reaches outside itself. Everything may be null: a headless round without a
// view, a store or a log skips the work of feeding them.
struct RoundPorts {
  RoundScripts* scripts = nullptr;
  ServerClock* clock = nullptr;
  BingoRoundView* view = nullptr;
  RoundStore* store = nullptr;
  RoundLog* log = nullptr;
  GuideStore* guides = nullptr;  // what the in-round guides remember; null: this process only
  int skillSlots = 2;
  std::string versionCode{};           // without a store: the version code reported with the action log
  std::filesystem::path contentDir{};  // where the local skill table is; empty: not loaded
};

// Runs one bingo round at a time: the state machine, the game clock and the wall-clock limit,
// pause and resume, the four ways a round ends, and the hand-off of the results.
class BingoManager {
 public:
  explicit BingoManager(RoundPorts ports);
  BingoManager(const BingoManager&) = delete;
  BingoManager& operator=(const BingoManager&) = delete;

  // Round entry calls. A round whose inputs cannot run is refused before anything changes.
  RoundSetupResult InitGame(std::string_view gameCfg, std::string_view queue, std::string_view chessboard,
                            std::string_view skill, std::string_view memory_skill,
                            std::string_view room_extra_cfg);
  RoundSetupResult InitGame(RoundInputs inputs);
  RoundSetupResult InitTimelinePlayer(std::string_view gameCfg, std::string_view queue,
                                      std::string_view chessboard, std::string_view skill,
                                      std::string_view memory_skill, std::string_view oprations,
                                      std::string_view room_extra_cfg = {});
  // The tutorial round on the game configuration's skill tables; completed runs once when it is
  // completed or skipped.
  RoundSetupResult InitTutorial(std::string_view gameCfg, std::function<void()> completed);
  void ResumeGame();
  void GameEndNow();
  void OnLostConnection();
  void OnClickPauseBtn();
  void OnClickHowToPlayBtn();
  void OnApplicationPause(bool paused);
  void ConfirmTimesUp();

  // Player input.
  bool TapCell(int cellIndex) { return mgr_grid.OnClickNumberCallBack(cellIndex); }
  void PressBingo();
  bool UseSkillSlot(int slot) { return mgr_skill.OnClickSkill(slot); }
  // A tap on a number button of the memory overlay; false when the overlay does not take it.
  bool TapMemoryNumber(int number);
  void ToggleCalledNumbers() { mgr_ballSpawner.OpenAndClose(); }

  // The per-frame update; unscaled time drives the cosmetic delays only.
  void tick(float dt, float unscaledDt);
  void tick(float dt) { tick(dt, dt); }
  // Up to `frames` ticks of dt, exactly as that many tick calls, stopping after the first frame in
  // which the state changed, a record was logged, the results were handed off, or (while playing)
  // the log frame reached untilFrame. Gives the number of frames run. Headless drivers use it to
  // run the quiet stretches of a round in one call.
  int TickFrames(float dt, int frames, int untilFrame);

  BingoGameStatus MainStatus() const { return main_status; }
  BingoGameStatus LastStatus() const { return last_status; }
  // Sets the state with its transition actions.
  void SetMainStatus(BingoGameStatus status);
  // Sets the state without them (pause buttons, skills, end of the begin countdown).
  void SetStatusDirect(BingoGameStatus status);
  float GameTimer() const { return game_timer; }
  void SetGameTimer(float seconds);
  float StatusTimer() const { return status_timer; }
  long long FinalTimer() const { return final_timer; }
  float DeltaTime() const { return delta_time_; }
  bool CanDoBingo() const;
  bool CanvasActive() const { return canvas_active_; }
  bool ResultsDelivered() const { return results_delivered_; }

  BingoDataManger& GameData() { return mgr_game_data; }
  const BingoDataManger& GameData() const { return mgr_game_data; }
  BingoGridManager& Grid() { return mgr_grid; }
  const BingoGridManager& Grid() const { return mgr_grid; }
  BingoBallSpawner& Spawner() { return mgr_ballSpawner; }
  const BingoBallSpawner& Spawner() const { return mgr_ballSpawner; }
  BingoScoreManager& Score() { return mgr_score; }
  const BingoScoreManager& Score() const { return mgr_score; }
  BingoSkillManager& Skills() { return mgr_skill; }
  const BingoSkillManager& Skills() const { return mgr_skill; }
  BingoActionEventManager& ActionEvents() { return mgr_action_event; }
  BingoTimelineManager& Timeline() { return mgr_timeline; }
  const BingoTimelineManager& Timeline() const { return mgr_timeline; }
  BingoAnimationManager& Animation() { return mgr_animation; }
  BingoTutorialManager& Tutorial() { return mgr_tutorial; }
  SkillGuideUI& SkillGuide() { return ui_skill_guide; }
  LeakGuideUI& LeakGuide() { return leak_skill_guide; }
  const BingoConfigManager& Config() const { return mgr_config; }
  RoundScripts& Scripts() { return *scripts_; }
  RoundLog* Log() const { return ports_.log; }
  BingoRoundView* View() const { return ports_.view; }
  RoundStore* Store() const { return ports_.store; }
  const std::string& VersionCode() const { return ports_.versionCode; }
  CustomSelectUI& CustomSelect() { return ui_custom_select; }
  MemorySelectUI& MemorySelect() { return ui_memory_select; }

  // The result record (cached during play, complete two seconds after the end).
  const BingoToLuaGameData& ResultRecord() const { return tolua_game_data; }
  const std::string& ResultJson() const { return json_tolua_game_data; }
  void ResetResultRecord();
  void CacheToLuaData();
  void CreatToLuaData();
  void OpenLuaUI_Score();

  // Called by the parts.
  void OnScoreChanged(bool added);
  void OnScoreFactorChanged();
  void PlaySound(std::string_view name) {
    if (ports_.view) ports_.view->PlaySound(name);
  }
  void SpeedChangeUI();
  void NormalChangeUI();
  void ShowCustomSelect();
  void OpenMemorySelect(const std::vector<int>& numbers, int count);
  void OpenMemoryPanel();
  void CloseMemorySelect();
  void ShowMemorySelect();
  void SetActiveGameCanvas(bool show);

 private:
  void StartGame();
  void StartTimelinePlayer();
  void InitGameParts(bool recordTimeline);
  void InitTutorialParts();
  // What every set-up shares: the clocks stopped, the labels (the score itself for an empty
  // scoreLabel), the overlays and guides in their start look.
  void resetClocksAndScreen(std::string_view clockLabel, std::string_view scoreLabel, bool offerHowToPlay);
  void PlayBeginAnim();
  void FinishBeginTimer();
  void OpenTimesupUI();
  void RefreshScore();
  void RefreshGameTimer() {
    if (ports_.view) showGameTimer();
  }
  void showGameTimer();
  // One frame; inlined into tick and into TickFrames' loop, which the verifier runs a few
  // thousand times a round.
  [[gnu::always_inline]] inline void frame(float dt, float unscaledDt);
  [[gnu::always_inline]] inline void updatePlaying();
  // The rare paths of a frame, kept out of the per-frame code.
  [[gnu::noinline]] void tickView(float dt, float unscaledDt);
  [[gnu::noinline]] void tickOtherStates();
  [[gnu::noinline]] void endByTimeOver();
  [[gnu::noinline]] void lastSecondsTick();
  void updateEnd();
  // Runs up to frames frames of headless play in which no ball is due, no lasting effect ends and
  // the clock stays above the last ten seconds; stops after the one that reaches untilFrame
  // (reached set). Gives the frames run.
  int quietFrames(float dt, int frames, int untilFrame, bool& reached);
  // The same, on local copies of the clocks, when the ages are the shared table of dt.
  int quietFramesInBulk(float dt, int frames, float until, bool& reached);
  long long serverTime() const;
  bool running() const;

  RoundPorts ports_;
  NoRoundScripts no_scripts_;
  RoundScripts* scripts_;
  BingoGameStatus main_status = BingoGameStatus::End;
  BingoGameStatus last_status = BingoGameStatus::End;
  float status_timer = 0.0f;
  float game_timer = 0.0f;
  long long final_timer = 0;
  float delta_time_ = 0.0f;
  float begin_sound_timer_ = -1.0f;
  int begin_sounds_left_ = 0;
  bool canvas_active_ = false;
  bool results_delivered_ = false;

  BingoActionEventManager mgr_action_event;
  BingoDataManger mgr_game_data;
  BingoGridManager mgr_grid;
  BingoBallSpawner mgr_ballSpawner;
  BingoScoreManager mgr_score;
  BingoSkillManager mgr_skill;
  BingoTimelineManager mgr_timeline;
  BingoAnimationManager mgr_animation;
  BingoTutorialManager mgr_tutorial{*this};
  MemoryGuideStore guide_memory_;
  LeakGuideUI leak_skill_guide{*this, ports_.guides ? *ports_.guides : guide_memory_};
  SkillGuideUI ui_skill_guide{*this, ports_.guides ? *ports_.guides : guide_memory_, leak_skill_guide};
  BingoConfigManager mgr_config;
  CustomSelectUI ui_custom_select;
  MemorySelectUI ui_memory_select;
  BingoToLuaGameData tolua_game_data;
  std::string json_tolua_game_data;
};

inline float BingoBallSpawner::frameTime() const {
  return manager_.DeltaTime();
}
inline bool BingoBallSpawner::hasView() const {
  return manager_.View() != nullptr;
}

}  // namespace bingo::round
