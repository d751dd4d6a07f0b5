#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace bingo::ui {

struct UiKitContent {
  std::size_t skeletons = 0;
  std::size_t clips = 0;
  std::vector<std::string> errors;  // one per file left out, also logged
};

// Start-up of the UI kit: makes its components and the motion components known to screen
// descriptions, and loads into MotionAssets the skeleton data under "skeletons/" (each named by
// its path under the content folder, "skeletons/bingo_btn.json") and the key-frame clips under
// "clips/" (named by their own names) of the content folder. A bad file is logged and left out.
UiKitContent startUiKit(const std::filesystem::path& contentFolder);

}  // namespace bingo::ui
