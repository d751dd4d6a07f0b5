#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ui/content_reader.h"
#include "engine/ui/geometry.h"
#include "engine/ui/texture_store.h"

namespace bingo::engine::ui {

// Left, bottom, right and top widths in pixels of the edges that a 9-slice image keeps unscaled.
struct SpriteBorder {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

// A region of a texture: in pixels from the picture's top-left corner.
struct Sprite {
  std::string name;
  std::string atlas;  // the path or name of the atlas it came from (empty when added alone)
  TextureId texture = kNoTexture;
  Rect region;
  SpriteBorder border;
  Vec2 pivot{0.5f, 0.5f};

  Vec2 size() const { return Vec2{region.width, region.height}; }
};

// The sprites the screens name, over the texture store that holds their pictures. Atlases are
// JSON files (format in docs/screen_descriptions.md) naming a picture and its regions.
class SpriteStore {
 public:
  TextureStore& textures() { return textures_; }
  const TextureStore& textures() const { return textures_; }

  // Loads an atlas description and its picture (read through `read`, relative to the atlas's
  // folder). Returns an error text, empty on success; nothing is added on failure. The atlas is
  // known by its path (or by the name given with its bytes).
  std::string loadAtlas(std::string_view atlasPath, const ContentReader& read);
  std::string loadAtlasFromBytes(std::string_view atlasName, std::string_view json,
                                 const ContentReader& read);
  // False (with a log line) when a sprite of that name exists or its region leaves its texture.
  bool add(Sprite sprite);
  std::shared_ptr<const Sprite> find(std::string_view name) const;
  bool hasAtlas(std::string_view name) const;
  std::size_t size() const { return sprites_.size(); }

 private:
  TextureStore textures_;
  std::unordered_map<std::string, std::shared_ptr<const Sprite>> sprites_;
  std::unordered_map<std::string, bool> atlases_;
};

}  // namespace bingo::engine::ui
