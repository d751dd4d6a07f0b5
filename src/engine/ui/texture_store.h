#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bingo::engine::ui {

using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

// A decoded picture: 8-bit RGBA rows from the top.
struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint32_t revision = 1;  // grows with each replacement, so that the renderer uploads again
};

// The pictures of the screens, decoded from PNG or JPEG bytes. The renderer uploads from here;
// nothing in this store draws.
class TextureStore {
 public:
  static constexpr int kMaxSide = 8192;
  static constexpr std::size_t kMaxDecodedBytes = 64u * 1024u * 1024u;

  // Decodes and stores (replacing a texture of the same name); none, with a log line, for bytes
  // that are not a PNG or JPEG picture or that would exceed the size limits.
  std::optional<TextureId> decode(std::string name, std::string_view bytes);
  // Stores pixels that are already decoded; none when the sizes do not match or exceed the limits.
  std::optional<TextureId> add(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
  const Texture* get(TextureId id) const;
  TextureId find(std::string_view name) const;
  void remove(TextureId id);
  std::size_t size() const { return textures_.size(); }

 private:
  std::unordered_map<TextureId, Texture> textures_;
  std::unordered_map<std::string, TextureId> byName_;
  TextureId next_ = 1;
};

}  // namespace bingo::engine::ui
