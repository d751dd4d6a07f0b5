#pragma once

#include "engine/component.h"
#include "engine/ui/geometry.h"
#include "engine/ui/text.h"
#include "engine/weak_ref.h"

namespace bingo::ui {

// Colours each glyph of its object's text from `colorTop` at its top edge to `colorBottom` at
// its bottom edge, whenever the text's mesh is rebuilt while the effect is active. Colours are
// reduced to 8-bit channels, alpha included, and replace the vertex colours.
class TextVerticalGradientEffect : public engine::Component {
 public:
  engine::ui::Color colorTop{1.0f, 0.0f, 0.0f, 1.0f};
  engine::ui::Color colorBottom{0.0f, 1.0f, 0.0f, 1.0f};

  // Recolours a laid-out mesh (four vertices per code point: two top, then two bottom).
  void ModifyMesh(engine::ui::TextMesh& mesh) const;
  static engine::ui::Color to8Bit(const engine::ui::Color& c);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  engine::WeakRef<engine::ui::Text> text_;
  engine::ui::UiEvent<engine::ui::TextMesh&>::Id listener_ = 0;
};

}  // namespace bingo::ui
