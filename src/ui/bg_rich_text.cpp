/*
 * Turns tagged text into the text to lay out plus link ranges and picture positions, then fits
 * both to the finished mesh. Whenever the vertices become dirty, rewrite() handles alignment tags,
 * links and pictures in that order, because each pass reads the text the previous one produced.
 * populate() later uses the recorded vertex indices to place the child images and measure the link
 * boxes, and onPointerEvent() searches those boxes for a tap. The indices fit only the
 * m_OutputText they were counted in, so text and indices have to change together.
 */
#include "ui/bg_rich_text.h"

#include <re2/re2.h>

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/component_kinds.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace bingo::ui {

namespace eui = engine::ui;

BGRichText::SpriteLoader BGRichText::funLoadSprite;

namespace {

// Not owned: the store has to outlive each rewrite that looks a picture up in it.
const eui::SpriteStore* gBuiltInSprites = nullptr;

// Compiled once; the program size is capped so that no pattern can take unbounded memory.
const RE2& pattern(const char* text) {
  RE2::Options options;
  options.set_dot_nl(true);
  options.set_max_mem(1 << 20);
  options.set_log_errors(false);
  static thread_local std::vector<std::pair<const char*, std::unique_ptr<RE2>>> compiled;
  // The key is compared by address, not by content, so callers must pass a string literal that
  // lives for the whole program. The list is per thread and needs no lock, and the unique_ptr
  // keeps returned references valid when the vector grows.
  for (auto& [key, re] : compiled)
    if (key == text) return *re;
  compiled.emplace_back(text, std::make_unique<RE2>(text, options));
  return *compiled.back().second;
}

// Attributes must come in this order with single spaces between them. Sizes such as "20", ".5" and
// "50%" match; a tag written otherwise stays in the text as ordinary characters.
const RE2& imageRegex() {
  return pattern(R"(<quad name=(.+?) size=(\d*\.?\d+%?) width=(\d*\.?\d+%?) />)");
}
const RE2& hrefRegex() {
  return pattern(R"(<a href=([^>\n\s]+)>(.*?)(</a>))");
}
const RE2& alignRegex() {
  return pattern(R"(<align=(.*?)>(.*?)(</align>))");
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte letter such as
// C3 A9 counts once.
int codePoints(std::string_view s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// A size is a decimal number; "N%" is that share of the font size; anything else is the font size.
float parseSize(std::string_view text, int fontSize) {
  // With font size 24, "50%" gives 12 and "30" gives 30. The limit of 4096 applies to the number
  // before the percentage is taken, and the negated comparison turns away NaN as well as
  // negatives.
  bool percent = !text.empty() && text.back() == '%';
  if (percent) text.remove_suffix(1);
  float value = 0.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0.0f) || value > 4096.0f)
    return static_cast<float>(fontSize);
  return percent ? value / 100.0f * static_cast<float>(fontSize) : value;
}

}  // namespace

BGRichText::BGRichText() {
  onPopulateMesh().add([this](eui::TextMesh& mesh) { populate(mesh); });
}

void BGRichText::setBuiltInSprites(const eui::SpriteStore* sprites) {
  gBuiltInSprites = sprites;
}

void BGRichText::onVerticesDirty() {
  rewrite();
}

void BGRichText::update() {
  // Lays the text out in the frame, so that its pictures stand in place before drawing.
  (void)mesh();
}

void BGRichText::rewrite() {
  static thread_local bool rewriting = false;
  if (rewriting) return;  // setAlignment below marks the vertices dirty again
  rewriting = true;
  std::string_view source = text();
  if (source.size() >= kMaxRewrittenBytes) {
    m_OutputText.assign(source);
    m_HrefInfos.clear();
    updatePictures({});
    rewriting = false;
    return;
  }

  // Alignment tags: replaced by the text they enclose; the last named one sets the alignment.
  std::string aligned;
  {
    re2::StringPiece input(source.data(), source.size());
    re2::StringPiece name, inner, close;
    const char* copied = source.data();
    const char* end = source.data() + source.size();
    while (RE2::PartialMatch(input, alignRegex(), &name, &inner, &close)) {
      const char* tagStart = name.data() - 7;  // "<align="
      aligned.append(copied, static_cast<std::size_t>(tagStart - copied));
      aligned.append(inner.data(), inner.size());
      copied = close.data() + close.size();
      // The search resumes after the closing tag, so an alignment tag nested inside the enclosed
      // text is copied out unchanged.
      input = re2::StringPiece(copied, static_cast<std::size_t>(end - copied));
      is_align = false;
      if (!name.empty()) {
        is_align = true;
        std::string lower(name.data(), name.size());
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // The position in this table is cast to TextAlignment, so both must keep the same order. A
        // name that matches no entry leaves the alignment as it was.
        static const char* kNames[9] = {
            AlignInfo::UpperLeft,  AlignInfo::UpperCenter,  AlignInfo::UpperRight,
            AlignInfo::MiddleLeft, AlignInfo::MiddleCenter, AlignInfo::MiddleRight,
            AlignInfo::LowerLeft,  AlignInfo::LowerCenter,  AlignInfo::LowerRight};
        for (int a = 0; a < 9; ++a)
          if (lower == kNames[a]) setAlignment(static_cast<eui::TextAlignment>(a));
      }
    }
    aligned.append(copied, static_cast<std::size_t>(source.data() + source.size() - copied));
  }

  // Links: blue, with their vertex range recorded.
  m_HrefInfos.clear();
  std::string output;
  {
    re2::StringPiece input(aligned);
    re2::StringPiece name, inner, close;
    const char* copied = aligned.data();
    // Counts code points of the output, colour tags included, because the mesh indices count them
    // too. For "Hi <a href=x>Go</a>" the 3 characters before the link and the 12 of the opening
    // tag make 15, so the link covers vertices 60 to 67; the 2 of "Go" and the 8 of the closing
    // tag then bring the count to 25.
    int outputLength = 0;
    while (RE2::PartialMatch(input, hrefRegex(), &name, &inner, &close)) {
      // "<a href=" is 8 bytes before the name; the tag ends at the end of "</a>".
      const char* tagStart = name.data() - 8;
      std::string_view before(copied, static_cast<std::size_t>(tagStart - copied));
      output.append(before);
      outputLength += codePoints(before);
      output += "<color=blue>";
      outputLength += 12;
      HrefInfo info;
      info.startIndex = outputLength * 4;
      info.endIndex = (outputLength + codePoints(std::string_view(inner.data(), inner.size()))) * 4 - 1;
      info.name.assign(name.data(), name.size());
      m_HrefInfos.push_back(std::move(info));
      output.append(inner.data(), inner.size());
      outputLength += codePoints(std::string_view(inner.data(), inner.size()));
      output += "</color>";
      outputLength += 8;
      copied = close.data() + close.size();
      input = re2::StringPiece(copied, static_cast<std::size_t>(aligned.data() + aligned.size() - copied));
    }
    output.append(copied, static_cast<std::size_t>(aligned.data() + aligned.size() - copied));
  }
  m_OutputText = std::move(output);

  // Pictures: the vertex of each placeholder's bottom-left corner, and the picture it shows.
  m_ImagesVertexIndex.clear();
  std::vector<std::pair<std::string, float>> tags;
  {
    re2::StringPiece input(m_OutputText);
    re2::StringPiece name, size, width;
    // The matches point into m_OutputText, so it must not change while this loop runs.
    const char* base = m_OutputText.data();
    while (RE2::PartialMatch(input, imageRegex(), &name, &size, &width)) {
      if (tags.size() == kMaxPictures) {
        engine::logLine(engine::LogLevel::Warning,
                        "rich text: more than 64 pictures; the rest are not shown");
        break;
      }
      const char* tagStart = name.data() - 11;  // "<quad name="
      // Counted from the start of the text each time, which makes it an absolute character index.
      // A tag after 5 characters gives vertex 4 * 5 + 3 = 23, the last of its quad; populate()
      // finds the top-left corner three before it.
      int k = codePoints(std::string_view(base, static_cast<std::size_t>(tagStart - base)));
      m_ImagesVertexIndex.push_back(4 * k + 3);
      tags.emplace_back(std::string(name.data(), name.size()),
                        parseSize(std::string_view(size.data(), size.size()), fontSize()));
      // The width has to be present for the tag to match, but is used only to find where to
      // resume: pictures are square, with the size as their side.
      const char* next = width.data() + width.size();
      input = re2::StringPiece(next, static_cast<std::size_t>(base + m_OutputText.size() - next));
    }
  }
  updatePictures(tags);
  rewriting = false;
}

void BGRichText::updatePictures(const std::vector<std::pair<std::string, float>>& tags) {
  // Images destroyed elsewhere are dropped first, so the loop over the tags can use each pool
  // entry without a null check.
  m_ImagesPool.erase(
      std::remove_if(m_ImagesPool.begin(), m_ImagesPool.end(), [](const auto& p) { return !p.get(); }),
      m_ImagesPool.end());
  // Image children that already exist are taken over before new ones are created, but only while
  // the pool is empty; otherwise pooled children would be added twice.
  if (m_ImagesPool.empty() && !tags.empty()) {
    for (std::size_t i = 0; i < object().childCount(); ++i)
      if (auto* image = object().child(i)->getComponent<eui::Image>()) m_ImagesPool.emplace_back(image);
  }
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (m_ImagesPool.size() <= i) {
      engine::SceneObject* child = object().world().createObject("quad_" + std::to_string(i), &object());
      auto* rect = child->addComponent<eui::RectTransform>();
      rect->setAnchoredPosition({0.0f, 0.0f});
      rect->setRotation(0.0f);
      rect->setLocalScale(1.0f);
      auto* image = child->addComponent<eui::Image>();
      // The picture lies over the text, and must not take the taps meant for a link underneath.
      image->setRaycastTarget(false);
      m_ImagesPool.emplace_back(image);
    }
    eui::Image* image = m_ImagesPool[i].get();
    const auto& [name, size] = tags[i];
    // The loader runs only when the name differs or there is no sprite, so a failed load is tried
    // again at the next rewrite. A loader should return sprites whose name equals the tag's, or
    // they are loaded anew each time.
    if (!image->sprite() || image->sprite()->name != name) {
      std::shared_ptr<const eui::Sprite> sprite;
      // A loader that is set replaces the built-in store entirely; its null result does not fall
      // back to the store.
      if (funLoadSprite) {
        sprite = funLoadSprite(name);
      } else if (gBuiltInSprites) {
        sprite = gBuiltInSprites->find(name);
      }
      image->setSprite(std::move(sprite));
    }
    image->rectTransform()->setSizeDelta({size, size});
    image->setEnabled(true);
  }
  // Surplus images are disabled rather than destroyed, ready for a later text with more pictures.
  for (std::size_t i = tags.size(); i < m_ImagesPool.size(); ++i)
    if (eui::Image* image = m_ImagesPool[i].get()) image->setEnabled(false);
  m_UsedPictures = tags.size();
}

