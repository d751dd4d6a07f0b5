#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace bingo::engine::sdl {

// 8-bit RGBA pixels, rows from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Writes a PNG through a temporary file beside the target, renamed over it. Returns an error
// text, empty on success.
std::string writePng(const std::filesystem::path& file, const PixelImage& image);
// Reads a PNG (or JPEG) file; an error text and an empty picture when it cannot.
PixelImage readPng(const std::filesystem::path& file, std::string& error);

}  // namespace bingo::engine::sdl
