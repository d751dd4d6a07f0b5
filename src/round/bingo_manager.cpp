/*
 * Drives a bingo round as a state machine held in main_status. The Init calls load the round data
 * and, on success, enter an init status whose entry action in SetMainStatus resets the
 * sub-managers and moves straight on to the begin or tutorial status. After that frame() advances
 * whichever status is current, and the click and confirm methods switch it from outside.
 * status_timer is shared: countdown in Begin, tick spacing in the last seconds of play, results
 * delay in End. Finally the result JSON is handed to scripts_ and the canvas is hidden, which
 * stops frame().
 */
#include "round/bingo_manager.h"

#include <algorithm>

#include "foundation/sound_res_name.h"

namespace bingo::round {

using foundation::SoundResName;

namespace {
constexpr float kBeginCountdown = 4.0f;
// Seconds between entering End and handing over the results; updateEnd compares status_timer with
// it.
constexpr float kEndDelay = 2.0f;
constexpr float kResultsAtOnce = 10.0f;  // an end timer past the delay: results on the next frame
}  // namespace

// scripts_ falls back to the built-in no_scripts_ object, so calls through it need no null check.
// The view, store, log and clock ports may be null and are tested before use.
BingoManager::BingoManager(RoundPorts ports)
    : ports_(ports),
      scripts_(ports.scripts ? ports.scripts : &no_scripts_),
      mgr_game_data(*this),
      mgr_grid(*this),
      mgr_ballSpawner(*this),
      mgr_score(*this),
      mgr_skill(*this, ports.skillSlots),
      mgr_timeline(*this) {
  mgr_animation.SetView(ports.view);
  if (ports_.view) ports_.view->ShowBeginPanel(false);
  if (!ports_.contentDir.empty()) mgr_config.LoadData(ports_.contentDir, ports_.log);
}

// When loading fails, the status and the canvas stay as they were and the caller gets the reason
// in the result.
RoundSetupResult BingoManager::InitGame(std::string_view gameCfg, std::string_view queue,
                                        std::string_view chessboard, std::string_view skill,
                                        std::string_view memory_skill, std::string_view room_extra_cfg) {
  RoundSetupResult r =
      mgr_game_data.InitGameData(gameCfg, queue, chessboard, skill, memory_skill, room_extra_cfg);
  if (r.ok()) StartGame();
  return r;
}

RoundSetupResult BingoManager::InitGame(RoundInputs inputs) {
  RoundSetupResult r = mgr_game_data.InitGameData(std::move(inputs));
  if (r.ok()) StartGame();
  return r;
}

// The frame loop has no case for the Timeline_ statuses, so frame() moves neither the countdown
// nor the game clock of such a round.
RoundSetupResult BingoManager::InitTimelinePlayer(std::string_view gameCfg, std::string_view queue,
                                                  std::string_view chessboard, std::string_view skill,
                                                  std::string_view memory_skill, std::string_view oprations,
                                                  std::string_view room_extra_cfg) {
  RoundSetupResult r = mgr_game_data.InitTimelineGameData(gameCfg, queue, chessboard, skill, memory_skill,
                                                          oprations, room_extra_cfg);
  if (r.ok()) StartTimelinePlayer();
  return r;
}

// SetMainStatus(Init) runs the whole set-up and returns with the round already in Begin, so the
// cache saved afterwards describes the new round and not the previous one.
void BingoManager::StartGame() {
  SetActiveGameCanvas(true);
  SetMainStatus(BingoGameStatus::Init);
  CacheToLuaData();
}

void BingoManager::StartTimelinePlayer() {
  SetActiveGameCanvas(true);
  SetMainStatus(BingoGameStatus::Timeline_Init);
}

void BingoManager::SetActiveGameCanvas(bool show) {
  canvas_active_ = show;
  if (ports_.view) ports_.view->ShowRoundScreen(show);
}

// Changes the status without its entry action. last_status is one step deep, so a pause must not
// be entered from a pause: ResumeGame would then return to Pause.
void BingoManager::SetStatusDirect(BingoGameStatus status) {
  last_status = main_status;
  main_status = status;
}

// The status is stored before its entry action runs, because an action may itself switch further:
// Init ends up in Begin before this call returns. Playing, Pause and SkillPause have no entry
// action, so entering them resets nothing.
void BingoManager::SetMainStatus(BingoGameStatus status) {
  SetStatusDirect(status);
  switch (status) {
    case BingoGameStatus::Init:
      InitGameParts(true);
      break;
    case BingoGameStatus::Begin:
    case BingoGameStatus::Timeline_Begin:
      PlayBeginAnim();
      status_timer = kBeginCountdown;
      break;
    case BingoGameStatus::TimesUp:
      OpenTimesupUI();
      break;
    case BingoGameStatus::End:
      mgr_animation.ReturnToCommonLook();
      // Starts the results delay. A caller that wants the results at once has to overwrite
      // status_timer after SetMainStatus returns, or this line would undo it.
      status_timer = 0.0f;
      // A skill still in its step ends with the round: none of it may reach the next round.
      mgr_skill.AbortUsingSkill();
      mgr_action_event.ActiveEvent(BingoActionEvent::GameAction_GameEnd);
      if (ports_.view) ports_.view->SetMultiTouch(true);
      break;
    case BingoGameStatus::Timeline_Init:
      InitGameParts(false);
      break;
    case BingoGameStatus::Tutorial_Init:
      InitTutorialParts();
      break;
    case BingoGameStatus::Tutorial_Play:
      mgr_tutorial.ReadyToPlay();
      break;
    default:
      break;
  }
}

// Shared set-up of normal and timeline rounds. With recordTimeline false, mgr_timeline is not
// reset and the rules button is not offered.
void BingoManager::InitGameParts(bool recordTimeline) {
  results_delivered_ = false;
  mgr_grid.InitGame();
  mgr_ballSpawner.InitGame();
  mgr_score.InitGame();
  mgr_skill.InitGame();
  mgr_tutorial.InitGame();
  if (recordTimeline) mgr_timeline.InitGame();
  mgr_animation.InitGame();
  resetClocksAndScreen("", "", recordTimeline);
  // Must come after resetClocksAndScreen, which hides the begin panel and zeroes
  // begin_sounds_left_; in the other order the begin animation just started would lose its panel
  // and its sounds.
  SetMainStatus(recordTimeline ? BingoGameStatus::Begin : BingoGameStatus::Timeline_Begin);
  if (ports_.view) ports_.view->SetMultiTouch(false);
}

// On failure the callback is dropped without being called. On success it is registered after the
// tutorial set-up has run, since SetMainStatus does that work before returning.
RoundSetupResult BingoManager::InitTutorial(std::string_view gameCfg, std::function<void()> completed) {
  RoundSetupResult setup = mgr_game_data.InitGameCfg(gameCfg);
  if (!setup.ok()) return setup;
  SetActiveGameCanvas(true);
  SetMainStatus(BingoGameStatus::Tutorial_Init);
  mgr_tutorial.OnCompleted(std::move(completed));
  return setup;
}

void BingoManager::InitTutorialParts() {
  results_delivered_ = false;
  // Goes first because spawner_number and arr_init_skill_type, read from mgr_tutorial below,
  // belong to the tutorial being set up.
  mgr_tutorial.InitTutorial();
  mgr_game_data.SetTutorialRound(BingoTutorialManager::kGridNumbers, mgr_tutorial.spawner_number);
  mgr_grid.InitGame();
  // Has to follow mgr_grid.InitGame, as the daubed start cells are laid over a freshly set-up
  // card.
  mgr_grid.SetTutorialStatus(BingoTutorialManager::kGridStatus);
  mgr_ballSpawner.InitGame();
  mgr_skill.InitTutorial(mgr_tutorial.arr_init_skill_type);
  mgr_score.InitGame();
  mgr_animation.InitGame();
  resetClocksAndScreen("02:00", "Tutorial", false);
  SetMainStatus(BingoGameStatus::Tutorial_Play);
}

// An empty scoreLabel means that the real score is shown; the tutorial passes a fixed text
// instead. The overlays and guides below the view block are reset even without a screen, since
// they hold state of their own.
void BingoManager::resetClocksAndScreen(std::string_view clockLabel, std::string_view scoreLabel,
                                        bool offerHowToPlay) {
  game_timer = 0.0f;
  // 0 means that no pause limit is set. Pausing in this condition would count as expired, which is
  // why the pause paths call FinishBeginTimer first when the round is still in Begin.
  final_timer = 0;
  begin_sounds_left_ = 0;
  if (BingoRoundView* view = ports_.view) {
    view->ShowBeginPanel(false);
    view->ShowGameTimer(clockLabel);
    if (scoreLabel.empty()) {
      RefreshScore();
    } else {
      view->ShowScoreLabel(scoreLabel);
    }
    view->ShowScoreFactor(false);
    // Only players new to the game are offered the rules (asked only when there is a screen).
    view->ShowHowToPlayButton(offerHowToPlay && mgr_game_data.GetGameEndCount() <= 20);
  }
  ui_custom_select = CustomSelectUI{};
  ShowCustomSelect();
  CloseMemorySelect();
  mgr_ballSpawner.CloseUI();
  ui_skill_guide.InitWidgets();
  leak_skill_guide.InitWidgets();
}

// Touches just the panel, the animation and the sounds. The countdown itself lives in
// status_timer, so a round without a view still begins on time.
void BingoManager::PlayBeginAnim() {
  BingoRoundView* view = ports_.view;
  if (!view) return;
  view->ShowBeginPanel(true);
  mgr_animation.PlayStartAnim();
  view->PlaySound(SoundResName::Timer_);
  begin_sound_timer_ = 1.0f;
  begin_sounds_left_ = 3;  // two more ticks, then the go sound
}

// Ends the countdown, either when it has run out or early when the player pauses during it.
// Clearing begin_sounds_left_ keeps the remaining ticks and the go sound from playing into the
// round.
void BingoManager::FinishBeginTimer() {
  if (ports_.view) ports_.view->ShowBeginPanel(false);
  begin_sounds_left_ = 0;
  game_timer = mgr_game_data.RoundLength();
  // In whole seconds: a float sum would lose the seconds of today's server times.
  final_timer = serverTime() + static_cast<long long>(BingoConst::FinalGameTime);
  if (main_status == BingoGameStatus::Begin) {
    SetStatusDirect(BingoGameStatus::Playing);
  } else if (main_status == BingoGameStatus::Timeline_Begin) {
    SetStatusDirect(BingoGameStatus::Timeline_Playing);
  }
}

// Without a clock the time stands at 0, so the distance to final_timer does not shrink and a pause
// does not use it up.
long long BingoManager::serverTime() const {
  return ports_.clock ? ports_.clock->GetServerTime() : 0;
}

void BingoManager::updatePlaying() {
  const float dt = delta_time_;
  game_timer -= dt;
  if (game_timer <= 0) {
    game_timer = 0.0f;
    // A clock at zero does not end the round while the current ball still has countdown left. The
    // round stays in Playing with the clock held at 0 until that ball has run down.
    if (mgr_ballSpawner.ActiveBallFillAmount() <= 0) endByTimeOver();
  }
  RefreshGameTimer();
  // main_status is read again here and below, so on the frame that ends the round the skills and
  // the spawner are already given End.
  mgr_skill.UpdateSkill(main_status);
  mgr_animation.UpdateAnimation(game_timer);
  mgr_ballSpawner.UpdateSpawn(main_status, game_timer);
  if (game_timer <= 10) lastSecondsTick();
}

// A tick sound once a second in the last ten seconds.
void BingoManager::lastSecondsTick() {
  // Time past the full second is dropped, not carried over: with 0.3 s frames the sum goes 0.3,
  // 0.6, 0.9, 1.2, so the ticks come 1.2 s apart. A negative status_timer skips the wait and ticks
  // on this frame.
  if (status_timer >= 0) {
    status_timer += delta_time_;
    if (status_timer < 1) return;
  }
  status_timer = 0.0f;
  PlaySound(SoundResName::Timer_);
}

void BingoManager::frame(float dt, float unscaledDt) {
  if (!canvas_active_) return;  // the round screen is hidden: nothing of the round runs
  // Kept in a member because updatePlaying, lastSecondsTick, tickOtherStates and updateEnd read
  // the frame time from there.
  delta_time_ = dt;
  if (ports_.view) tickView(dt, unscaledDt);
  if (main_status == BingoGameStatus::Playing) {
    updatePlaying();
  } else {
    tickOtherStates();
  }
}

void BingoManager::tick(float dt, float unscaledDt) {
  frame(dt, unscaledDt);
}

// Needs a view, which frame() checks. It runs in whatever status the round has, so hit animations
// go on during a pause.
void BingoManager::tickView(float dt, float unscaledDt) {
  mgr_grid.UpdateHitAnimations(unscaledDt);
  if (begin_sounds_left_ > 0) {
    begin_sound_timer_ -= dt;
    if (begin_sound_timer_ <= 0) {
      --begin_sounds_left_;
      ports_.view->PlaySound(begin_sounds_left_ == 0 ? SoundResName::Game_go : SoundResName::Timer_);
      // Adding a second instead of setting it carries the overshoot on: with 0.4 s frames the
      // timer goes 0.6, 0.2, -0.2, plays, and restarts at 0.8, so the sounds do not drift. At most
      // one sound plays per frame.
      begin_sound_timer_ += 1.0f;
    }
  }
}

// Statuses without a case stand still. TimesUp, for example, waits for ConfirmTimesUp or
// GameEndNow.
void BingoManager::tickOtherStates() {
  const float dt = delta_time_;
  switch (main_status) {
    case BingoGameStatus::Begin:
      if (status_timer > 0) status_timer -= dt;
      if (status_timer <= 0) {
        status_timer = 0.0f;
        FinishBeginTimer();
      }
      break;
    case BingoGameStatus::Pause:
      // The limit is measured in server time, not in summed frame times, so time during which no
      // frames run counts as well.
      if (final_timer - serverTime() <= 0) {
        game_timer = 0.0f;
        final_timer = 0;
        SetMainStatus(BingoGameStatus::TimesUp);
        break;
      }
      ui_skill_guide.UpdateUI(dt);
      leak_skill_guide.UpdateUI(dt);
      break;
    // The game clock and the ball spawner are not advanced here; skills and animations are, so the
    // skill can finish while the round waits.
    case BingoGameStatus::SkillPause:
      mgr_skill.UpdateSkill(BingoGameStatus::SkillPause);
      mgr_animation.UpdateAnimation(game_timer);
      break;
    case BingoGameStatus::End:
      updateEnd();
      break;
    case BingoGameStatus::Tutorial_Play:
    case BingoGameStatus::Tutorial_Wait:
      mgr_tutorial.UpdateTutorial(dt);
      break;
    default:
      break;
  }
}

// Works out how many quiet frames can run in a row and applies them together. Returns that number;
// 0 means nothing was changed and the next frame must go through frame(). reached is set when the
// last applied frame gets to until.
int BingoManager::quietFramesInBulk(float dt, int frames, float until, bool& reached) {
  // The same float operations as a frame, on local copies: each clock's sums come out as a frame
  // by frame run gives them.
  constexpr std::size_t kMaxEffects = 4;
  const auto& effects = mgr_skill.EffectingSkills();
  // Sized by kMaxEffects, which the size() <= 4 test in quietFrames must match, or the copies
  // below would run past the arrays.
  float timers[kMaxEffects], durations[kMaxEffects];
  std::size_t n = 0;
  for (const auto& e : effects) {
    if (!e->Running()) continue;
    timers[n] = e->DurationTimer();
    durations[n] = e->Duration();
    ++n;
  }
  const float length = mgr_game_data.RoundLength();
  const float perSecond = static_cast<float>(BingoConst::Timeline_frames_per_second);
  // The ball countdown is a fraction of the spawn time, so a frame takes dt over that time: 0.1 s
  // of a 5 s spawn time is 0.02.
  const float step = dt / mgr_ballSpawner.SpawnCDTime();
  // First the clock and the countdown alone: the frames before the last seconds or a ball is due,
  // up to the one that reaches until.
  float clock = game_timer;
  float countdown = mgr_ballSpawner.ActiveBallFillAmount();
  int i = 0;
  while (i < frames) {
    const float nextClock = clock - dt;
    // Landing exactly on 10 already counts as the last seconds, as in updatePlaying. From 10.5
    // with 0.25 s frames, 10.25 is accepted and 10.0 is left to a whole frame.
    if (nextClock <= 10) break;
    const float nextCountdown = countdown - step;
    if (nextCountdown <= 0) break;
    clock = nextClock;
    countdown = nextCountdown;
    ++i;
    if ((length - clock) * perSecond >= until) {
      reached = true;
      break;
    }
  }
  // Then each lasting effect: a frame after which one would have ended is not quiet.
  int run = i;
  float after[kMaxEffects];
  // run shrinks to the shortest stretch that the effects allow. With 0.5 s frames, an effect at
  // 1.0 of 3.0 s accepts 1.5, 2.0 and 2.5 but not 3.0, so run becomes 3.
  for (std::size_t k = 0; k < n; ++k) {
    float t = timers[k];
    int j = 0;
    while (j < run && t + dt < durations[k]) {
      t += dt;
      ++j;
    }
    after[k] = t;
    run = j;
  }
  // after[] is usable just when no effect shortened the run; otherwise an effect handled earlier
  // may have been summed over more frames than will be applied.
  if (run == i) {
    for (std::size_t k = 0; k < n; ++k) timers[k] = after[k];
  } else {
    // An effect ends first: the clocks as they stand after the frames before it.
    reached = false;
    // Summed again frame by frame from the starting values. A single step of run * dt could round
    // differently and part from a frame by frame run.
    clock = game_timer;
    countdown = mgr_ballSpawner.ActiveBallFillAmount();
    for (int j = 0; j < run; ++j) {
      clock -= dt;
      countdown -= step;
      for (std::size_t k = 0; k < n; ++k) timers[k] += dt;
    }
    i = run;
  }
  if (i == 0) return 0;
  delta_time_ = dt;
  game_timer = clock;
  // The second walk must meet the same running effects in the same order as the copying loop.
  // Nothing in between starts, ends or reorders an effect.
  n = 0;
  for (const auto& e : effects) {
    if (e->Running()) e->SetDurationTimer(timers[n++]);
  }
  mgr_ballSpawner.RunQuietFramesInBulk(i, countdown, dt);
  return i;
}

// Runs frames in which nothing but clocks would move, and stops before one that needs the full
// update. Takes the bulk path when the spawner allows it, at most four effects exist and
// untilFrame is exact in float; otherwise it goes frame by frame.
int BingoManager::quietFrames(float dt, int frames, int untilFrame, bool& reached) {
  // The log frame reaches untilFrame when the elapsed time in frames does (a whole number below
  // 2^24 is exact in float); beyond that, the frame itself is compared.
  const bool exact = untilFrame > -(1 << 24) && untilFrame < (1 << 24);
  const float until = static_cast<float>(untilFrame);
  if (exact && mgr_ballSpawner.CanRunQuietFramesInBulk(dt) && mgr_skill.EffectingSkills().size() <= 4)
    return quietFramesInBulk(dt, frames, until, reached);
  const float length = mgr_game_data.RoundLength();
  const float perSecond = static_cast<float>(BingoConst::Timeline_frames_per_second);
  int i = 0;
  while (i < frames) {
    // The new clock, countdown and effects are all tested before the first write, so a refused
    // frame has not moved anything and frame() can then run it in full.
    const float clock = game_timer - dt;
    if (clock <= 10) break;  // the last seconds and the end take the whole frame
    const float countdown = mgr_ballSpawner.CountdownAfter(dt);
    if (countdown <= 0) break;  // a ball is due
    if (!mgr_skill.EffectsRunOnAfter(dt)) break;
    delta_time_ = dt;
    game_timer = clock;
    mgr_skill.RunQuietEffectsFrame(dt);
    mgr_ballSpawner.RunQuietFrame(countdown, dt);
    ++i;
    if (exact ? (length - game_timer) * perSecond >= until : mgr_timeline.CurrentFrame() >= untilFrame) {
      reached = true;
      break;
    }
  }
  return i;
}

// Returns the number of frames used. It stops early after a frame that changes the status,
// delivers the results, adds a timeline record or reaches untilFrame, so the caller can react
// before time moves on.
int BingoManager::TickFrames(float dt, int frames, int untilFrame) {
  const BingoGameStatus start = main_status;
  const std::size_t records = mgr_timeline.WriteData().size();
  for (int i = 0; i < frames; ++i) {
    // Headless play between events: only the clocks move, as a whole frame would move them.
    if (main_status == BingoGameStatus::Playing && canvas_active_ && !ports_.view) {
      bool reached = false;
      // i now counts finished frames, and the frame() call below runs the one that was not quiet.
      // With 30 quiet frames, i is 30 and an event in the next frame returns 31.
      i += quietFrames(dt, frames - i, untilFrame, reached);
      // No + 1 here, unlike the returns after frame(): the frame that reached the target is
      // already in i.
      if (reached) return i;
      if (i >= frames) return frames;
    }
    frame(dt, dt);
    if (main_status != start || results_delivered_ || mgr_timeline.WriteData().size() != records)
      return i + 1;
    if ((main_status == BingoGameStatus::Playing || main_status == BingoGameStatus::SkillPause) &&
        mgr_timeline.CurrentFrame() >= untilFrame) {
      return i + 1;
    }
  }
  return frames;
}

void BingoManager::endByTimeOver() {
  final_timer = 0;
  SetMainStatus(BingoGameStatus::End);
  // Recorded before AutoBingoAtEnd, so that a full house claimed there can replace it. The test
  // that follows then skips the times-up animation.
  mgr_game_data.SetAchieveCloseType(GameEndType::TimeOver);
  PlaySound(SoundResName::Timer_end);
  if (mgr_game_data.IsAutoBingoBCGroup()) {
    mgr_grid.AutoBingoAtEnd();
    if (mgr_game_data.AchieveCloseType() != GameEndType::FullHouse) mgr_animation.PlayTimesUp();
  } else {
    mgr_animation.PlayTimesUp();
  }
}

void BingoManager::updateEnd() {
  if (status_timer < 0) {
    status_timer = 0.0f;
    return;
  }
  status_timer += delta_time_;
  // Callers that set kResultsAtOnce pass this test on their first frame in End, as 10 is well over
  // 2.
  if (status_timer < kEndDelay) return;
  // Marks the delay as used up. OpenLuaUI_Score hides the canvas below, so frame() does not come
  // back here while it stays hidden.
  status_timer = -1.0f;
  mgr_animation.ReturnToCommonLook();
  CacheToLuaData();
  // Must precede OpenLuaUI_Score, which sends the JSON text filled here.
  CreatToLuaData();
  OpenLuaUI_Score();
  PlaySound(SoundResName::Game_round_over);
}

// Tutorial and timeline statuses count as not running, so GameEndNow leaves them alone.
bool BingoManager::running() const {
  switch (main_status) {
    case BingoGameStatus::Begin:
    case BingoGameStatus::Playing:
    case BingoGameStatus::Pause:
    case BingoGameStatus::SkillPause:
    case BingoGameStatus::TimesUp:
      return true;
    default:
      return false;
  }
}

void BingoManager::GameEndNow() {
  if (!running()) return;  // an ended round keeps the way it ended
  SetMainStatus(BingoGameStatus::End);
  // Set after SetMainStatus, whose End action has just put status_timer to 0.
  status_timer = kResultsAtOnce;
  mgr_game_data.SetAchieveCloseType(GameEndType::PlayerExit);
}

// last_status is Playing or SkillPause here, so the round goes on where it stopped. final_timer is
// not renewed: repeated pauses share the one limit set when play began.
void BingoManager::ResumeGame() {
  if (main_status != BingoGameStatus::Pause) return;
  SetMainStatus(last_status);
}

void BingoManager::OnLostConnection() {
  // As the pause button does: a pause without the wall-clock limit set would end the round at once.
  if (main_status == BingoGameStatus::Begin) FinishBeginTimer();
  if (main_status == BingoGameStatus::Playing || main_status == BingoGameStatus::SkillPause) {
    SetMainStatus(BingoGameStatus::Pause);
  }
}

void BingoManager::OnClickPauseBtn() {
  if (main_status == BingoGameStatus::Begin) FinishBeginTimer();
  // Also turns away a second press during a pause, which would otherwise overwrite last_status
  // with Pause.
  if (main_status != BingoGameStatus::Playing && main_status != BingoGameStatus::SkillPause) return;
  SetStatusDirect(BingoGameStatus::Pause);
  // Passes the seconds left until the limit: a final_timer of 1000 at server time 700 gives 300.
  scripts_->OpenPausePanel(static_cast<int>(final_timer - serverTime()));
}

void BingoManager::OnClickHowToPlayBtn() {
  if (main_status == BingoGameStatus::Begin) FinishBeginTimer();
  if (main_status != BingoGameStatus::Playing && main_status != BingoGameStatus::SkillPause) return;
  SetStatusDirect(BingoGameStatus::Pause);
  scripts_->OpenHowToPlayInGame(static_cast<int>(final_timer - serverTime()));
}

// Coming back to the application does not resume the round; that takes a call to ResumeGame.
void BingoManager::OnApplicationPause(bool paused) {
  if (paused) OnClickPauseBtn();
}

void BingoManager::OpenTimesupUI() {
  if (ports_.view) ports_.view->OpenTimesUpDialog("dialog_title_timesup", "dialog_des_timesup");
}

void BingoManager::ConfirmTimesUp() {
  if (main_status != BingoGameStatus::TimesUp) return;
  SetMainStatus(BingoGameStatus::End);
  status_timer = kResultsAtOnce;
  mgr_game_data.SetAchieveCloseType(GameEndType::TimeOver);
}

// DoBingo returns nothing, so the vibration follows each press whether or not a line was claimed.
void BingoManager::PressBingo() {
  mgr_grid.DoBingo();
  if (ports_.view) ports_.view->Vibrate();
}

// Toggles a number in the pick and returns true when the pick changed. Refused are taps outside
// state 1, numbers not on offer, and 0, which ShowMemorySelect uses for blank places.
bool BingoManager::TapMemoryNumber(int number) {
  MemorySelectUI& ui = ui_memory_select;
  if (ui.state != 1 || number <= 0) return false;
  bool offered = false;
  // Bounded twice because total_number_amount is computed from the pick size and may exceed the
  // numbers really offered.
  for (int i = 0; i < ui.total_number_amount && i < static_cast<int>(ui.offered.size()); ++i) {
    offered |= ui.offered[static_cast<std::size_t>(i)] == number;
  }
  if (!offered) return false;
  // Tested before the lookup, so a full pick can no longer be changed at all: with 3 to select, a
  // tap on one of the 3 does not take it back.
  if (static_cast<int>(ui.list_selected_numbers.size()) >= ui.select_number_amount)
    return false;  // a full pick stays
  auto it = std::find(ui.list_selected_numbers.begin(), ui.list_selected_numbers.end(), number);
  bool picked = it == ui.list_selected_numbers.end();
  if (picked) {
    ui.list_selected_numbers.push_back(number);
  } else {
    ui.list_selected_numbers.erase(it);
  }
  ShowMemorySelect();
  mgr_action_event.ActiveEvent(BingoActionEvent::ActiveNumber_MemoryUI, {number, picked ? 1 : 0});
  mgr_action_event.ActiveEvent(picked ? BingoActionEvent::GameAction_MemorySkill_SelectNumber
                                      : BingoActionEvent::GameAction_MemorySkill_CancleNumber,
                               {number});
  return true;
}

bool BingoManager::CanDoBingo() const {
  return main_status == BingoGameStatus::Playing || main_status == BingoGameStatus::SkillPause ||
         main_status == BingoGameStatus::Tutorial_Wait;
}

void BingoManager::SetGameTimer(float seconds) {
  game_timer = seconds;
  RefreshGameTimer();
}

// Uses the view without a test of its own, so call it only when there is one.
void BingoManager::showGameTimer() {
  ports_.view->ShowGameTimer(BingoConst::TimeFormat_MS(game_timer));
}

void BingoManager::RefreshScore() {
  if (ports_.view) ports_.view->ShowScore(mgr_score.TotalScore());
}

// The flag is ignored: each score change redraws the score and saves the cache.
void BingoManager::OnScoreChanged(bool) {
  RefreshScore();
  CacheToLuaData();
}

void BingoManager::OnScoreFactorChanged() {
  if (ports_.view) ports_.view->ShowScoreFactor(mgr_score.ScoreFactor() > 1.0f);
}

void BingoManager::SpeedChangeUI() {
  if (ports_.view) ports_.view->ApplyRoundLook(true);
  if (ports_.log) ports_.log->Debug(">>>>>【Game】speed room look applied");
}

void BingoManager::NormalChangeUI() {
  if (ports_.view) ports_.view->ApplyRoundLook(false);
  if (ports_.log) ports_.log->Debug(">>>>>【Game】normal room look applied");
}

void BingoManager::ShowCustomSelect() {
  const CustomSelectUI& ui = ui_custom_select;
  if (ports_.view) ports_.view->ShowCustomSelect(ui.open, ui.selected, ui.max, ui.fill, ui.seconds);
}

// Offers twice as many numbers as must be picked: a count of 3 shows up to 6. State 1 is the one
// that accepts taps; OpenMemoryPanel moves on to 2 and CloseMemorySelect to 3.
void BingoManager::OpenMemorySelect(const std::vector<int>& numbers, int count) {
  MemorySelectUI& ui = ui_memory_select;
  ui.state = 1;
  ui.offered = numbers;
  ui.total_number_amount = 2 * count;
  ui.select_number_amount = count;
  ui.list_selected_numbers.clear();
  ui.fill = 1.0f;
  mgr_animation.PlayCardDisappear();
  ShowMemorySelect();
  if (ports_.log) ports_.log->Debug(">>>>>【Game】memory overlay opened");
}

void BingoManager::OpenMemoryPanel() {
  ui_memory_select.state = 2;
  mgr_animation.PlayCardAppear();
  ShowMemorySelect();
}

// The offer and the pick stay stored after closing; the next OpenMemorySelect replaces them.
void BingoManager::CloseMemorySelect() {
  ui_memory_select.state = 3;
  ShowMemorySelect();
}

void BingoManager::ShowMemorySelect() {
  const MemorySelectUI& ui = ui_memory_select;
  if (!ports_.view) return;
  // Keeps one entry per offered number, with 0 for those past total_number_amount: 8 offered and a
  // total of 6 leave the last two at 0.
  std::vector<int> shown(ui.offered.size(), 0);
  for (std::size_t i = 0; i < ui.offered.size() && static_cast<int>(i) < ui.total_number_amount; ++i)
    shown[i] = ui.offered[i];
  ports_.view->ShowMemorySelect(ui.state, shown, ui.list_selected_numbers,
                                ui.select_number_amount - static_cast<int>(ui.list_selected_numbers.size()),
                                ui.fill, ui.seconds);
}

void BingoManager::ResetResultRecord() {
  tolua_game_data = BingoToLuaGameData{};
  json_tolua_game_data.clear();
}

void BingoManager::CacheToLuaData() {
  if (!ports_.store) return;  // nobody keeps the cache: do not build it
  tolua_game_data.LoadData(*this, false);
  ports_.store->SaveGameCache(tolua_game_data.ToJson());
}

// Reloads the tolua_game_data that CacheToLuaData also fills, this time with the flag true. The
// text is cleared first because AppendJson adds to what is there.
void BingoManager::CreatToLuaData() {
  tolua_game_data.LoadData(*this, true);
  json_tolua_game_data.clear();  // its room is kept for the next round
  tolua_game_data.AppendJson(json_tolua_game_data);
}

void BingoManager::OpenLuaUI_Score() {
  scripts_->OpenScorePanel(json_tolua_game_data);
  SetActiveGameCanvas(false);
  // Lets TickFrames stop on this frame even though the status stays End.
  results_delivered_ = true;
}

}  // namespace bingo::round
