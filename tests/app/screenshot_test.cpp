// bingo-client --screenshot: drawing a screen with no display, as tests and tools do.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/build_config.h"
#include "engine/sdl/png_file.h"
#include "tests/support/reference_image.h"
#include "tests/support/refusals.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace bingo::app {
namespace {

// Runs the client without a display: a screenshot must not need one.
testing::ProgramRun RunClient(const std::vector<std::string>& args) {
  std::vector<std::string> all{"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", BINGO_CLIENT_EXE};
  all.insert(all.end(), args.begin(), args.end());
  return testing::RunProgram("/usr/bin/env", all);
}

TEST(ScreenshotTest, DrawsTheLobbyOffscreenAtTheAskedSize) {
  testing::TempDir out;
  auto run = RunClient({"--screenshot", (out / "lobby.png").string(), "--frames", "5", "--size", "270x480"});
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::string error;
  engine::sdl::PixelImage shot = engine::sdl::readPng(out / "lobby.png", error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(shot.width, 270);
  EXPECT_EQ(shot.height, 480);
  // Not a blank picture: the lobby's purple background and its white card are there.
  auto at = [&](int x, int y) { return &shot.rgba[(static_cast<std::size_t>(y) * 270 + x) * 4]; };
  EXPECT_GT(at(5, 240)[2], at(5, 240)[1] + 40);  // purple at the left edge
  EXPECT_GT(at(135, 200)[0], 200);               // the card's white cells
}

// The always-present overlays over the lobby, as the player sees them.
TEST(ScreenshotTest, OverlayScenesMatchTheirReferencePictures) {
  testing::TempDir out;
  std::vector<std::string> scenes = {"dialog-short", "dialog-long", "lost-connection", "load-0.1", "load-0.5",
                                     "load-0.9",     "tip",         "reward-flight",   "login"};
  if (engine::kDebugBuild) scenes.push_back("server-choice");  // the server choice exists in debug builds only
  for (const std::string& scene : scenes) {
    const auto file = out / (scene + ".png");
    auto run = RunClient({"--screenshot", file.string(), "--overlay", scene});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string error;
    engine::sdl::PixelImage shot = engine::sdl::readPng(file, error);
    ASSERT_EQ(error, "");
    // The loading overlay shows its debug line in debug builds only.
    const std::string& name = scene;
    const bool loading = name.starts_with("load-") || name == "lost-connection";
    const std::string reference = "overlay_" + name + (loading && !engine::kDebugBuild ? "_release" : "") + ".png";
    EXPECT_TRUE(
        testing::matchesReference(shot, std::filesystem::path(BINGO_TEST_SOURCE_DIR) / "references" / reference))
        << scene;
  }
}

TEST(ScreenshotTest, BadRequestsGetExitTwoAndOneLine) {
  testing::TempDir out;
  const std::string file = (out / "x.png").string();
  const std::vector<testing::Refusal> cases = {
      {{"--screenshot"}, "--screenshot needs a file"},
      {{"--screenshot", file, "--size", "0x10"}, "--size needs WIDTHxHEIGHT"},
      {{"--screenshot", file, "--size", "540"}, "--size needs WIDTHxHEIGHT"},
      {{"--screenshot", file, "--frames", "-1"}, "--frames needs a whole number"},
      {{"--screenshot", file, "--screen", "screens/missing.screen.json"}, "screens/missing.screen.json"},
      {{"--screenshot", file, "--screen", "../../etc/passwd"}, "../../etc/passwd"},
      {{"--screenshot", (out / "no_folder" / "x.png").string()}, "cannot write"},
      {{"--screenshot", file, "--window"}, "do not go together"},
      {{"--screenshot", file, "--overlay", "dialog-huge"}, "unknown overlay scene 'dialog-huge'"},
      {{"--window", "--overlay", "tip"}, "--overlay goes with --screenshot"},
  };
  testing::ExpectRefusedInOneLine(cases, RunClient);
}

}  // namespace
}  // namespace bingo::app
