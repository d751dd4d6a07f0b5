#include <benchmark/benchmark.h>

#include <string>

#include "engine/world.h"

namespace {

class Spinner final : public bingo::engine::Component {
 public:
  float angle = 0.0f;

 protected:
  void update() override { angle += 90.0f * world().time().deltaTime(); }
};

// One frame of a scene of N objects, each with one component that updates every frame.
void BM_FrameTick(benchmark::State& state) {
  bingo::engine::World world;
  const auto n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) world.createObject("obj" + std::to_string(i))->addComponent<Spinner>();
  world.tick(1.0f / 60.0f);
  for (auto _ : state) {
    world.tick(1.0f / 60.0f);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameTick)->Arg(1000);

}  // namespace
