#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.h"
#include "foundation/basic_events_dispatcher.h"
#include "foundation/log_output.h"

namespace bingo::testing {

// A world with the main-thread dispatcher on its persistent host object, and the log captured.
class FrameFixture : public ::testing::Test {
 protected:
  FrameFixture() {
    foundation::LogOutput::startCapture();
    host = world.createObject("GameMain");
    host->markPersistent();
    host->addComponent<foundation::BasicEventsDispatcher>();
  }
  ~FrameFixture() override { foundation::LogOutput::toStandardError(); }

  // Runs one frame and gives the log lines written since the last call.
  std::vector<std::string> frameLog() {
    world.tick(1.0f / 60.0f);
    return newLines();
  }
  std::vector<std::string> newLines() {
    auto all = foundation::LogOutput::captured();
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }

  engine::World world;
  engine::SceneObject* host = nullptr;

 private:
  std::size_t seen_ = 0;
};

}  // namespace bingo::testing
