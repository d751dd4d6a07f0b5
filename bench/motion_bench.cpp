/*
 * Times the tween engine in two ways: stepping many endless tweens at once, and starting then
 * killing a tween and a sequence. Both benchmarks build a Scene, take the TweenManager of its
 * world and drive it directly, so no world tick falls inside the timed loops. The second also
 * reads the process-wide allocation count before and after its loop.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/allocation_count.h"
#include "engine/motion/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace {

using namespace bingo::engine;

struct Scene {
  World world;
  // Same index, same object: rects[i] and groups[i] sit on "obj" i. The pointers are borrowed from
  // world.
  std::vector<ui::RectTransform*> rects;
  std::vector<ui::CanvasGroup*> groups;
  explicit Scene(int n) {
    for (int i = 0; i < n; ++i) {
      SceneObject* o = world.createObject("obj" + std::to_string(i));
      rects.push_back(o->addComponent<ui::RectTransform>());
      groups.push_back(o->addComponent<ui::CanvasGroup>());
    }
    world.tick(0.0f);
  }
};

// One tween step with N looping tweens running: half fades, half moves with an ease.
void BM_TweenStep(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  Scene scene(n);
  auto& tweens = motion::TweenManager::of(scene.world);
  for (int i = 0; i < n; ++i) {
    if (i % 2 == 0) {
      // Endless loops keep the load constant: a one-second tween would otherwise end after about
      // 60 steps, leaving later iterations little to time.
      tweens.tween(motion::fade(scene.groups[i], 0.0f, 1.0f)).setLoops(-1);
    } else {
      tweens.tween(motion::moveAnchored(scene.rects[i], {100.0f, 50.0f}, 1.0f).ease(motion::Ease::OutBack))
          .setLoops(-1);
    }
  }
  for (auto _ : state) tweens.step(1.0f / 60.0f, 1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenStep)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Starting and killing a tween and a three-step sequence once the pool has grown; reports the
// allocations per start-and-kill.
void BM_TweenStartKill(benchmark::State& state) {
  Scene scene(1);
  auto& tweens = motion::TweenManager::of(scene.world);
  ui::RectTransform* rect = scene.rects[0];
  ui::CanvasGroup* group = scene.groups[0];
  int calls = 0;
  // Nothing steps the manager between start and kill, so only setup and teardown are measured.
  auto cycle = [&] {
    motion::TweenHandle a = tweens.tween(motion::scaleTo(rect, 2.0f, 0.5f).ease(motion::Ease::OutBack));
    motion::TweenHandle b = tweens.sequence(rect)
                                .append(motion::fade(group, 0.0f, 0.25f))
                                .appendInterval(0.5f)
                                .appendCallback([&calls] { ++calls; })
                                .onComplete([&calls] { ++calls; })
                                .guardedBy(rect);
    tweens.kill(a);
    tweens.kill(b);
  };
  for (int i = 0; i < 4; ++i) cycle();  // grow the pool
  // Read after the warm-up cycles so that their allocations stay out of the figure.
  const std::size_t before = bingo::bench::allocationCount();
  for (auto _ : state) cycle();
  // An average: 3000 allocations over 1000 iterations would report 3.
  state.counters["allocs_per_cycle"] =
      static_cast<double>(bingo::bench::allocationCount() - before) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_TweenStartKill);

}  // namespace
