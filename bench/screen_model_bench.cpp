// The screen model's per-frame costs on a screen of 1,000 objects: a frame with no change, a full
// relayout after the screen is resized, and one hit test.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace {

namespace ui = bingo::engine::ui;

// 1,000 objects: a canvas with 20 stretched panels, each holding 7 rows of a background image, a
// label and a button with a turned icon and two dots (43 objects a panel), and 139 loose images.
struct Screen1000 {
  bingo::engine::World world;
  ui::Canvas* canvas = nullptr;
  ui::PointerInput input{world};
  int objects = 0;

  ui::RectTransform* add(const std::string& name, bingo::engine::SceneObject* parent) {
    ++objects;
    return world.createObject(name, parent)->addComponent<ui::RectTransform>();
  }

  Screen1000() {
    ui::Screen::setSize(1080, 1920);
    auto* root = add("canvas", nullptr);
    canvas = root->object().addComponent<ui::Canvas>();
    for (int p = 0; p < 20; ++p) {
      auto* panel = add("panel" + std::to_string(p), &root->object());
      panel->setAnchors({0, 0}, {1, 1});
      panel->setOffsetMin({20.0f + static_cast<float>(p), 20});
      panel->setOffsetMax({-20, -20.0f - static_cast<float>(p)});
      for (int r = 0; r < 7; ++r) {
        auto* row = add("row" + std::to_string(r), &panel->object());
        row->setAnchors({0, 1}, {1, 1});
        row->setPivot({0.5f, 1});
        row->setSizeDelta({-40, 120});
        row->setAnchoredPosition({0, -140.0f * static_cast<float>(r)});
        row->object().addComponent<ui::Image>();
        auto* label = add("label", &row->object());
        label->setAnchors({0, 0}, {0.6f, 1});
        label->object().addComponent<ui::Text>()->setText("Row " + std::to_string(r));
        auto* button = add("btn", &row->object());
        button->setAnchors({1, 0.5f}, {1, 0.5f});
        button->setPivot({1, 0.5f});
        button->setSizeDelta({200, 100});
        button->object().addComponent<ui::Image>();
        button->object().addComponent<ui::Button>();
        auto* icon = add("icon", &button->object());
        icon->setSizeDelta({60, 60});
        icon->setRotation(15);
        icon->object().addComponent<ui::Image>()->setRaycastTarget(false);
        for (int k = 0; k < 2; ++k) {
          auto* dot = add("dot", &icon->object());
          dot->setSizeDelta({10, 10});
          dot->object().addComponent<ui::Image>();
        }
      }
    }
    while (objects < 1000) add("loose", &root->object())->object().addComponent<ui::Image>();
    world.tick(1.0f / 60.0f);
  }
};

void BM_ScreenFrameWithoutChange(benchmark::State& state) {
  Screen1000 s;
  s.canvas->drawList();
  for (auto _ : state) {
    s.canvas->layoutIfNeeded();
    benchmark::DoNotOptimize(s.canvas->drawList().size());
  }
  state.counters["objects"] = s.objects;
}
BENCHMARK(BM_ScreenFrameWithoutChange);

void BM_ScreenRelayoutAfterResize(benchmark::State& state) {
  Screen1000 s;
  bool wide = false;
  for (auto _ : state) {
    wide = !wide;
    ui::Screen::setSize(wide ? 1536.0f : 1080.0f, wide ? 2048.0f : 1920.0f);
    s.canvas->layoutIfNeeded();
    benchmark::DoNotOptimize(s.canvas->rect()->rect());
  }
  state.counters["objects"] = s.objects;
}
BENCHMARK(BM_ScreenRelayoutAfterResize);

void BM_ScreenHitTest(benchmark::State& state) {
  Screen1000 s;
  s.input.hitTest({540, 960});
  // A point on a button of the front-most panel, and an empty corner that tests every candidate.
  const ui::Vec2 points[] = {{960, 500}, {2, 2}};
  int i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.input.hitTest(points[i]));
    i ^= 1;
  }
  state.counters["objects"] = s.objects;
}
BENCHMARK(BM_ScreenHitTest);

// A whole frame of the world holding the screen (its components' frame steps included).
void BM_ScreenWorldTickWithoutChange(benchmark::State& state) {
  Screen1000 s;
  for (auto _ : state) s.world.tick(1.0f / 60.0f);
}
BENCHMARK(BM_ScreenWorldTickWithoutChange);

void BM_ScreenHitTestMiss(benchmark::State& state) {
  Screen1000 s;
  s.input.hitTest({540, 960});
  for (auto _ : state) benchmark::DoNotOptimize(s.input.hitTest({2, 2}));
}
BENCHMARK(BM_ScreenHitTestMiss);

}  // namespace
