/*
 * Decodes PNG and JPEG pictures into RGBA pixels and keeps them under an id and a name. Both ways
 * in, decode() and add(), pass the same size limits, and decode() ends in add(), which alone hands
 * out ids. Two maps are kept in step: name to id, and id to texture. The stb_image implementation
 * is compiled here, and defining its macro in a second source file would give duplicate symbols at
 * link time.
 */
#include "engine/ui/texture_store.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/log.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace bingo::engine::ui {

namespace {

// Refusals are logged here, so callers just return.
bool withinLimits(const std::string& name, int width, int height) {
  if (width <= 0 || height <= 0) {
    logLine(LogLevel::Error, "picture '" + name + "' refused: it has no pixels");
    return false;
  }
  if (width > TextureStore::kMaxSide || height > TextureStore::kMaxSide) {
    logLine(LogLevel::Error, "picture '" + name + "' refused: " + std::to_string(width) + " x " +
                                 std::to_string(height) + " px is over " +
                                 std::to_string(TextureStore::kMaxSide) + " px a side");
    return false;
  }
  // Widened before multiplying, so the product is not computed in int. At four bytes a pixel, 4096
  // x 4096 comes to 67108864 bytes, exactly 64 MiB.
  std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
  if (bytes > TextureStore::kMaxDecodedBytes) {
    logLine(LogLevel::Error, "picture '" + name + "' refused: " + std::to_string(width) + " x " +
                                 std::to_string(height) + " px decodes to more than 64 MiB");
    return false;
  }
  return true;
}

}  // namespace

std::optional<TextureId> TextureStore::decode(std::string name, std::string_view bytes) {
  // stb_image takes the length as an int, so longer input is refused before the cast. A failure
  // anywhere in decode() leaves an earlier picture of that name as it was.
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    logLine(LogLevel::Error, "picture '" + name + "' refused: no bytes or too many");
    return std::nullopt;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int len = static_cast<int>(bytes.size());
  int w = 0;
  int h = 0;
  int channels = 0;
  // The header first: a huge picture is refused before any pixel is decoded.
  if (!stbi_info_from_memory(data, len, &w, &h, &channels)) {
    logLine(LogLevel::Error, "picture '" + name + "' refused: not a PNG or JPEG picture (" +
                                 std::string(stbi_failure_reason()) + ")");
    return std::nullopt;
  }
  if (!withinLimits(name, w, h)) return std::nullopt;
  // The final 4 asks for RGBA whatever the file holds; channels still receives the file's own
  // count.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &channels, 4);
  if (!pixels) {
    logLine(LogLevel::Error, "picture '" + name + "' refused: " + std::string(stbi_failure_reason()));
    return std::nullopt;
  }
  // The pixels are copied into a vector because stb_image's buffer must go back through
  // stbi_image_free().
  std::vector<std::uint8_t> rgba(pixels,
                                 pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
  stbi_image_free(pixels);
  return add(std::move(name), w, h, std::move(rgba));
}

std::optional<TextureId> TextureStore::add(std::string name, int width, int height,
                                           std::vector<std::uint8_t> rgba) {
  if (!withinLimits(name, width, height)) return std::nullopt;
  // The buffer must hold exactly four bytes per pixel: a 2 x 3 picture needs 24.
  if (rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u) {
    logLine(LogLevel::Error, "picture '" + name + "' refused: the pixel count does not match its size");
    return std::nullopt;
  }
  // A known name keeps its id and gets new pixels, so sprites that hold the id show the new
  // picture. The revision goes up to make the change noticeable.
  if (auto it = byName_.find(name); it != byName_.end()) {
    Texture& t = textures_[it->second];
    t.width = width;
    t.height = height;
    t.rgba = std::move(rgba);
    ++t.revision;
    return it->second;
  }
  TextureId id = next_++;
  // The name is used as a key before the next line moves it into the texture.
  byName_[name] = id;
  textures_[id] = Texture{std::move(name), width, height, std::move(rgba), 1};
  return id;
}

const Texture* TextureStore::get(TextureId id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : &it->second;
}

TextureId TextureStore::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? kNoTexture : it->second;
}

void TextureStore::remove(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  // The name entry goes first, since it is found through the texture that the next line destroys.
  // Unknown ids have already returned.
  byName_.erase(it->second.name);
  textures_.erase(it);
}

}  // namespace bingo::engine::ui
