#include "ui/bingo_anim_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/content_reader.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_description.h"
#include "engine/world.h"

namespace bingo::ui {
namespace {

using S = BingoAnimStatus;
using B = BingoBtnStatus;

// The director on a built round screen, with the round's facts under the test's control.
class Director : public ::testing::Test {
 protected:
  Director() : library(sprites, engine::ui::folderReader(BINGO_CONTENT_DIR)) {
    engine::ui::Screen::setSize(1080, 1920);
    engine::SceneObject* canvas = world.createObject("canvas");
    canvas->addComponent<engine::ui::RectTransform>();
    canvas->addComponent<engine::ui::Canvas>();
    auto loaded = library.load("screens/bingo_round.screen.json");
    EXPECT_TRUE(loaded) << loaded.error;
    screen = library.instantiate(*loaded.description, world, canvas);
  }
  BingoAnimManager make(bool buttonGroup, bool speed = false) {
    BingoAnimFacts f;
    f.hasBingo = [this] { return has; };
    f.bingoButtonGroup = buttonGroup;
    f.speedRound = speed;
    f.vibrate = [this] { ++vibrations; };
    f.nowMillis = [this] { return now; };
    BingoAnimManager d(*screen, std::move(f));
    d.InitGame();
    return d;
  }
  std::string text(const std::string& path) {
    return screen->find(path)->getComponent<engine::ui::Text>()->text();
  }

