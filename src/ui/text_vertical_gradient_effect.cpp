#include "ui/text_vertical_gradient_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene_object.h"

namespace bingo::ui {

engine::ui::Color TextVerticalGradientEffect::to8Bit(const engine::ui::Color& c) {
  auto channel = [](float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; };
  return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

void TextVerticalGradientEffect::ModifyMesh(engine::ui::TextMesh& mesh) const {
  // Our meshes keep one quad per code point (the six-vertex triangle list of a glyph repeats its
  // top-left and bottom-right corners), so the top pair and the bottom pair take the colours.
  const engine::ui::Color top = to8Bit(colorTop);
  const engine::ui::Color bottom = to8Bit(colorBottom);
  for (std::size_t q = 0; q + 3 < mesh.vertices.size(); q += 4) {
    mesh.vertices[q].color = top;
    mesh.vertices[q + 1].color = top;
    mesh.vertices[q + 2].color = bottom;
    mesh.vertices[q + 3].color = bottom;
  }
}

void TextVerticalGradientEffect::onEnable() {
  auto* text = object().getComponent<engine::ui::Text>();
  text_ = engine::WeakRef<engine::ui::Text>(text);
  if (!text) return;
  listener_ = text->onPopulateMesh().add([this](engine::ui::TextMesh& mesh) { ModifyMesh(mesh); });
  text->markVerticesDirty();
}

void TextVerticalGradientEffect::onDisable() {
  if (auto* text = text_.get()) {
    text->onPopulateMesh().remove(listener_);
    text->markVerticesDirty();
  }
  text_ = {};
}

}  // namespace bingo::ui
