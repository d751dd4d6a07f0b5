// A whole frame of the desktop client on a 500-object screen with 50 texts, drawn by SDL's
// software renderer at 540 x 960, and the screen model's part of it alone (frame step, layout,
// draw list and text meshes). Each frame a timer text changes and a ball moves, as on a round
// screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/sdl/offscreen_target.h"
#include "engine/sdl/screen_renderer.h"
#include "engine/sdl/ttf_font_metrics.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_reader.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_store.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace {

namespace ui = bingo::engine::ui;
namespace sdl = bingo::engine::sdl;

constexpr int kWidth = 540;
constexpr int kHeight = 960;

// Members are destroyed in reverse order, so the renderer goes before the target, the sprite
// textures and the fonts it was built from. Keep that order when adding fields.
struct RenderScreen {
  bingo::engine::World world;
  sdl::TtfFontMetrics fonts;
  ui::SpriteStore sprites;
  std::unique_ptr<sdl::OffscreenTarget> target;
  std::unique_ptr<sdl::ScreenRenderer> renderer;
  ui::Canvas* canvas = nullptr;
  ui::Text* timer = nullptr;
  ui::RectTransform* ball = nullptr;
  std::vector<ui::Text*> texts;
  int objects = 0;
  int frame = 0;

  ui::RectTransform* add(const std::string& name, bingo::engine::SceneObject* parent, ui::Vec2 pos,
                         ui::Vec2 size) {
    // Counts the canvas too: 1 + 10 panels x (1 panel + 44 pictures + 5 texts) = 501, the number
    // the full-frame benchmark checks.
    ++objects;
    auto* r = world.createObject(name, parent)->addComponent<ui::RectTransform>();
    r->setAnchoredPosition(pos);
    r->setSizeDelta(size);
    return r;
  }
  ui::Image* image(ui::RectTransform* r, const char* sprite, ui::ImageType type = ui::ImageType::Simple) {
    auto* i = r->object().addComponent<ui::Image>();
    i->setSprite(sprites.find(sprite));
    i->setType(type);
    return i;
  }

  RenderScreen() {
    // The current metrics are a process-wide pointer to a member of this object, set here before
    // the first text exists and cleared again in the destructor.
    ui::FontMetrics::setCurrent(&fonts);
    sprites.loadAtlas("screens/atlases/ui.atlas.json", ui::folderReader(BINGO_CONTENT_DIR));
    std::string error;
    target = sdl::OffscreenTarget::create(kWidth, kHeight, error);
    renderer = std::make_unique<sdl::ScreenRenderer>(target->renderer(), sprites.textures(), &fonts);
    // The screen model gets the same size as the pixel target.
    ui::Screen::setSize(kWidth, kHeight);
    auto* root = add("canvas", nullptr, {0, 0}, {0, 0});
    canvas = root->object().addComponent<ui::Canvas>();
    image(root, "ui_bg");
    root->setAnchors({0, 0}, {1, 1});
    const char* cells[3] = {"cell_normal", "cell_daubed", "cell_called"};
    // 10 panels of 49 objects: 44 pictures (sliced buttons, cells, radial fills) and 5 texts.
    for (int p = 0; p < 10; ++p) {
      // Even panels go left and odd ones right, with a new row every two panels: p = 3 gives x =
      // 260 and y = 760 - 380 * 1 = 380.
      auto* panel = add("panel" + std::to_string(p), &root->object(),
                        {p % 2 ? 260.0f : -260.0f, 760.0f - 380.0f * (p / 2)}, {500, 360});
      image(panel, "ui_panel", ui::ImageType::Sliced);
      for (int k = 0; k < 44; ++k) {
        // Eleven columns by four rows: k = 43 is column 10, row 3, at x = 220, y = -40.
        auto* r =
            add("pic" + std::to_string(k), &panel->object(),
                {-220.0f + 44.0f * static_cast<float>(k % 11), 140.0f - 60.0f * static_cast<float>(k / 11)},
                {40, 40});
        // The last column holds the radial fills, and this test comes first, so k = 10 becomes a
        // disc although it is also a multiple of 5. Its fill is 0.1 * (10 % 7) = 0.3.
        if (k % 11 == 10) {
          auto* fill = image(r, "disc", ui::ImageType::Filled);
          fill->setFillAmount(0.1f * static_cast<float>(k % 7));
        } else if (k % 5 == 0) {
          image(r, "btn_blue", ui::ImageType::Sliced);
        } else {
          image(r, cells[k % 3]);
        }
      }
      for (int t = 0; t < 5; ++t) {
        auto* r = add("txt" + std::to_string(t), &panel->object(), {-120.0f + 60.0f * t, -140.0f}, {220, 50});
        auto* text = r->object().addComponent<ui::Text>();
        text->setFontSize(30);
        // The first text of a panel carries markup and the others are plain numbers: p = 2, t = 3
        // gives 2111.
        text->setText(t == 0 ? "Row <b>" + std::to_string(p) + "</b>" : std::to_string(1000 * p + 37 * t));
        text->setColor(ui::Color{0.23f, 0.12f, 0.56f, 1});
        texts.push_back(text);
      }
    }
    // The timer is panel 0's first text and the ball is the first picture of panel 1, so each
    // frame's changes fall in two different panels.
    timer = texts.front();
    ball = root->object().child(1)->child(0)->getComponent<ui::RectTransform>();
    // One tick and one draw happen here, so work done only on the first frame stays out of the
    // timed loops.
    world.tick(1.0f / 60.0f);
    renderer->draw(world);
  }
  // Runs before the members are destroyed, so the global pointer never refers to dead fonts.
  ~RenderScreen() { ui::FontMetrics::setCurrent(nullptr); }

  void change() {
    ++frame;
    // Counts 89, 88, ... 1, then 90 at frame 90, so the string differs from the previous frame's
    // every time.
    timer->setText(std::to_string(90 - frame % 90));
    // x runs from -220 to -181 and jumps back at frame 40, so the position also changes every
    // frame.
    ball->setAnchoredPosition({-220.0f + static_cast<float>(frame % 40), 140.0f});
  }
  void modelPart() {
    world.tick(1.0f / 60.0f);
    canvas->layoutIfNeeded();
    // DoNotOptimize keeps the compiler from dropping results that nothing else reads.
    benchmark::DoNotOptimize(canvas->drawList().data());
    for (ui::Text* t : texts) benchmark::DoNotOptimize(t->mesh().vertices.data());
  }
};

void BM_FullFrameSoftware540x960(benchmark::State& state) {
  RenderScreen s;
  if (s.objects != 501 || s.texts.size() != 50)
    state.SkipWithError("the screen is not 500 objects and 50 texts");
  for (auto _ : state) {
    s.change();
    s.world.tick(1.0f / 60.0f);
    s.renderer->draw(s.world);
  }
  state.counters["objects"] = s.objects;
  state.counters["drawn"] = s.renderer->stats().drawnGraphics;
}
BENCHMARK(BM_FullFrameSoftware540x960)->Unit(benchmark::kMillisecond);

void BM_FullFrameModelPart(benchmark::State& state) {
  // Same screen and same changes as the full frame, but the loop never calls the renderer, so the
  // gap between the two results is roughly the cost of drawing.
  RenderScreen s;
  for (auto _ : state) {
    s.change();
    s.modelPart();
  }
}
BENCHMARK(BM_FullFrameModelPart)->Unit(benchmark::kMillisecond);

}  // namespace
