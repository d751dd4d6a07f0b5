#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/screen_node.h"
#include "engine/ui/sprite_store.h"

namespace bingo::engine {
class World;
}

namespace bingo::engine::ui {

// A checked screen description (format in docs/screen_descriptions.md): an object tree with its
// components and properties, and the atlases, fonts and other descriptions it names.
class ScreenDescription {
 public:
  static constexpr int kVersion = 1;
  static constexpr int kMaxDepth = 64;                // with the trees of the descriptions it uses
  static constexpr std::size_t kMaxObjects = 100000;  // with the trees of the descriptions it uses

  const std::string& name() const { return name_; }
  const ScreenNode& root() const { return root_; }
  const std::vector<std::string>& atlases() const { return atlases_; }
  const std::vector<std::string>& fonts() const { return fonts_; }
  const std::vector<std::string>& descriptions() const { return descriptions_; }
  std::size_t objectCount() const { return objectCount_; }
  // Levels of objects, the trees of the descriptions it uses included.
  int depth() const { return depth_; }

 private:
  friend class ScreenLibrary;
  std::string name_;
  ScreenNode root_;
  std::vector<std::string> atlases_;
  std::vector<std::string> fonts_;
  std::vector<std::string> descriptions_;
  std::size_t objectCount_ = 0;
  int depth_ = 0;
};

struct ScreenLoadResult {
  std::shared_ptr<const ScreenDescription> description;
  std::string error;  // "root/top_panel/btn_how_to_play: Image.fill: expected a number"
  explicit operator bool() const { return description != nullptr; }
};

// Loads, checks and keeps screen descriptions by name (their path under the content folder),
// with the sprite store their images take sprites from. Descriptions and atlases that a
// description names are read through the content reader.
class ScreenLibrary {
 public:
  ScreenLibrary(SpriteStore& sprites, ContentReader read) : sprites_(sprites), read_(std::move(read)) {}

  ScreenLoadResult load(std::string_view name);
  ScreenLoadResult loadFromBytes(std::string name, std::string_view bytes);
  std::shared_ptr<const ScreenDescription> find(std::string_view name) const;

  // Builds a new copy of the description's tree under `parent` (a scene root when null).
  SceneObject* instantiate(const ScreenDescription& description, World& world, SceneObject* parent) const;

  SpriteStore& sprites() { return sprites_; }

 private:
  class Parser;
  ScreenLoadResult loadNamed(std::string_view name, std::vector<std::string>& loading);
  ScreenLoadResult parse(std::string name, std::string_view bytes, std::vector<std::string>& loading);

  SpriteStore& sprites_;
  ContentReader read_;
  std::unordered_map<std::string, std::shared_ptr<const ScreenDescription>> loaded_;
};

// An object tree in the description format (nested descriptions come out expanded).
nlohmann::ordered_json saveScreen(SceneObject& root);
std::string saveScreenText(SceneObject& root);

}  // namespace bingo::engine::ui
