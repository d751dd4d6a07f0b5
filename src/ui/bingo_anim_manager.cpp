/*
 * Turns named round cues into looks on the screen's scene objects. OnCue hands each cue to a
 * method that sets colours, texts, active flags or tweens and records the clip names the getters
 * report. Buff looks pass through PlayAnimation, which knows one running and one waiting status.
 * Announcements share playSingle and are timed out by Update, while score changes borrow floating
 * texts from a pool. InitGame has to run before the clock cues of a new round, because the
 * vibration step otherwise only moves forward.
 */
#include "ui/bingo_anim_manager.h"

#include <chrono>
#include <cstdlib>

#include "engine/motion/tween.h"
#include "engine/ui/rect_transform.h"

namespace bingo::ui {

using engine::SceneObject;
using engine::ui::Color;
using engine::ui::Image;
using engine::ui::Text;

namespace {

const Color kAddScore{1, 1, 1, 1};
const Color kReduceScore{1, 0.22f, 0.22f, 1};
const Color kCommonBg{0.086f, 0.145f, 0.353f, 1};
const Color kScoreBuffBg{0.30f, 0.16f, 0.40f, 1};
const Color kSpeedBuffBg{0.10f, 0.32f, 0.30f, 1};
const Color kButtonOff{0.36f, 0.36f, 0.44f, 1};
const Color kButtonOn{0.95f, 0.62f, 0.05f, 1};
const Color kButtonLast{0.91f, 0.25f, 0.30f, 1};

// Takes the result of find() directly: an absent object, or one without an Image, is left alone.
void setColor(SceneObject* o, const Color& c) {
  if (!o) return;
  if (auto* image = o->getComponent<Image>()) image->setColor(c);
}

}  // namespace

BingoAnimManager::BingoAnimManager(SceneObject& screen, BingoAnimFacts facts)
    : screen_(screen), facts_(std::move(facts)) {
  // These objects are looked up once and kept as raw pointers, so they have to stay alive as long
  // as this manager uses them.
  anim_select_evaluation_ = single("anim_effects/anim_select_evaluation");
  anim_bingo_tips_ = single("anim_effects/anim_bingo_tips");
  anim_skill_add_time_ = single("anim_effects/anim_skill_add_time");
  anim_full_house_ = single("anim_effects/anim_full_house");
  anim_times_up_ = single("anim_effects/anim_times_up");
  if (SceneObject* pool = find("anim_effects/score_texts")) {
    for (std::size_t i = 0; i < pool->childCount(); ++i) {
      SceneObject* o = pool->child(i);
      // An effect already on the child is reused, but its timings and curves are overwritten, so
      // values set on it beforehand do not count.
      auto* effect = o->getComponent<FloatTextEffect>();
      if (!effect) effect = o->addComponent<FloatTextEffect>();
      effect->move_time = 0.7f;
      effect->move_curve = engine::motion::AnimationCurve::linear();
      effect->pause_time = 0.2f;
      effect->distance = 110.0f;
      effect->fade_time = 0.4f;
      effect->fade_curve = engine::motion::AnimationCurve::linear();
      arr_eff_reduce_score_.push_back(effect);
    }
  }
}

SceneObject* BingoAnimManager::find(std::string_view path) const {
  return screen_.find(path);
}

BingoAnimManager::Single BingoAnimManager::single(std::string_view path) {
  Single s;
  s.object = find(path);
  // With an empty Single, playSingle still records the clip and its time but shows nothing.
  if (!s.object) return s;
  // The text is the object's own, or that of its child "txt" over a backing plate.
  s.text = s.object->getComponent<Text>();
  if (!s.text)
    if (engine::SceneObject* t = s.object->find("txt")) s.text = t->getComponent<Text>();
  return s;
}

long long BingoAnimManager::nowMillis() const {
  // Only differences between readings are used, so the arbitrary start of the steady clock does
  // not matter.
  if (facts_.nowMillis) return facts_.nowMillis();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void BingoAnimManager::OnCue(std::string_view cue, float value) {
  // The cast cuts toward zero, so 2.9 becomes 2 and -2.9 becomes -2. A float holds whole numbers
  // exactly only up to 16,777,216, so larger score changes may arrive rounded.
  const int whole = static_cast<int>(value);
  if (cue == "clock") {
    UpdataAnimation(value);
  } else if (cue == "init") {
    InitGame();
  } else if (cue == "common_look") {
    PlayAnimation(BingoAnimStatus::common, 1, true);
  } else if (cue == "timing") {
    PlayAnim_SelectEvaluation(value);
  } else if (cue == "bingo_count") {
    PlayAnim_BingoTips(whole);
  } else if (cue == "full_house") {
    PlayAnim_FullHouse();
  } else if (cue == "times_up") {
    PlayAnim_TimesUp();
  } else if (cue == "bingo_button") {
    PlayAnim_BingoBtnClick(value > 0.0f);
  } else if (cue == "letter_column") {
    PlayAnim_NumberLine(whole);
  } else if (cue == "score_change") {
    PlayAnimaScoreChange(whole);
  } else if (cue == "score_buff") {
    PlayAnimation(BingoAnimStatus::skill_AddScoreFactor, whole, true);
  } else if (cue == "score_buff_end") {
    StopAnimation(BingoAnimStatus::skill_AddScoreFactor);
  } else if (cue == "speed_buff") {
    PlayAnimation(BingoAnimStatus::skill_AddSpawnFactor, whole, true);
  } else if (cue == "speed_buff_end") {
    StopAnimation(BingoAnimStatus::skill_AddSpawnFactor);
  } else if (cue == "score_buff_bar") {
    RefreshTimerBar(BingoAnimStatus::skill_AddScoreFactor, value);
  } else if (cue == "speed_buff_bar") {
    RefreshTimerBar(BingoAnimStatus::skill_AddSpawnFactor, value);
  } else if (cue == "add_time") {
    PlayAnim_SkillAddTime(whole);
  } else if (cue == "card_appear") {
    PlayAnimationClip("BingoMain_appear");
  } else if (cue == "card_disappear") {
    PlayAnimationClip("BingoMain_disappear");
  }
  // "start" and "spawn_ball" have their looks in the begin panel and the current ball.
}

void BingoAnimManager::InitGame() {
  // CheckStatus accepts the common status and empties the waiting slot, so this drops both buffs
  // of the previous round and brings the pitch back to 1.
  PlayAnimation(BingoAnimStatus::common, 1, true);
  bingo_btn_status_ = BingoBtnStatus::BingoBtn_off;
  bingo_btn_clip_ = "Off";
  bingo_btn_loop_ = "Off";
  setColor(find("btn_bingo"), kButtonOff);
  if (SceneObject* glow = find("btn_bingo/anim_bingo_btn")) glow->setActive(false);
  for (Single* s : {&anim_select_evaluation_, &anim_bingo_tips_, &anim_skill_add_time_, &anim_full_house_,
                    &anim_times_up_}) {
    if (s->object) s->object->setActive(false);
    s->left = 0.0f;
    s->clip.clear();
  }
  number_line_clips_.fill({});
  card_clip_ = "BingoMain_appear";
  vibration_step_ = 0;
  for (FloatTextEffect* e : arr_eff_reduce_score_) e->object().setActive(false);
  last_timestamp_ = 0;
  // Without a last effect the next score change cannot join a text of the previous round, whatever
  // the clock reads.
  last_effect_ = nullptr;
  current_offset_ = 0;
}

// Decides whether a status may take the screen now; the score buff outranks the speed buff. If
// speed level 3 is asked for while the score buff runs, it is stored as waiting with its level and
// refused. If the score buff is asked for while speed runs, speed is moved to the waiting slot and
// the score buff is accepted. Other requests are accepted and empty the slot.
bool BingoAnimManager::CheckStatus(BingoAnimStatus status, int level) {
  if (status == BingoAnimStatus::skill_AddSpawnFactor &&
      currentStatus_ == BingoAnimStatus::skill_AddScoreFactor) {
    waitingStatus_ = status;
    waitingLevel_ = level;
    return false;
  }
  if (status == BingoAnimStatus::skill_AddScoreFactor &&
      currentStatus_ == BingoAnimStatus::skill_AddSpawnFactor) {
    waitingStatus_ = BingoAnimStatus::skill_AddSpawnFactor;
    waitingLevel_ = currentLevel_;
    return true;
  }
  waitingStatus_ = BingoAnimStatus::common;
  waitingLevel_ = 1;
  return true;
}

void BingoAnimManager::PlayAnimation(BingoAnimStatus status, int level, bool checkStatus) {
  if (checkStatus && !CheckStatus(status, level)) return;
  currentStatus_ = status;
  currentLevel_ = level;
  const bool buff = status != BingoAnimStatus::common;
  // Outside speed rounds the enum value indexes bg_anim_names, so the two orders must agree:
  // skill_AddScoreFactor is 1 and gives "2skill".
  if (facts_.speedRound)
    bg_clip_ = status == BingoAnimStatus::skill_AddScoreFactor ? "x2" : "common";
  else
    bg_clip_ = bg_anim_names[static_cast<std::size_t>(status)];
  const Color& bg = status == BingoAnimStatus::skill_AddScoreFactor   ? kScoreBuffBg
                    : status == BingoAnimStatus::skill_AddSpawnFactor ? kSpeedBuffBg
                                                                      : kCommonBg;
  // In a speed round the background keeps its colour, while the icon, timer panel and pitch still
  // follow the buff.
  if (!facts_.speedRound) setColor(find("bg_panel/anim_main_bg"), bg);
  if (SceneObject* icon = find("anim_effects/anim_effect_icon")) {
    icon->setActive(buff);
    if (buff) {
      const bool score = status == BingoAnimStatus::skill_AddScoreFactor;
      if (auto* t = icon->find("txt") ? icon->find("txt")->getComponent<Text>() : nullptr)
        t->setText((score ? std::string("SCORE BOOST Lv") : std::string("SPEED BOOST Lv")) +
                   std::to_string(level));
      setColor(icon, score ? Color{0.91f, 0.31f, 0.42f, 0.8f} : Color{0.22f, 0.70f, 0.42f, 0.8f});
    }
  }
  if (SceneObject* panel = find("anim_effects/effect_timer_panel")) panel->setActive(buff);
  pitch_ = buff ? kBuffPitch : 1.0f;
  // The listener is called on each accepted play, even if the pitch has not changed, so it must
  // cope with repeats.
  if (facts_.musicPitch) facts_.musicPitch(pitch_);
}

// Ends a buff whether it is on screen or waiting: a running one gives way to the waiting status, a
// waiting one is just forgotten, and one that is neither is ignored.
void BingoAnimManager::StopAnimation(BingoAnimStatus status) {
  if (status == currentStatus_) {
    // The check is skipped because currentStatus_ still holds the ending status; a speed buff
    // resuming after a score buff would otherwise be refused and put back to wait. With nothing
    // waiting, this plays the common look.
    PlayAnimation(waitingStatus_, waitingLevel_, false);
    waitingStatus_ = BingoAnimStatus::common;
  } else if (status == waitingStatus_) {
    waitingStatus_ = BingoAnimStatus::common;
  }
}

void BingoAnimManager::RefreshTimerBar(BingoAnimStatus status, float fill) {
  // Both buffs share one bar, so fill values for a buff that is only waiting must not reach it.
  if (status != currentStatus_) return;
  if (SceneObject* bar = find("anim_effects/effect_timer_panel/fill_bar_bg/fill_bar"))
    bar->getComponent<Image>()->setFillAmount(fill);
}

void BingoAnimManager::UpdataAnimation(float gameTimer) {
  UpdateAnim_BingoBtn(gameTimer);
  tryVibration(gameTimer);
}

void BingoAnimManager::setBingoButton(BingoBtnStatus status, std::string clip, std::string loop) {
  bingo_btn_status_ = status;
  bingo_btn_clip_ = std::move(clip);
  bingo_btn_loop_ = std::move(loop);
  setColor(find("btn_bingo"), status == BingoBtnStatus::BingoBtn_on     ? kButtonOn
                              : status == BingoBtnStatus::BingoBtn_last ? kButtonLast
                                                                        : kButtonOff);
  if (SceneObject* glow = find("btn_bingo/anim_bingo_btn"))
    glow->setActive(status != BingoBtnStatus::BingoBtn_off);
}

// Runs on each clock cue and changes the state at most once per call. In the button group, a bingo
// found with 8 seconds left first turns off into on, and the next call turns on into last.
void BingoAnimManager::UpdateAnim_BingoBtn(float gameTimer) {
  const bool has = facts_.hasBingo && facts_.hasBingo();
  // The limit is inclusive: exactly 10 already counts as last.
  const bool last = gameTimer <= fBingoTime;
  using S = BingoBtnStatus;
  if (facts_.bingoButtonGroup) {
    switch (bingo_btn_status_) {
      case S::BingoBtn_off:
        if (has) setBingoButton(S::BingoBtn_on, "Off_LightUp", "On");
        break;
      case S::BingoBtn_on:
        if (has && last)
          setBingoButton(S::BingoBtn_last, "On_Last", "On_Last");
        else if (!has)
          setBingoButton(S::BingoBtn_off, "On_Tap", "Off");
        break;
      case S::BingoBtn_last:
        // The timer can rise above 10 again when time is added, and a waiting bingo then returns
        // to the ordinary lit state.
        if (has && !last)
          setBingoButton(S::BingoBtn_on, "On", "On");
        else if (!has)
          setBingoButton(S::BingoBtn_off, "Off", "Off");
        break;
    }
    return;
  }
  // Outside the group a bingo lights the button only at 10 seconds or less. Losing the bingo does
  // not turn it off here, but a timer going from 9 back to 14 does.
  if (bingo_btn_status_ == S::BingoBtn_off && has && last)
    setBingoButton(S::BingoBtn_last, "On_Last", "On_Last");
  else if (bingo_btn_status_ == S::BingoBtn_last && !last)
    setBingoButton(S::BingoBtn_off, "Off", "Off");
}

// A click leaves the button off and the earlier state only picks the tap clip. If a bingo still
// waits, a later clock cue can light the button again.
void BingoAnimManager::PlayAnim_BingoBtnClick(bool /*success*/) {
  if (bingo_btn_status_ == BingoBtnStatus::BingoBtn_off)
    setBingoButton(BingoBtnStatus::BingoBtn_off, "Off_Tap", "Off");
  else
    setBingoButton(BingoBtnStatus::BingoBtn_off, "On_Tap", "Off");
}

void BingoAnimManager::tryVibration(float gameTimer) {
  static constexpr float kThresholds[] = {61.0f, 31.0f, 11.0f};
  // The count test comes first because it keeps the index inside the array. Each call passes at
  // most one threshold, so a round starting at 25 vibrates on its first two calls and then waits
  // for a time below 11. Added time does not repeat a passed threshold.
  if (vibration_step_ < 3 && gameTimer < kThresholds[vibration_step_]) {
    ++vibration_step_;
    if (facts_.vibrate) facts_.vibrate();
  }
}

void BingoAnimManager::PlayAnim_NumberLine(int column) {
  // Keeps the column inside the five clip entries and the five letters.
  if (column < 0 || column > 4) return;
  number_line_clips_[static_cast<std::size_t>(column)] =
      anim_name_number_line[static_cast<std::size_t>(column)];
  const char* letters = "BINGO";
  // Column 2 in an ordinary round gives "grid_bingo/grid_bingo_title/N".
  std::string path = std::string(facts_.speedRound ? "grid_bingo/grid_bingo_title_speedup/"
                                                   : "grid_bingo/grid_bingo_title/") +
                     letters[column];
  if (SceneObject* title = find(path)) {
    auto* rect = title->getComponent<engine::ui::RectTransform>();
    // Resets the size first, so that a repeated cue does not start its pulse from a title still
    // enlarged.
    rect->setLocalScale(1.0f);
    engine::motion::TweenManager::of(screen_.world())
        .sequence(title)
        .append(engine::motion::scaleTo(rect, 1.15f, 0.15f))
        .append(engine::motion::scaleTo(rect, 1.0f, 0.15f))
        .guardedBy(rect);
  }
}

// A count of 1 plays clip "bingo1" with the text "BINGO!", 3 plays "bingo3" with "BINGO x3", and
// zero or less shows nothing.
void BingoAnimManager::PlayAnim_BingoTips(int count) {
  if (count > 0)
    playSingle(anim_bingo_tips_, "bingo" + std::to_string(count),
               count > 1 ? "BINGO x" + std::to_string(count) : "BINGO!");
}

void BingoAnimManager::PlayAnim_SkillAddTime(int seconds) {
  playSingle(anim_skill_add_time_, std::to_string(seconds) + "s", "+" + std::to_string(seconds) + "s");
}

// Upper limits are exclusive, and speed rounds are stricter: an age of 1.0 is "Perfect" in an
// ordinary round but "Good" in a speed round. An age of exactly 0 is "Perfect" in the former and
// "Uh_oh" in the latter.
const char* BingoAnimManager::EvaluationName(float age, bool speedRound) {
  if (speedRound) {
    if (age <= 0.0f) return "Uh_oh";
    if (age < 0.9f) return "Perfect";
    if (age < 1.8f) return "Good";
    return "Opps";
  }
  if (age < 0.0f) return "Uh_oh";
  if (age < 1.5f) return "Perfect";
  if (age < 3.0f) return "Good";
  return "Opps";
}

void BingoAnimManager::PlayAnim_SelectEvaluation(float age) {
  std::string clip = EvaluationName(age, facts_.speedRound);
  // Only the shown text is respelled; the clip keeps the name EvaluationName returned, since the
  // two are used separately.
  std::string shown = clip == "Uh_oh" ? "Uh-oh!" : clip == "Opps" ? "Oops" : clip + "!";
  playSingle(anim_select_evaluation_, clip, shown);
}

void BingoAnimManager::playSingle(Single& s, std::string clip, std::string shown) {
  s.clip = std::move(clip);
  // A repeat while the object still shows replaces its text and restarts the full time.
  s.left = kSingleShowSeconds;
  if (!s.object) return;
  s.object->setActive(true);
  if (s.text) s.text->setText(shown);
  auto* rect = s.object->getComponent<engine::ui::RectTransform>();
  // Starts small so that the tween pops it up; OutBack overshoots the final size slightly before
  // settling.
  rect->setLocalScale(0.6f);
  engine::motion::TweenManager::of(screen_.world())
      .tween(engine::motion::scaleTo(rect, 1.0f, 0.25f).ease(engine::motion::Ease::OutBack));
}

void BingoAnimManager::Update(float dt) {
  for (Single* s : {&anim_select_evaluation_, &anim_bingo_tips_, &anim_skill_add_time_, &anim_full_house_,
                    &anim_times_up_}) {
    // An entry that has run out is skipped from then on, so its object is hidden once and not on
    // each update.
    if (s->left <= 0.0f) continue;
    s->left -= dt;
    // Full house and times up stay until the score panel covers them.
    if (s->left <= 0.0f && s != &anim_full_house_ && s != &anim_times_up_ && s->object)
      s->object->setActive(false);
  }
}

void BingoAnimManager::PlayAnimaScoreChange(int offset) {
  // front() below needs at least one text in the pool.
  if (arr_eff_reduce_score_.empty()) return;
  const long long now = nowMillis();
  // Changes within a moment of the last text started (a claim scoring a line and its cells) show
  // as one summed text.
  const bool joins = last_effect_ && std::llabs(now - last_timestamp_) <= kScoreMergeMillis;
  FloatTextEffect* effect = last_effect_;
  if (joins) {
    offset += current_offset_;
  } else {
    // The first text is only the fallback when all are showing. The loop does not break, so the
    // last idle one is chosen.
    effect = arr_eff_reduce_score_.front();
    for (FloatTextEffect* e : arr_eff_reduce_score_)
      if (!e->object().activeSelf()) effect = e;
    // Joining does not renew this time, so the window runs from the first change: with changes at
    // 0, 80 and 160 ms, the second joins the first and the third starts a new text.
    last_timestamp_ = now;
    last_effect_ = effect;
  }
  current_offset_ = offset;
  // Negative numbers bring their own minus sign. Sign and colour follow the sum, so -50 joined by
  // +80 reads "+30" in the gain colour.
  const std::string content = offset < 0 ? std::to_string(offset) : "+" + std::to_string(offset);
  auto* text = effect->object().getComponent<Text>();
  text->setColor(offset < 0 ? kReduceScore : kAddScore);
  if (joins) {
    // Only the words and colour change here, so the motion already running is not started again.
    text->setText(content);
    return;
  }
  effect->object().setActive(true);
  SceneObject* shown = &effect->object();
  // Hiding the object is also what marks it as idle for the next choice from the pool.
  effect->SetText(content, [shown] { shown->setActive(false); });
}

int BingoAnimManager::floatingTextsShown() const {
  int n = 0;
  for (FloatTextEffect* e : arr_eff_reduce_score_) n += e->object().activeSelf() ? 1 : 0;
  return n;
}

}  // namespace bingo::ui
