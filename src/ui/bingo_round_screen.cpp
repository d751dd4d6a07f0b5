/*
 * Builds the round screen from a screen description, sends its button clicks to the round, and
 * writes the round's state into scene objects found by path. Create comes first, then Attach,
 * which stores the round and adds the click handlers that use it. The Show, Open and Play methods
 * push state in, while Update, driven by the frame time, ends button locks and cell flashes,
 * refreshes the countdown texts and advances the animation director. The lock timers are shared by
 * the click handlers, ShowCell and Update, which together decide when a cell can be tapped.
 */
#include "ui/bingo_round_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/vibration.h"
#include "data/const_string.h"
#include "foundation/q_string.h"

namespace bingo::ui {

using engine::SceneObject;
using engine::ui::Button;
using engine::ui::Color;
using engine::ui::Image;
using engine::ui::Text;
using round::BingoGameStatus;
using round::BingoNumberStatus;

namespace {

const Color kNumberInit{0.106f, 0.165f, 0.353f, 1};
const Color kNumberSelected{1, 1, 1, 1};
const Color kCellInit{0.957f, 0.965f, 1, 1};
const Color kCellDaubed{0.80f, 0.86f, 1, 1};
// Indexed by the level that ShowCell works out, 0 for Bingo_lv1 up to 3 for Bingo_lv4.
const std::array<Color, 4> kBingoLevel{Color{1, 0.83f, 0.30f, 1}, Color{1, 0.66f, 0.25f, 1},
                                       Color{0.95f, 0.45f, 0.30f, 1}, Color{0.85f, 0.30f, 0.60f, 1}};
// Both tables are indexed by skill type 1 to 5; entry 0 is the blank that callers fall back to for
// a type outside that range, so the two must keep the same six places.
const char* kSkillNames[] = {"", "Score x", "Pick", "Memory", "Speed", "+Time"};
const char* kSkillIcons[] = {"", "x2", "?", "M", ">>", "+s"};

}  // namespace

// Returns null and fills error when the description cannot be loaded or built; on success error is
// left as it was and the caller owns the screen.
std::unique_ptr<BingoRoundScreen> BingoRoundScreen::Create(engine::World& world,
                                                           engine::ui::ScreenLibrary& library,
                                                           SceneObject* parent, std::string& error) {
  engine::ui::ScreenLoadResult loaded = library.load(kDescription);
  if (!loaded) {
    error = std::string(kDescription) + ": " + loaded.error;
    return nullptr;
  }
  SceneObject* root = library.instantiate(*loaded.description, world, parent);
  if (!root) {
    error = std::string(kDescription) + ": cannot be built";
    return nullptr;
  }
  return std::unique_ptr<BingoRoundScreen>(new BingoRoundScreen(root, library.sprites()));
}

BingoRoundScreen::~BingoRoundScreen() = default;

// Looks up the balls and buttons once and keeps them. These lookups are used without a null check,
// so the description must hold every path named here, whereas setText and setActive pass over a
// missing one.
BingoRoundScreen::BingoRoundScreen(SceneObject* root, const engine::ui::SpriteStore& sprites)
    : root_(root), res_(sprites) {
  current_ball_ = std::make_unique<BingoBallItem>(*find("ball_spawner/current_ball"), res_);
  std::vector<SceneObject*> stripBalls;
  // One ball more than the strip shows, ball_0 to ball_4 for four places, so a new ball can come
  // in while the oldest is still shrinking.
  for (int k = 0; k < BingoBallStrip::MaxCacheBallsCount + 1; ++k)
    stripBalls.push_back(find("ball_spawner/ball_strip/ball_" + std::to_string(k)));
  ball_strip_ = std::make_unique<BingoBallStrip>(
      std::move(stripBalls), res_,
      find("ball_spawner/current_ball")->getComponent<engine::ui::RectTransform>()->anchoredPosition());
  for (int i = 0; i < 25; ++i) {
    cell_locks_[static_cast<std::size_t>(i)].button =
        find("grid_bingo/grid/item" + std::to_string(i))->getComponent<Button>();
  }
  for (int i = 0; i < 6; ++i) {
    // The number runs on across the two lines: 0 to 2 sit in panel_line_one and 3 to 5 in
    // panel_line_two, so i = 4 gives "panel_line_two/number_4".
    std::string path = std::string(i < 3 ? "MemorySelectUI/panel_select/panel_line_one/number_"
                                         : "MemorySelectUI/panel_select/panel_line_two/number_") +
                       std::to_string(i);
    memory_locks_[static_cast<std::size_t>(i)].button = find(path)->getComponent<Button>();
  }
  bingo_lock_.button = find("btn_bingo")->getComponent<Button>();
  // A notch lowers the top edge of the screen by the safe-area height.
  if (engine::ui::Canvas* canvas = engine::ui::Canvas::main(root->world())) {
    if (canvas->safeAreaTopInset() > 0.0f)
      canvas->applySafeAreaTop(*root->getComponent<engine::ui::RectTransform>());
  }
  // A director with empty facts stands in until Attach builds the real one, because Update and
  // PlayCue use director_ without a check.
  director_ = std::make_unique<BingoAnimManager>(*root, BingoAnimFacts{});
  // The screen starts hidden; ShowRoundScreen or ShowResult brings it up.
  root->setActive(false);
}

// Keeps a pointer to round, which must therefore outlive the screen's use of it. Call it once:
// each call adds its handlers to the buttons, so a second one would make a click act twice.
void BingoRoundScreen::Attach(round::BingoManager& round, std::function<long long()> nowMillis) {
  round_ = &round;
  BingoAnimFacts facts;
  // Asked anew at each call, unlike the button group and the speed flag below, which are read once
  // here and stay fixed for this director.
  facts.hasBingo = [this] { return round_->Grid().HasBingo(); };
  facts.bingoButtonGroup = round.GameData().IsBingoBtnBCGroup();
  facts.speedRound = round.GameData().is_speed_mode;
  facts.vibrate = [this] { Vibrate(); };
  facts.nowMillis = std::move(nowMillis);
  facts.musicPitch = [](float pitch) { engine::Audio::current().setMusicPitch(pitch); };
  // Replaces the constructor's director, so anything set on that one earlier, such as the speed
  // look, does not carry over.
  director_ = std::make_unique<BingoAnimManager>(*root_, std::move(facts));
  for (int i = 0; i < 25; ++i) {
    Lock& l = cell_locks_[static_cast<std::size_t>(i)];
    // Capturing l by reference works because it is an element of a member array, which stays in
    // place as long as the screen does.
    l.button->onClick().add([this, i, &l] {
      // Locking comes before the tap is passed on, so a ShowCell for this cell during TapCell
      // finds the lock running and keeps the button off.
      lock(l, kCellLock);
      round_->TapCell(i);
    });
  }
  for (int i = 0; i < 6; ++i) {
    Lock& l = memory_locks_[static_cast<std::size_t>(i)];
    l.button->onClick().add([this, i, &l] {
      lock(l, kMemoryLock);
      // The number is read at click time, so the handler added once here follows whatever
      // ShowMemorySelect last put on the button.
      round_->TapMemoryNumber(memory_numbers_[static_cast<std::size_t>(i)]);
    });
  }
  bingo_lock_.button->onClick().add([this] {
    lock(bingo_lock_, kBingoLock);
    round_->PressBingo();
  });
  // Slots 0 and 1, the same two that ShowSkillSlot accepts.
  for (int s = 0; s < 2; ++s) {
    find("skill_bar/skill_" + std::to_string(s))->getComponent<Button>()->onClick().add([this, s] {
      round_->UseSkillSlot(s);
    });
  }
  find("ball_spawner/btn_called_numbers")->getComponent<Button>()->onClick().add([this] {
    round_->ToggleCalledNumbers();
  });
  find("top_panel/btn_pause")->getComponent<Button>()->onClick().add([this] { onPause(); });
  find("top_panel/btn_how_to_play")->getComponent<Button>()->onClick().add([this] { round_->OnClickHowToPlayBtn(); });
  find("HowToPlayPanel/panel/btn_close")->getComponent<Button>()->onClick().add([this] {
    setActive("HowToPlayPanel", false);
    round_->ResumeGame();
  });
  find("PausePanel/panel/btn_resume")->getComponent<Button>()->onClick().add([this] {
    closePause();
    round_->ResumeGame();
  });
  // Leaving closes the panel and ends the round directly, without resuming it first.
  find("PausePanel/panel/btn_exit")->getComponent<Button>()->onClick().add([this] {
    closePause();
    round_->GameEndNow();
  });
  find("TimesUpDialog/panel/btn_confirm")->getComponent<Button>()->onClick().add([this] {
    setActive("TimesUpDialog", false);
    round_->ConfirmTimesUp();
  });
  find("SkillGuidePanel/skill_tips/btn_continue")->getComponent<Button>()->onClick().add([this] {
    round_->SkillGuide().CloseUIAndResumeGame();
  });
  find("LeakGuidePanel")->getComponent<Button>()->onClick().add([this] {
    round_->LeakGuide().CloseUIAndResumeGame();
  });
  // Each step's panel is itself a button, and a click on it asks the tutorial for the next step
  // without saying which step was clicked.
  for (int step = 0; step < round::BingoTutorialManager::kSteps; ++step) {
    find("TutorialPanel/step_" + std::to_string(step))->getComponent<Button>()->onClick().add([this] {
      round_->Tutorial().OnClickNextStep();
    });
  }
  find("TutorialPanel/btn_skip")->getComponent<Button>()->onClick().add([this] {
    round_->Tutorial().SkipGuide();
  });
  find("ScorePanel/panel/btn_close")->getComponent<Button>()->onClick().add([this] {
    setActive("ScorePanel", false);
    // The continue callback is optional; without one the panel just closes.
    if (on_continue_) on_continue_();
  });
}

void BingoRoundScreen::Vibrate() {
  ++vibrations_;
  engine::Vibration::current().vibrate(engine::Vibration::kShortMillis);
}

void BingoRoundScreen::onPause() {
  round_->OnClickPauseBtn();
}

// Shows the seconds given by the caller at once; from then on Update rewrites the label while the
// panel is open, provided there is a server clock.
void BingoRoundScreen::OpenPausePanel(int secondsLeft) {
  setActive("PausePanel", true);
  showTimeLeft("PausePanel/panel/txt_time_left", secondsLeft);
}

void BingoRoundScreen::OpenHowToPlay(int secondsLeft) {
  setActive("HowToPlayPanel", true);
  showTimeLeft("HowToPlayPanel/panel/txt_time_left", secondsLeft);
}

// Writes minutes and two-digit seconds: 75 gives "1:15" and 5 gives "0:05". A time already past
// counts as zero, so the label does not go negative.
void BingoRoundScreen::showTimeLeft(std::string_view label, long long secondsLeft) {
  const long long left = std::max(0LL, secondsLeft);
  char text[48];
  std::snprintf(text, sizeof text, "Time left: %lld:%02lld", left / 60, left % 60);
  setText(label, text);
}

void BingoRoundScreen::showPauseTimeLeft() {
  if (!server_seconds_) return;  // without a clock the time given at the opening stays
  // FinalTimer is taken as an end time in seconds on the same clock as server_seconds_: an end at
  // 1000 with the clock at 925 leaves 75, shown as "1:15".
  const long long left = round_->FinalTimer() - server_seconds_();
  if (activeAt("PausePanel")) showTimeLeft("PausePanel/panel/txt_time_left", left);
  if (activeAt("HowToPlayPanel")) showTimeLeft("HowToPlayPanel/panel/txt_time_left", left);
}

// The order of the tests decides what Back does. The time-up and score panels are left to their
// own buttons, an open pause or help panel closes and resumes the round, a guide closes through
// its own manager, and with none of these open Back asks for a pause. Before Attach there is no
// round, so nothing happens.
void BingoRoundScreen::OnBack() {
  if (!round_ || activeAt("TimesUpDialog") || activeAt("ScorePanel")) return;
  if (activeAt("PausePanel") || activeAt("HowToPlayPanel")) {
    closePause();
    setActive("HowToPlayPanel", false);
    round_->ResumeGame();
  } else if (activeAt("SkillGuidePanel")) {
    round_->SkillGuide().CloseUIAndResumeGame();
  } else if (activeAt("LeakGuidePanel")) {
    round_->LeakGuide().CloseUIAndResumeGame();
  } else {
    onPause();
  }
}

void BingoRoundScreen::closePause() {
  setActive("PausePanel", false);
}

// Switches the button off for the given seconds; Update counts left down and switches it on again.
// Locking a button that is already locked restarts its time.
void BingoRoundScreen::lock(Lock& l, float seconds) {
  l.left = seconds;
  l.button->setInteractable(false);
}

void BingoRoundScreen::Update(float dt) {
  auto release = [dt](Lock& l) {
    // A lock that is not running must leave its button alone. Otherwise each frame would switch on
    // buttons that ShowCell had switched off.
    if (l.left <= 0.0f) return;
    l.left -= dt;
    if (l.left <= 0.0f) l.button->setInteractable(true);
  };
  for (std::size_t i = 0; i < cell_locks_.size(); ++i) {
    // A daubed cell stays untappable whatever its lock says.
    if (cell_locks_[i].left > 0.0f && cell_locks_[i].left - dt <= 0.0f && round_ &&
        round_->Grid().GetGridNumberStatus(static_cast<int>(i)) != 0) {
      // Ends the lock by hand, without the setInteractable(true) that release would do.
      cell_locks_[i].left = 0.0f;
      continue;
    }
    release(cell_locks_[i]);
    // One timer serves both the penalty mark and the hit animation of a cell, so they are hidden
    // together and a later one extends the earlier.
    if (flash_left_[i] > 0.0f) {
      flash_left_[i] -= dt;
      if (flash_left_[i] <= 0.0f) {
        std::string base = "grid_bingo/grid/item" + std::to_string(i);
        setActive(base + "/img_penalties", false);
        setActive(base + "/anim_bingo_hit", false);
      }
    }
  }
  for (Lock& l : memory_locks_) release(l);
  release(bingo_lock_);
  if (round_ && (activeAt("PausePanel") || activeAt("HowToPlayPanel"))) showPauseTimeLeft();
  // Rounding up and taking one off turns the time left into the shown count: 3.2 s gives 4 - 1 =
  // 3, 1.5 s gives 2 - 1 = 1, and 0.7 s gives 1 - 1 = 0, which shows as "GO!".
  if (round_ && round_->MainStatus() == BingoGameStatus::Begin) {
    // 4 s of countdown: 3, 2, 1, then "GO!" in the last second.
    const int n = static_cast<int>(std::ceil(round_->StatusTimer())) - 1;
    setText("panel_begin_timer/txt_count", n > 0 ? std::to_string(n) : "GO!");
    setActive("panel_begin_timer/txt_ready", n > 0);  // "GO!" stands alone
  }
  // Runs even without a round, on the constructor's director.
  director_->Update(dt);
}

// A missing object or one without a Text gives a marker holding the path, which tells it apart
// from a label that is really empty.
std::string BingoRoundScreen::textAt(std::string_view path) const {
  SceneObject* o = find(path);
  Text* t = o ? o->getComponent<Text>() : nullptr;
  return t ? t->text() : std::string("<no text at ") + std::string(path) + ">";
}

// Counts the parents too: an object that is switched on inside a hidden panel is reported as not
// active, and so is everything while the root is hidden.
bool BingoRoundScreen::activeAt(std::string_view path) const {
  SceneObject* o = find(path);
  return o && o->activeInHierarchy();
}

// Falls back to the plain world position when the world has no main canvas.
engine::ui::Vec2 BingoRoundScreen::cellScreenPosition(int cell) const {
  auto* rect = find("grid_bingo/grid/item" + std::to_string(cell))->getComponent<engine::ui::RectTransform>();
  engine::ui::Canvas* canvas = engine::ui::Canvas::main(root_->world());
  return canvas ? canvas->worldToScreen(rect->worldPosition()) : rect->worldPosition();
}

// A path that leads nowhere, or to an object without a Text, is passed over silently.
void BingoRoundScreen::setText(std::string_view path, std::string_view text) {
  if (SceneObject* o = find(path))
    if (Text* t = o->getComponent<Text>()) t->setText(text);
}

void BingoRoundScreen::setActive(std::string_view path, bool active) {
  if (SceneObject* o = find(path)) o->setActive(active);
}

void BingoRoundScreen::ShowRoundScreen(bool shown) {
  root_->setActive(shown);
}

// Sets the first count at once so the panel does not open on the text of an earlier countdown;
// Update takes over while the round's status is Begin.
void BingoRoundScreen::ShowBeginPanel(bool shown) {
  setActive("panel_begin_timer", shown);
  if (!shown) return;
  setText("panel_begin_timer/txt_count", "3");
  setActive("panel_begin_timer/txt_ready", true);
}

void BingoRoundScreen::ShowGameTimer(std::string_view text) {
  setText("top_panel/bg_txt_level_timer/txt_game_timer", text);
}

void BingoRoundScreen::ShowScore(int total) {
  setText("top_panel/bg_txt_score/txt_score", std::to_string(total));
}

void BingoRoundScreen::ShowScoreFactor(bool shown) {
  setActive("top_panel/txt_score_factor", shown);
}

void BingoRoundScreen::ShowHowToPlayButton(bool shown) {
  setActive("top_panel/btn_how_to_play", shown);
}

// Swaps the normal and speed versions of the banner, background and grid title, exactly one of
// each pair being shown, then recolours the panels. It can be called again in either direction,
// since both cases set every object.
void BingoRoundScreen::ApplyRoundLook(bool speed) {
  setActive("ball_spawner/anim_top_banner", !speed);
  setActive("ball_spawner/speedup_top_anime", speed);
  setActive("bg_panel/anim_main_bg", !speed);
  setActive("bg_panel/speedup_anim_main_bg", speed);
  setActive("grid_bingo/grid_bingo_title", !speed);
  setActive("grid_bingo/grid_bingo_title_speedup", speed);
  // The speed colours are read from the Images under speedup_res, so they are changed in the
  // screen description, while the normal ones are the constants below.
  auto colourOf = [this](std::string_view path) { return find(path)->getComponent<Image>()->color(); };
  static const Color kGrid{0.169f, 0.247f, 0.525f, 1}, kTop{0.106f, 0.165f, 0.353f, 0.93f},
      kBanner{0.055f, 0.094f, 0.22f, 1};
  const Color grid = speed ? colourOf("speedup_res/grid_bingo") : kGrid;
  const Color top = speed ? colourOf("speedup_res/top_panel") : kTop;
  const Color banner = speed ? colourOf("speedup_res/banner_img") : kBanner;
  find("grid_bingo")->getComponent<Image>()->setColor(grid);
  find("top_panel")->getComponent<Image>()->setColor(top);
  find("top_panel/bg_txt_score")->getComponent<Image>()->setColor(banner);
  find("top_panel/bg_txt_level_timer")->getComponent<Image>()->setColor(banner);
  // Goes to the present director, so after a later Attach it is the round's own speed flag that
  // counts.
  director_->SetSpeedRound(speed);
}

void BingoRoundScreen::OpenTimesUpDialog(std::string_view titleKey, std::string_view descriptionKey) {
  // The language texts of the two keys; the keys themselves when a text is missing.
  setText("TimesUpDialog/panel/txt_title", titleKey == "dialog_title_timesup" ? "Time's up" : titleKey);
  // A key other than the known one is shown as it stands.
  setText("TimesUpDialog/panel/txt_des", descriptionKey == "dialog_des_timesup"
                                             ? "The round's time limit has passed while it was paused."
                                             : descriptionKey);
  setActive("PausePanel", false);
  setActive("TimesUpDialog", true);
}

// Brings one cell to the look of its status. It can be called in any order of statuses, because
// the marks and the button are set anew each time before the switch deals with label and plate. An
// index outside 0 to 24 is ignored.
void BingoRoundScreen::ShowCell(int index, int number, BingoNumberStatus status) {
  if (index < 0 || index >= 25) return;
  const std::size_t i = static_cast<std::size_t>(index);
  cell_numbers_[i] = number;
  std::string base = "grid_bingo/grid/item" + std::to_string(index);
  SceneObject* cell = find(base);
  auto* label = find(base + "/txt_number")->getComponent<Text>();
  Button* button = cell_locks_[i].button;
  const bool tappable = status == BingoNumberStatus::Init;
  // A running lock wins over an Init status; Update then switches the button on when the lock
  // ends.
  button->setInteractable(tappable && cell_locks_[i].left <= 0.0f);
  setActive(base + "/img_skill_selected", false);
  setActive(base + "/anim_number_selected", status == BingoNumberStatus::SkillSelected);
  setActive(base + "/img_number_selected", status == BingoNumberStatus::Selected);
  // Bingo_lv1 to Bingo_lv4 give 0 to 3, and other statuses fall outside that range. With Bingo_lv1
  // at 3, status 5 gives level 2, while Init at 0 gives -3.
  const int level = static_cast<int>(status) - static_cast<int>(BingoNumberStatus::Bingo_lv1);
  const bool bingo = level >= 0 && level < 4;
  setActive(base + "/img_bg", bingo);
  switch (status) {
    case BingoNumberStatus::Init:
      // Index 12 is the centre of the 5 x 5 grid; it reads "FREE" only when it has no number of
      // its own.
      label->setText(index == 12 && number == 0 ? "FREE" : std::to_string(number));
      label->object().setActive(true);
      label->setColor(kNumberInit);
      cell->getComponent<Image>()->setColor(kCellInit);
      break;
    case BingoNumberStatus::Selected:
      label->setText(index == 12 && number == 0 ? "FREE" : std::to_string(number));
      label->object().setActive(true);
      label->setColor(kNumberSelected);
      cell->getComponent<Image>()->setColor(kCellDaubed);
      break;
    // A cell with a number keeps its label as it is here; the change shows through
    // anim_number_selected, set above.
    case BingoNumberStatus::SkillSelected:
      // The free centre comes daubed this way, without a number.
      if (number == 0) {
        label->setText("FREE");
        label->setFontSize(40);
        label->object().setActive(true);
        label->setColor(kNumberSelected);
      }
      break;
    // The number gives way to the bingo badge, so the label is hidden rather than emptied.
    default:
      label->object().setActive(false);
      if (bingo) {
        // The level's badge; the coloured plate with its text where the badge is missing.
        auto* plate = find(base + "/img_bg")->getComponent<Image>();
        auto badge = res_.GetBingoIcon(static_cast<int>(status));
        // The text belongs to the fallback plate. This test has to come before the badge is moved
        // into the plate, which empties the pointer.
        setActive(base + "/img_bg/txt_level", badge == nullptr);
        if (badge) {
          plate->setSprite(std::move(badge));
          // White replaces a level colour that an earlier fallback may have left on the plate.
          plate->setColor(Color{1, 1, 1, 1});
        } else {
          plate->setColor(kBingoLevel[static_cast<std::size_t>(level)]);
          // One star for each level: level 2 here, which is Bingo_lv3, gives three stars under
          // "BINGO".
          setText(base + "/img_bg/txt_level",
                  "BINGO\n" + std::string(static_cast<std::size_t>(level + 1), '*'));
        }
      }
      break;
  }
}

// Shows the mark for half a second; Update hides it when flash_left_ runs out.
void BingoRoundScreen::PlayCellPenalty(int index) {
  if (index < 0 || index >= 25) return;
  setActive("grid_bingo/grid/item" + std::to_string(index) + "/img_penalties", true);
  flash_left_[static_cast<std::size_t>(index)] = 0.5f;
}

// Shares flash_left_ with the penalty mark, and plays the same animation whatever clip is named.
void BingoRoundScreen::PlayCellHit(int index, std::string_view /*clip*/) {
  if (index < 0 || index >= 25) return;
  setActive("grid_bingo/grid/item" + std::to_string(index) + "/anim_bingo_hit", true);
  flash_left_[static_cast<std::size_t>(index)] = 0.5f;
}

// Grows the cell to 1.12 and back in 0.24 s. Setting the scale to 1 first lets a pulse start from
// the normal size even when another was cut off halfway.
void BingoRoundScreen::PulseCell(int index) {
  if (index < 0 || index >= 25) return;
  auto* rect =
      find("grid_bingo/grid/item" + std::to_string(index))->getComponent<engine::ui::RectTransform>();
  rect->setLocalScale(1.0f);
  engine::motion::TweenManager::of(root_->world())
      .sequence(rect)
      .append(engine::motion::scaleTo(rect, 1.12f, 0.12f))
      .append(engine::motion::scaleTo(rect, 1.0f, 0.12f))
      .guardedBy(rect);
}

void BingoRoundScreen::showBall(SceneObject* ball, int number) {
  // The item is a short-lived wrapper: picture and label live in the scene object, so they stay
  // after it is gone. It suits balls that are not animated.
  if (ball) BingoBallItem(*ball, res_).ResetBallNumber(number);
}

void BingoRoundScreen::ShowCurrentBall(int number) {
  current_ball_->SpawnBall(number);
  // The bar counts down to the next ball from the first ball on.
  setActive("ball_spawner/img_active_timer_bar_bg", number > 0);
}

void BingoRoundScreen::ShowBallCountdown(float fill) {
  find("ball_spawner/img_active_timer_bar_bg/img_active_timer_bar")
      ->getComponent<Image>()
      ->setFillAmount(fill);
}

void BingoRoundScreen::AddCacheBall(int number) {
  ball_strip_->AddCacheBall(number);
}

void BingoRoundScreen::ResetBalls() {
  // Number 0 clears the current ball and hides the countdown bar with it; the strip then takes
  // back its own balls, moving ones included.
  ShowCurrentBall(0);
  ball_strip_->ResetBalls();
}

// The list does not follow the round by itself: a call while it is open rewrites all its entries,
// and closing leaves them as they were.
void BingoRoundScreen::ShowCalledNumbers(bool open,
                                         const std::array<bool, round::BingoConst::MaxNumber>& called) {
  setActive("SpawedNumbersUI", open);
  if (!open) return;
  // The 75 numbers in rows by letter column; a called number is lit, its number dark on it.
  static const Color kCalledNumber{0.106f, 0.165f, 0.353f, 1}, kWaitingNumber{0.5f, 0.56f, 0.75f, 1};
  for (int i = 0; i < round::BingoConst::MaxNumber; ++i) {
    const bool lit = called[static_cast<std::size_t>(i)];
    // The same index i from 0 picks the flag, the entry and the mask inside it, whose name repeats
    // the index.
    const std::string base = "SpawedNumbersUI/number_" + std::to_string(i);
    setActive(base + "/mask_item_" + std::to_string(i), lit);
    find(base + "/txt_number")->getComponent<Text>()->setColor(lit ? kCalledNumber : kWaitingNumber);
  }
}

void BingoRoundScreen::ShowSkillSlot(int slot, const round::SkillSlotLook& look) {
  if (slot < 0 || slot > 1) return;
  std::string base = "skill_bar/skill_" + std::to_string(slot);
  // An unknown type becomes 0, which keeps the table lookups in range and gives a blank name and
  // no icon.
  const int type = look.type >= 1 && look.type <= 5 ? look.type : 0;
  setText(base + "/txt_name", kSkillNames[type]);
  // GetSkillIcon gives null below level 1, so a skill at level 0 borrows the picture of level 1;
  // the level marks below still show none.
  auto icon = res_.GetSkillIcon(type, std::max(look.level, 1));
  // The text stands in for a missing picture, and must be decided before icon is moved away.
  setActive(base + "/img_icon/txt_icon", icon == nullptr);
  setText(base + "/img_icon/txt_icon", kSkillIcons[type]);
  if (icon) {
    auto* image = find(base + "/img_icon")->getComponent<Image>();
    image->setSprite(std::move(icon));
    image->setColor(Color{1, 1, 1, 1});
  }
  // Levels past the marks the slot has show every mark, never more.
  const int shown = std::clamp(look.level, 0, kLevelMarks);
  // Marks are numbered from 1, so level 2 lights level_1 and level_2 and switches the others off.
  for (int n = 1; n <= kLevelMarks; ++n) setActive(base + "/level/level_" + std::to_string(n), n <= shown);
  find(base + "/img_energy_fillbar_bg/img_energy_fillbar")
      ->getComponent<Image>()
      ->setFillAmount(std::clamp(look.fill, 0.0f, 1.0f));
  setActive(base + "/anim_skill_active", look.usable);
  // The glow and the button follow the same flag, so a slot that does not glow cannot be pressed.
  find(base)->getComponent<Button>()->setInteractable(look.usable);
}

// Expects to be called again whenever the count or the time changes, since the texts and the bar
// hold the values of the last call. Closing skips them.
void BingoRoundScreen::ShowCustomSelect(bool open, int selected, int max, float fill, int seconds) {
  setActive("CustomSelectUI", open);
  if (!open) return;
  setText("CustomSelectUI/txt_des",
          "Please daub " + std::to_string(selected) + "/" + std::to_string(max) + " numbers");
  find("CustomSelectUI/img_fill_bar_bg/img_fill_bar")->getComponent<Image>()->setFillAmount(fill);
  setText("CustomSelectUI/txt_timer", std::to_string(seconds));
}

void BingoRoundScreen::ShowMemorySelect(int state, const std::vector<int>& offered,
                                        const std::vector<int>& picked, int toPick, float fill, int seconds) {
  // State 1 is the picking step and 2 the daubing step; any other value hides the whole panel, and
  // the two inner panels are not shown together.
  const bool picking = state == 1, daubing = state == 2;
  setActive("MemorySelectUI", picking || daubing);
  setActive("MemorySelectUI/panel_select", picking);
  setActive("MemorySelectUI/panel_daub", daubing);
  if (picking) {
    // Offers beyond the six buttons are left out, which keeps the loop inside memory_numbers_.
    const int count = static_cast<int>(std::min<std::size_t>(offered.size(), memory_numbers_.size()));
    for (int i = 0; i < 6; ++i) {
      // A button without an offer gets 0, which hides it and clears the number its click handler
      // would send.
      const int n = i < count ? offered[static_cast<std::size_t>(i)] : 0;
      memory_numbers_[static_cast<std::size_t>(i)] = n;
      SceneObject* button = &memory_locks_[static_cast<std::size_t>(i)].button->object();
      button->setActive(n > 0);
      if (n > 0) showBall(button, n);
      const bool isPicked = std::find(picked.begin(), picked.end(), n) != picked.end();
      // Searched from the button itself, not from the screen's root, so each button finds its own
      // mark.
      button->find("img_number_selected")->setActive(n > 0 && isPicked);
    }
    // The second line holds buttons 3 to 5, so it is needed from the fourth offer on.
    setActive("MemorySelectUI/panel_select/panel_line_two", count > 3);
    // toPick counts the picks still to make; the label shows them out of all the picks.
    const int left = std::max(0, toPick);
    // With 2 picks to make and 1 made, left is 2 and all is 3, so the total stays the same while
    // the player picks.
    const int all = left + static_cast<int>(picked.size());
    setText("MemorySelectUI/panel_select/txt_des",
            "Please pick " + std::to_string(left) + "/" + std::to_string(all) + "numbers");
    find("MemorySelectUI/panel_select/stepOne_fill_bar_bg/stepOne_fill_bar")
        ->getComponent<Image>()
        ->setFillAmount(fill);
    setText("MemorySelectUI/panel_select/stepOne_txt_timer", std::to_string(seconds));
  }
  if (daubing) {
    for (int k = 0; k < 3; ++k) {
      SceneObject* ball = find("MemorySelectUI/panel_daub/selected_balls/ball_" + std::to_string(k));
      // The panel has three places; those past the number of picks are hidden, and picks past the
      // third are not shown.
      const bool has = k < static_cast<int>(picked.size());
      ball->setActive(has);
      if (has) showBall(ball, picked[static_cast<std::size_t>(k)]);
    }
    find("MemorySelectUI/panel_daub/stepTwo_fill_bar_bg/stepTwo_fill_bar")
        ->getComponent<Image>()
        ->setFillAmount(fill);
    setText("MemorySelectUI/panel_daub/stepTwo_txt_timer", std::to_string(seconds));
  }
}

void BingoRoundScreen::ShowTutorialPanel(bool shown) {
  setActive("TutorialPanel", shown);
}

void BingoRoundScreen::ShowTutorialStep(int step, bool shown) {
  setActive("TutorialPanel/step_" + std::to_string(step), shown);
}

// Writes to the same label as ShowScore, so the later of the two calls is what the player sees.
void BingoRoundScreen::ShowScoreLabel(std::string_view text) {
  setText("top_panel/bg_txt_score/txt_score", text);
}

void BingoRoundScreen::ShowSkillGuide(bool open, int type, int level, float factor, int seconds) {
  setActive("SkillGuidePanel", open);
  if (!open) return;
  // The same fallback to type 0 as in ShowSkillSlot; here it also leaves the description empty.
  const int t = type >= 1 && type <= 5 ? type : 0;
  const std::string id = std::to_string(t);
  // The language texts of the skill: its name, and its description with the factor and twice it.
  setText("SkillGuidePanel/skill_tips/name", data::ConstString::GetString(kSkillNameId + id));
  // The text receives the factor and its double as two arguments: a factor of 1.5 passes 1.5 and
  // 3.0.
  setText("SkillGuidePanel/skill_tips/des",
          t ? foundation::QString::FormatWith(data::ConstString::GetString(kSkillDescriptionId + id),
                                              static_cast<double>(factor), static_cast<double>(factor) * 2.0)
            : std::string());
  auto icon = res_.GetSkillIcon(t, std::max(level, 1));
  setActive("SkillGuidePanel/skill_tips/icon/txt", icon == nullptr);
  setText("SkillGuidePanel/skill_tips/icon/txt", kSkillIcons[t]);
  if (icon) {
    auto* image = find("SkillGuidePanel/skill_tips/icon")->getComponent<Image>();
    image->setSprite(std::move(icon));
    image->setColor(Color{1, 1, 1, 1});
  }
  // Shows the marker of the skill's type and hides the other four; type 0 hides all five.
  for (int n = 1; n <= 5; ++n)
    setActive("SkillGuidePanel/skill_tips/level/skill_" + std::to_string(n), n == t);
  // The lower bound of 1 keeps the path on an existing marker when the type is unknown; that
  // marker is hidden then, so its text does not show.
  setText("SkillGuidePanel/skill_tips/level/skill_" + std::to_string(std::max(t, 1)) + "/txt",
          "Level " + std::to_string(level) + " reached");
  setText("SkillGuidePanel/skill_tips/timer", std::to_string(seconds) + "s");
}

// Opens the hint and puts its highlight over the given cell. The text and the position are set
// only for a cell from 0 to 24.
void BingoRoundScreen::ShowLeakGuide(bool open, int cell, int seconds) {
  setActive("LeakGuidePanel", open);
  if (!open || cell < 0 || cell >= 25) return;
  setText("LeakGuidePanel/Light_Ball/panel_teacher/txt_content",
          foundation::QString::FormatWith(data::ConstString::GetString(kCalledNumberGuideId), seconds));
  auto* cellRect =
      find("grid_bingo/grid/item" + std::to_string(cell))->getComponent<engine::ui::RectTransform>();
  // The highlight and the cell have different parents, so the world position is copied; an
  // anchored position would be read against the wrong parent.
  find("LeakGuidePanel/Light_Ball/anim_hightlight")
      ->getComponent<engine::ui::RectTransform>()
      ->setWorldPosition(cellRect->worldPosition());
}

void BingoRoundScreen::PlayCue(std::string_view cue, float value) {
  director_->OnCue(cue, value);
}

// Fills the score panel from the finished round. The numbers are shown as the result gives them,
// the total included, which is not added up here.
void BingoRoundScreen::ShowResult(const round::BingoToLuaGameData& result, std::string_view verdict) {
  static const char* kEnds[] = {"", "You left the round", "Time over", "Full house!", "No balls left"};
  const int end = result.events.room_close_type;
  // Close types 1 to 4 pick a text, 3 giving "Full house!"; any other value gives an empty line
  // rather than reading outside the table.
  setText("ScorePanel/panel/txt_end", end >= 1 && end <= 4 ? kEnds[end] : "");
  const auto& s = result.score;
  setText("ScorePanel/panel/txt_breakdown",
          "Daubs\nBingo lines\nMulti-line bonus\nMultiplier bonus\nTime bonus\nPenalties");
  // Names and values are two separate labels matched line by line, so a row added or moved in one
  // must be added or moved in the other.
  setText("ScorePanel/panel/txt_values",
          std::to_string(s.daub_score) + "\n" + std::to_string(s.bingo_score) + "\n" +
              std::to_string(s.multi_bingo_score) + "\n" + std::to_string(s.extra_score) + "\n" +
              std::to_string(s.time_score) + "\n" + std::to_string(s.penalties));
  setText("ScorePanel/panel/txt_total", "Total " + std::to_string(s.total));
  setText("ScorePanel/panel/txt_verdict", verdict);
  // The root may be hidden by now, and the score panel is visible only while the root is active.
  root_->setActive(true);
  setActive("ScorePanel", true);
}

}  // namespace bingo::ui
