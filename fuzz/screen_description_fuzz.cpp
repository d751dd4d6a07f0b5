// Feeds any bytes to the screen description loader (as a description that may use itself and a
// fixed nested one) and to the atlas loader (the same bytes as its picture too). Nothing may
// crash, read out of range or hang; a description that loads must build, and its saved form must
// load back and save to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_input.h"
#include "engine/ui/screen_description.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace {

namespace ui = bingo::engine::ui;

constexpr std::string_view kCell = R"({"format": "bingo-screen", "version": 1, "root": {"name": "cell",
  "rect": {"size": [100, 100]}, "components": {"Image": {"sprite": "dot"}, "Button": {}},
  "children": [{"name": "label", "components": {"Text": {"text": "<b>7</b>"}}}]}})";

void fill(ui::SpriteStore& sprites) {
  auto texture = sprites.textures().add("pixels", 4, 4, std::vector<std::uint8_t>(64, 255));
  ui::Sprite dot;
  dot.name = "dot";
  dot.texture = *texture;
  dot.region = ui::Rect{0, 0, 4, 4};
  sprites.add(dot);
}

// Lays out every text of a tree (the renderer would).
void layOutTexts(bingo::engine::SceneObject& o) {
  if (auto* t = o.getComponent<ui::Text>()) t->mesh();
  for (std::size_t i = 0; i < o.childCount(); ++i) layOutTexts(*o.child(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    bingo::engine::setLogSink([](bingo::engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  std::string_view input(reinterpret_cast<const char*>(data), size);

  ui::SpriteStore atlasSprites;
  atlasSprites.loadAtlasFromBytes("fuzz", input, [&](std::string_view) { return std::string(input); });

  ui::SpriteStore sprites;
  fill(sprites);
  ui::ScreenLibrary library(sprites, [&](std::string_view name) -> std::optional<std::string> {
    if (name == "cell.json") return std::string(kCell);
    if (name == "self.json") return std::string(input);
    return std::nullopt;
  });
  ui::ScreenLoadResult loaded = library.loadFromBytes("self.json", input);
  if (!loaded) {
    if (loaded.error.empty()) std::abort();  // every refusal says why
    return 0;
  }

  bingo::engine::World world;
  auto* root = world.createObject("canvas");
  root->addComponent<ui::RectTransform>();
  root->addComponent<ui::Canvas>();
  bingo::engine::SceneObject* screen = library.instantiate(*loaded.description, world, root);
  world.tick(1.0f / 60.0f);
  layOutTexts(*screen);
  ui::PointerInput pointers(world);
  for (float x : {10.0f, 540.0f, 1000.0f}) {
    pointers.handle({bingo::engine::InputEvent::Kind::PointerDown, 0, x, 960.0f, 0, {}});
    pointers.handle({bingo::engine::InputEvent::Kind::PointerMove, 0, x + 30, 900.0f, 0, {}});
    pointers.handle({bingo::engine::InputEvent::Kind::PointerUp, 0, x + 30, 900.0f, 0, {}});
  }
  world.tick(1.0f / 60.0f);

  std::string saved = ui::saveScreenText(*screen);
  ui::ScreenLoadResult again = library.loadFromBytes("saved.json", saved);
  if (!again) std::abort();
  bingo::engine::SceneObject* copy = library.instantiate(*again.description, world, root);
  if (ui::saveScreenText(*copy) != saved) std::abort();
  return 0;
}
