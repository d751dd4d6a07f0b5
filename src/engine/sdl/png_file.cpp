/*
 * Converts between PNG data and RGBA pictures using the stb libraries, with all file access done
 * here through standard streams. Writing encodes in memory, saves to a temporary file and renames
 * it into place; it returns an empty string on success and a message otherwise. Reading loads the
 * whole file before decoding and reports failure through `error`.
 */
#include "engine/sdl/png_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace bingo::engine::sdl {

namespace {

// The encoder's output callback; context is the string that writePng passes in, and appending
// keeps the data whole if it arrives in several pieces.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::string*>(context);
  out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

}  // namespace

std::string writePng(const std::filesystem::path& file, const PixelImage& image) {
  // The encoder is given no buffer length and trusts the dimensions, so the size must match
  // exactly: 2x3 pixels need 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() !=
          static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u)
    return "no picture to write";
  std::string bytes;
  if (stbi_write_png_to_func(appendBytes, &bytes, image.width, image.height, 4, image.rgba.data(),
                             image.width * 4) == 0)
    return "the picture cannot be encoded";
  // "shot.png" is first written as "shot.png.part" in the same folder, so a failed write leaves an
  // existing picture untouched and the rename stays within one folder.
  std::filesystem::path temp = file;
  temp += ".part";
  {
    // The enclosing block closes the stream before the file is renamed.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    // Tested after the flush, so failures to open, write or empty the buffer all end up here.
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return "cannot write " + file.string();
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    // This call overwrites ec, but the failure has already been decided.
    std::filesystem::remove(temp, ec);
    return "cannot write " + file.string();
  }
  return {};
}

PixelImage readPng(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PixelImage image;
  // A file that cannot be opened is caught here. An empty file passes and is turned down by the
  // decoder instead.
  if (!in.good() && !in.eof()) {
    error = "cannot read " + file.string();
    return image;
  }
  int channels = 0;
  // The last argument asks for four channels whatever the file holds, so the size computed below
  // fits greyscale and RGB files too.
  stbi_uc* pixels =
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                            &image.width, &image.height, &channels, 4);
  if (!pixels) {
    error = "not a picture: " + file.string();
    // Returns a fresh picture because the decoder may already have written a width and height into
    // the other one.
    return PixelImage{};
  }
  image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4u);
  stbi_image_free(pixels);
  return image;
}

}  // namespace bingo::engine::sdl
