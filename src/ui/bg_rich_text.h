#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/image.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/sprite_store.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "engine/weak_ref.h"

namespace bingo::ui {

// A link of a rich text: the mesh vertices of its text and its boxes (one per line it covers)
// in the widget's local space.
struct HrefInfo {
  int startIndex = 0;
  int endIndex = 0;
  std::string name;
  std::vector<engine::ui::Rect> boxes;
};

// The names of the alignment tag, lower case.
struct AlignInfo {
  static constexpr const char* UpperLeft = "upperleft";
  static constexpr const char* UpperCenter = "uppercenter";
  static constexpr const char* UpperRight = "upperright";
  static constexpr const char* MiddleLeft = "middleleft";
  static constexpr const char* MiddleCenter = "middlecenter";
  static constexpr const char* MiddleRight = "middleright";
  static constexpr const char* LowerLeft = "lowerleft";
  static constexpr const char* LowerCenter = "lowercenter";
  static constexpr const char* LowerRight = "lowerright";
};

// A text with inline pictures (<quad name=N size=S width=W />), links that answer taps
// (<a href=NAME>text</a>, shown blue) and an alignment switch (<align=NAME>text</align>). The
// tags are rewritten before layout; pictures are child images placed over their placeholder
// characters, and each link's boxes are measured from the mesh so that a tap reports its name.
// Indices count code points, four mesh vertices each.
class BGRichText : public engine::ui::Text, public engine::ui::PointerEventTarget {
 public:
  using SpriteLoader = std::function<std::shared_ptr<const engine::ui::Sprite>(const std::string&)>;
  // A text this long or longer is shown without its tags rewritten (the patterns would cost too much).
  static constexpr std::size_t kMaxRewrittenBytes = 64u * 1024u;
  // Picture tags past this many are dropped.
  static constexpr std::size_t kMaxPictures = 64;

  BGRichText();

  bool is_align = false;

  engine::ui::UiEvent<const std::string&>& onHrefClick() { return m_OnHrefClick; }
  const std::string& outputText() const { return m_OutputText; }
  const std::vector<HrefInfo>& hrefInfos() {
    (void)mesh();
    return m_HrefInfos;
  }
  // The pictures in use, in tag order (the pool may hold more, disabled).
  std::vector<engine::ui::Image*> pictures() const;

  // Loads the picture a tag names; when unset, the built-in sprites are asked by name.
  static SpriteLoader funLoadSprite;
  static void setBuiltInSprites(const engine::ui::SpriteStore* sprites);

  bool handlesPointerEvent(engine::ui::PointerEventKind kind) const override;
  void onPointerEvent(engine::ui::PointerEventKind kind, engine::ui::PointerEventData& data) override;

 protected:
  std::string_view layoutSource() const override { return m_OutputText; }
  void onVerticesDirty() override;
  void update() override;

 private:
  void rewrite();
  void updatePictures(const std::vector<std::pair<std::string, float>>& tags);
  void populate(engine::ui::TextMesh& mesh);

  std::string m_OutputText;
  std::vector<engine::WeakRef<engine::ui::Image>> m_ImagesPool;
  std::vector<int> m_ImagesVertexIndex;
  std::vector<HrefInfo> m_HrefInfos;
  engine::ui::UiEvent<const std::string&> m_OnHrefClick;
  std::size_t m_UsedPictures = 0;
};

// Makes BGRichText known to screen descriptions, with the properties of Text.
void registerRichTextKind();

}  // namespace bingo::ui
