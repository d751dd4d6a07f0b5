// Feeds any bytes to the rich text as its markup (pictures, links, alignment), lays it out and
// checks what the rewrite reports: link ranges that start on a character and lie in order,
// link names as the tag allows them, no more pictures than the cap, and a text without link or
// alignment tags shown as it was written.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_store.h"
#include "engine/world.h"
#include "ui/bg_rich_text.h"

namespace {

namespace eui = bingo::engine::ui;
using bingo::ui::BGRichText;

struct Scene {
  bingo::engine::World world;
  bingo::engine::SceneObject* canvas = nullptr;
  eui::SpriteStore sprites;
  Scene() {
    bingo::engine::setLogSink([](bingo::engine::LogLevel, std::string_view) {});
    eui::Screen::setSize(1080, 1920);
    canvas = world.createObject("canvas");
    canvas->addComponent<eui::RectTransform>();
    canvas->addComponent<eui::Canvas>();
    for (const char* name : {"coin", "gem"}) {
      eui::Sprite s;
      s.name = name;
      sprites.add(s);
    }
    BGRichText::setBuiltInSprites(&sprites);
  }
};

Scene& scene() {
  static Scene* s = new Scene();
  return *s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  Scene& s = scene();
  const int fontSize = 8 + data[0] % 64;
  const float width = 40.0f + 20.0f * static_cast<float>(data[1]);
  const std::string_view markup(reinterpret_cast<const char*>(data + 2), size - 2);

  bingo::engine::SceneObject* o = s.world.createObject("rich", s.canvas);
  auto* rect = o->addComponent<eui::RectTransform>();
  rect->setSizeDelta({width, 400.0f});
  auto* text = o->addComponent<BGRichText>();
  text->setFontSize(fontSize);
  text->setText(markup);
  s.world.tick(1.0f / 60.0f);

  const auto& mesh = text->mesh();
  if (text->pictures().size() > BGRichText::kMaxPictures) std::abort();
  int previousEnd = -1;
  for (const auto& link : text->hrefInfos()) {
    if (link.startIndex < 0 || link.startIndex % 4 != 0 || link.endIndex < link.startIndex - 1) std::abort();
    if (link.startIndex <= previousEnd) std::abort();  // links follow one another
    previousEnd = link.endIndex;
    if (link.name.empty() || link.name.find_first_of("> \t\n\r\f") != std::string::npos) std::abort();
    for (const auto& box : link.boxes) {
      if (!std::isfinite(box.x) || !std::isfinite(box.y) || !(box.width >= 0) || !(box.height >= 0)) std::abort();
    }
  }
  for (const auto& v : mesh.vertices) {
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y)) std::abort();
  }
  if (markup.size() < BGRichText::kMaxRewrittenBytes && markup.find("<a href=") == std::string_view::npos &&
      markup.find("<align=") == std::string_view::npos && text->outputText() != markup)
    std::abort();

  s.world.destroy(o);
  s.world.tick(0.0f);
  return 0;
}