// An entry is null if its image was destroyed after the last rewrite.
std::vector<eui::Image*> BGRichText::pictures() const {
  std::vector<eui::Image*> out;
  for (std::size_t i = 0; i < m_UsedPictures && i < m_ImagesPool.size(); ++i)
    out.push_back(m_ImagesPool[i].get());
  return out;
}

void BGRichText::populate(eui::TextMesh& mesh) {
  auto& v = mesh.vertices;
  int count = static_cast<int>(v.size());
  // Every rebuild places the pictures again (a new rectangle moves them too).
  for (std::size_t i = 0; i < m_ImagesVertexIndex.size() && i < m_ImagesPool.size(); ++i) {
    int index = m_ImagesVertexIndex[i];
    eui::Image* image = m_ImagesPool[i].get();
    // The mesh can hold fewer characters than the text, so a placeholder past its end is left
    // alone.
    if (!image || index >= count) continue;
    eui::RectTransform* rect = image->rectTransform();
    eui::Vec2 size = rect->sizeDelta();
    eui::Vec2 corner = v[static_cast<std::size_t>(index)].position;
    // The recorded vertex is the bottom-left corner and the position is the picture's centre: a
    // corner at (10, -20) with size 24 gives (22, -8).
    rect->setAnchoredPosition({corner.x + size.x / 2.0f, corner.y + size.y / 2.0f});
    eui::Vec2 topLeft = v[static_cast<std::size_t>(index - 3)].position;
    // All four vertices end up on one point, so the placeholder character covers no area and does
    // not show around the picture.
    for (int k = index - 2; k <= index; ++k) v[static_cast<std::size_t>(k)].position = topLeft;
  }
  for (HrefInfo& link : m_HrefInfos) {
    link.boxes.clear();
    // A link beyond the end of the mesh keeps an empty box list and cannot be tapped.
    if (link.startIndex >= count) continue;
    eui::Vec2 p = v[static_cast<std::size_t>(link.startIndex)].position;
    eui::Rect box{p.x, p.y, 0.0f, 0.0f};
    auto grow = [&box](eui::Vec2 q) {
      float x0 = std::min(box.x, q.x), y0 = std::min(box.y, q.y);
      float x1 = std::max(box.xMax(), q.x), y1 = std::max(box.yMax(), q.y);
      box = eui::Rect{x0, y0, x1 - x0, y1 - y0};
    };
    // Character by character: one that starts left of the box, or lies wholly below it, begins
    // a new line (a link that starts a left-aligned line wraps back to the same x).
    for (int i = link.startIndex; i + 3 < count && i < link.endIndex; i += 4) {
      const eui::Vec2 topLeft = v[static_cast<std::size_t>(i)].position;
      const float bottom = v[static_cast<std::size_t>(i + 3)].position.y;
      // The half unit of slack keeps small differences in glyph bottoms on one line: with the box
      // bottom at -20, a character reaching -20.3 still joins it, while one reaching -44 starts a
      // new box.
      if (i > link.startIndex && (topLeft.x < box.x || bottom < box.y - 0.5f)) {
        link.boxes.push_back(box);
        box = eui::Rect{topLeft.x, topLeft.y, 0.0f, 0.0f};
      }
      for (int k = 0; k < 4; ++k) grow(v[static_cast<std::size_t>(i + k)].position);
    }
    // The loop stores a box only when the next line begins, so the last line's box is added here.
    link.boxes.push_back(box);
  }
}