  engine::World world;
  engine::ui::SpriteStore sprites;
  engine::ui::ScreenLibrary library;
  engine::SceneObject* screen = nullptr;
  bool has = false;
  int vibrations = 0;
  long long now = 100000;
};

TEST_F(Director, BuffLooksWaitForEachOther) {
  BingoAnimManager d = make(true);
  // Speed during score: the score look stays; when the score buff ends the speed look with its
  // own level comes up.
  d.OnCue("score_buff", 2);
  d.OnCue("speed_buff", 3);
  EXPECT_EQ(d.currentStatus(), S::skill_AddScoreFactor);
  EXPECT_EQ(d.waitingStatus(), S::skill_AddSpawnFactor);
  EXPECT_EQ(d.backgroundClip(), "2skill");
  d.OnCue("score_buff_end", 0);
  EXPECT_EQ(d.currentStatus(), S::skill_AddSpawnFactor);
  EXPECT_EQ(d.currentLevel(), 3);
  EXPECT_EQ(d.backgroundClip(), "3skill");
  EXPECT_FLOAT_EQ(d.pitch(), 1.5f);
  d.OnCue("speed_buff_end", 0);
  EXPECT_EQ(d.currentStatus(), S::common);
  EXPECT_FLOAT_EQ(d.pitch(), 1.0f);
  EXPECT_FALSE(screen->find("anim_effects/anim_effect_icon")->activeSelf());

  // Speed ends first: the score look stays and the remembered speed look is forgotten.
  d.OnCue("score_buff", 1);
  d.OnCue("speed_buff", 1);
  d.OnCue("speed_buff_end", 0);
  EXPECT_EQ(d.currentStatus(), S::skill_AddScoreFactor);
  EXPECT_EQ(d.waitingStatus(), S::common);
  d.OnCue("score_buff_end", 0);
  EXPECT_EQ(d.currentStatus(), S::common);

  // Score during speed takes the screen and gives it back.
  d.OnCue("speed_buff", 2);
  d.OnCue("score_buff", 1);
  EXPECT_EQ(d.currentStatus(), S::skill_AddScoreFactor);
  EXPECT_EQ(text("anim_effects/anim_effect_icon/txt"), "SCORE BOOST Lv1");
  d.OnCue("score_buff_end", 0);
  EXPECT_EQ(d.currentStatus(), S::skill_AddSpawnFactor);
  EXPECT_EQ(d.currentLevel(), 2);
  // The timer bar follows only the look on screen.
  d.OnCue("score_buff_bar", 0.2f);
  d.OnCue("speed_buff_bar", 0.7f);
  EXPECT_FLOAT_EQ(screen->find("anim_effects/effect_timer_panel/fill_bar_bg/fill_bar")
                      ->getComponent<engine::ui::Image>()
                      ->fillAmount(),
                  0.7f);
}

TEST_F(Director, BingoButtonStates) {
  struct Step {
    bool has;
    float clock;
    B status;
    const char* clip;
  };
  // The bingo-button group: lights as soon as a line waits, turns urgent in the last ten seconds.
  {
    BingoAnimManager d = make(true);
    for (const Step& s : std::vector<Step>{{false, 50, B::BingoBtn_off, "Off"},
                                           {true, 50, B::BingoBtn_on, "Off_LightUp"},
                                           {true, 9, B::BingoBtn_last, "On_Last"},
                                           {true, 12, B::BingoBtn_on, "On"},
                                           {false, 12, B::BingoBtn_off, "On_Tap"},
                                           {true, 8, B::BingoBtn_on, "Off_LightUp"},
                                           {true, 8, B::BingoBtn_last, "On_Last"},
                                           {false, 8, B::BingoBtn_off, "Off"}}) {
      has = s.has;
      d.OnCue("clock", s.clock);
      EXPECT_EQ(d.bingoButtonStatus(), s.status) << s.has << " " << s.clock;
      EXPECT_EQ(d.bingoButtonClip(), s.clip) << s.has << " " << s.clock;
    }
  }
  // Other players: only in the last ten seconds and only while a line waits.
  {
    BingoAnimManager d = make(false);
    for (const Step& s : std::vector<Step>{{true, 50, B::BingoBtn_off, "Off"},
                                           {true, 10, B::BingoBtn_last, "On_Last"},
                                           {true, 11, B::BingoBtn_off, "Off"}}) {
      has = s.has;
      d.OnCue("clock", s.clock);
      EXPECT_EQ(d.bingoButtonStatus(), s.status) << s.clock;
      EXPECT_EQ(d.bingoButtonClip(), s.clip) << s.clock;
    }
  }
  // A claim: from off a tap look, from a lit button back to off.
  BingoAnimManager d = make(true);
  d.OnCue("bingo_button", 1);
  EXPECT_EQ(d.bingoButtonClip(), "Off_Tap");
  has = true;
  d.OnCue("clock", 40);
  d.OnCue("bingo_button", 1);
  EXPECT_EQ(d.bingoButtonStatus(), B::BingoBtn_off);
  EXPECT_EQ(d.bingoButtonClip(), "On_Tap");
  EXPECT_EQ(d.bingoButtonLoop(), "Off");
}

TEST_F(Director, TimingEvaluations) {
  struct Case {
    float age;
    bool speed;
    const char* clip;
  };
  for (const Case& c :
       {Case{-1, false, "Uh_oh"}, Case{0, false, "Perfect"}, Case{1.49f, false, "Perfect"},
        Case{1.5f, false, "Good"}, Case{2.99f, false, "Good"}, Case{3, false, "Opps"}, Case{0, true, "Uh_oh"},
        Case{0.89f, true, "Perfect"}, Case{0.9f, true, "Good"}, Case{1.8f, true, "Opps"}}) {
    EXPECT_STREQ(BingoAnimManager::EvaluationName(c.age, c.speed), c.clip) << c.age << " " << c.speed;
  }
  BingoAnimManager d = make(true);
  d.OnCue("timing", 0.2f);
  EXPECT_TRUE(screen->find("anim_effects/anim_select_evaluation")->activeSelf());
  EXPECT_EQ(text("anim_effects/anim_select_evaluation"), "Perfect!");
  d.Update(BingoAnimManager::kSingleShowSeconds + 0.01f);
  EXPECT_FALSE(screen->find("anim_effects/anim_select_evaluation")->activeSelf());
  d.OnCue("bingo_count", 2);
  EXPECT_EQ(text("anim_effects/anim_bingo_tips"), "BINGO x2");
  d.OnCue("add_time", 10);
  EXPECT_EQ(text("anim_effects/anim_skill_add_time"), "+10s");
  d.OnCue("letter_column", 4);
  EXPECT_EQ(d.numberLineClip(4), "note2");
  d.OnCue("letter_column", 2);
  EXPECT_EQ(d.numberLineClip(2), "note1");
}

TEST_F(Director, ScoreChangesWithinAMomentShowAsOneText) {
  BingoAnimManager d = make(true);
  const std::string pool = "anim_effects/score_texts/score_text_";
  auto shown = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < 6; ++i)
      if (screen->find(pool + std::to_string(i))->activeSelf()) out.push_back(text(pool + std::to_string(i)));
    return out;
  };
  // A line worth 500 and a 300-point cell bonus in one frame: one text, +800.
  d.OnCue("score_change", 500);
  now += 40;
  d.OnCue("score_change", 300);
  EXPECT_EQ(shown(), std::vector<std::string>{"+800"});
  // Later changes start their own text; a penalty shows red with its sign.
  now += 500;
  d.OnCue("score_change", -20);
  ASSERT_EQ(shown().size(), 2u);
  EXPECT_EQ(d.floatingTextsShown(), 2);
  bool red = false;
  for (int i = 0; i < 6; ++i) {
    auto* t = screen->find(pool + std::to_string(i))->getComponent<engine::ui::Text>();
    if (t->object().activeSelf() && t->text() == "-20") red = t->color().g < 0.5f;
  }
  EXPECT_TRUE(red);
  // The texts float away and hide.
  for (int i = 0; i < 120; ++i) world.tick(1.0f / 60);
  EXPECT_EQ(d.floatingTextsShown(), 0);
}

TEST_F(Director, ThreeVibrationsOncePerRound) {
  BingoAnimManager d = make(true);
  for (float clock : {90.0f, 61.0f, 60.9f, 45.0f, 30.5f, 70.0f, 30.0f, 10.9f, 5.0f, 0.0f})
    d.OnCue("clock", clock);
  EXPECT_EQ(vibrations, 3);
  EXPECT_EQ(d.vibrationStep(), 3);
  d.InitGame();
  d.OnCue("clock", 5.0f);
  EXPECT_EQ(vibrations, 4);  // a new round starts counting again
}

}  // namespace
}  // namespace bingo::ui
