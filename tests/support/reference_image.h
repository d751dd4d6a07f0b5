#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/sdl/png_file.h"

namespace bingo::testing {

// Compares a drawn picture with a reference PNG in the tests' folder: every channel of every
// pixel within `tolerance`, save for at most `outliers` (a fraction of the pixels, for glyph
// edges that another FreeType build anti-aliases differently). With BINGO_REWRITE_REFERENCES=1
// the reference is written instead (look at it before committing it). On a mismatch the drawn
// picture is kept beside the build for a look.
inline ::testing::AssertionResult matchesReference(const engine::sdl::PixelImage& drawn,
                                                   const std::filesystem::path& reference, int tolerance = 24,
                                                   double outliers = 0.002) {
  const char* rewrite = std::getenv("BINGO_REWRITE_REFERENCES");
  if (rewrite && std::string(rewrite) == "1") {
    std::string error = engine::sdl::writePng(reference, drawn);
    if (!error.empty()) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess() << "rewrote " << reference;
  }
  std::string error;
  engine::sdl::PixelImage expected = engine::sdl::readPng(reference, error);
  if (!error.empty())
    return ::testing::AssertionFailure() << error << " (BINGO_REWRITE_REFERENCES=1 writes it)";
  if (expected.width != drawn.width || expected.height != drawn.height)
    return ::testing::AssertionFailure() << "size " << drawn.width << "x" << drawn.height << ", reference "
                                         << expected.width << "x" << expected.height;
  std::size_t bad = 0;
  int worst = 0;
  for (std::size_t i = 0; i < drawn.rgba.size(); i += 4) {
    int diff = 0;
    for (std::size_t c = 0; c < 4; ++c)
      diff = std::max(diff, std::abs(int(drawn.rgba[i + c]) - int(expected.rgba[i + c])));
    worst = std::max(worst, diff);
    if (diff > tolerance) ++bad;
  }
  std::size_t allowed = static_cast<std::size_t>(outliers * static_cast<double>(drawn.rgba.size() / 4));
  if (bad <= allowed) return ::testing::AssertionSuccess();
  std::filesystem::path kept = std::filesystem::current_path() / ("drawn_" + reference.filename().string());
  engine::sdl::writePng(kept, drawn);
  return ::testing::AssertionFailure()
         << bad << " pixels differ from " << reference << " by more than " << tolerance << " (worst " << worst
         << "); drawn picture kept in " << kept;
}

// One pixel of a picture.
struct Pixel {
  int r, g, b, a;
};
inline Pixel pixelAt(const engine::sdl::PixelImage& image, int x, int y) {
  const auto* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return Pixel{p[0], p[1], p[2], p[3]};
}

}  // namespace bingo::testing
