/*
 * Makes picture bytes in memory, so tests need no image files on disk. One function encodes a
 * filled rectangle with stb_image_write, and the other puts together just the start of a PNG by
 * hand. The stb implementation is compiled in here as static functions, so several test sources
 * can include the header without clashing at link time.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace bingo::testing {

// PNG or JPEG bytes of a picture filled with one colour.
inline std::string pictureBytes(int width, int height, bool jpeg = false, std::uint8_t red = 200) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = red;
    rgba[i + 1] = 100;
    rgba[i + 2] = 50;
    rgba[i + 3] = 255;
  }
  std::string out;
  // The encoder may call this several times for one picture, so each piece is appended.
  auto sink = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<std::size_t>(size));
  };
  if (jpeg) {
    stbi_write_jpg_to_func(sink, &out, width, height, 4, rgba.data(), 90);
  } else {
    stbi_write_png_to_func(sink, &out, width, height, 4, rgba.data(), width * 4);
  }
  return out;
}

// The signature and header chunk of a PNG claiming a size, without pixels.
inline std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  // Big-endian, as PNG stores numbers: 300 becomes the bytes 0, 0, 1, 44.
  auto be = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  std::string png = "\x89PNG\r\n\x1a\n";
  // The explicit length 5 keeps the zero bytes, at which a plain literal would end.
  png += be(13) + "IHDR" + be(width) + be(height) + std::string("\x08\x06\x00\x00\x00", 5) + be(0);
  return png;
}

}  // namespace bingo::testing