bool BGRichText::handlesPointerEvent(eui::PointerEventKind kind) const {
  // Without links the text declines the click.
  return kind == eui::PointerEventKind::Click && !m_HrefInfos.empty();
}

void BGRichText::onPointerEvent(eui::PointerEventKind kind, eui::PointerEventData& data) {
  if (kind != eui::PointerEventKind::Click) return;
  eui::Vec2 local = rectTransform()->screenToLocalPoint(data.position);
  // hrefInfos() builds the mesh first if needed, so the boxes match the current text and
  // rectangle.
  for (const HrefInfo& link : hrefInfos()) {
    for (const eui::Rect& box : link.boxes) {
      if (box.contains(local)) {
        m_OnHrefClick.invoke(link.name);
        return;
      }
    }
  }
}

void registerRichTextKind() {
  const eui::ComponentKind* text = eui::ComponentKinds::builtIn().find("Text");
  // The kind of Text must be registered under that name beforehand; otherwise nothing is
  // registered here.
  if (!text) return;
  // Starting from a copy keeps Text's properties, which apply because BGRichText derives from
  // Text; only the name, creation and type test are replaced.
  eui::ComponentKind kind = *text;
  kind.name = "BGRichText";
  kind.add = [](engine::SceneObject& o) -> engine::Component* { return o.addComponent<BGRichText>(); };
  kind.makeDefault = [] { return std::make_unique<BGRichText>(); };
  kind.is = [](const engine::Component& c) { return dynamic_cast<const BGRichText*>(&c) != nullptr; };
  eui::ComponentKinds::registerKind(std::move(kind));
}

}  // namespace bingo::ui
