/*
 * Turns UTF-8 text with markup into positioned, coloured vertices in two steps. parseTextMarkup()
 * decodes the bytes and gives one TextChar per code point, with the style in force there;
 * layoutText() breaks these into lines, aligns them and emits four vertices for each code point of
 * the shown lines. Both keep the tags in the sequence, so code point k always owns vertices 4k to
 * 4k+3. Code that drops or merges entries in either step would shift that index.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace bingo::engine::ui {

// A sequence that fails costs one byte and one U+FFFD, and reading resumes at the very next byte,
// so valid text after it survives. The bytes E2 82 41 give U+FFFD, U+FFFD and 'A': E2 lacks its
// third byte, and 82 cannot start a sequence.
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the first byte give the length; 0 marks a byte that cannot start a sequence.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
      if ((c >> 6) != 0x2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (c & 0x3Fu);
    }
    // The smallest code point that needs each length, indexed by length. It refuses overlong
    // forms: C0 80 decodes to 0, which is below 0x80.
    static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

// The leading byte carries the length mark and the top bits, the others six bits each: U+20AC
// becomes E2 82 AC.
std::string encodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t cp : text) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

namespace {

constexpr std::size_t kMaxTagLength = 256;

// Writes one byte per code point. Tags are matched in ASCII, so a '?' for anything else is enough
// to keep a tag name from matching.
std::string ascii(std::u32string_view s) {
  std::string out;
  for (char32_t c : s) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::optional<Color> parseColor(std::string_view v) {
  static const std::pair<std::string_view, Color> kNames[] = {
      {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
      {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}}};
  // One pair of matching quotes is dropped, so a quoted colour reads like a bare one.
  if (!v.empty() && (v.front() == '"' || v.front() == '\'') && v.size() >= 2 && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  for (const auto& [name, c] : kNames) {
    if (v == name) return c;
  }
  if (v.size() != 7 && v.size() != 9) return std::nullopt;
  if (v[0] != '#') return std::nullopt;
  float ch[4] = {1, 1, 1, 1};
  // Runs three times for #RRGGBB and four times for #RRGGBBAA; without the last pair alpha stays
  // 1. "#FF8000" gives 1, 128/255 (about 0.502) and 0.
  for (std::size_t k = 0; k * 2 + 1 < v.size(); ++k) {
    unsigned value = 0;
    auto [p, ec] = std::from_chars(v.data() + 1 + k * 2, v.data() + 3 + k * 2, value, 16);
    // from_chars stops quietly at the first character that is not a digit, so the end pointer must
    // show that both digits were read.
    if (ec != std::errc{} || p != v.data() + 3 + k * 2) return std::nullopt;
    ch[k] = static_cast<float>(value) / 255.0f;
  }
  return Color{ch[0], ch[1], ch[2], ch[3]};
}

// The whole text must be one finite number of zero or more; "12px", "-3" and an empty text are
// refused.
std::optional<float> parseNumber(std::string_view v) {
  float value = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  if (ec != std::errc{} || p != v.data() + v.size() || !std::isfinite(value) || value < 0)
    return std::nullopt;
  return value;
}

// The size= attribute of a quad tag's body.
std::optional<float> quadSize(std::string_view body) {
  // A match counts only at the start or after a space, so "fontsize=9 size=24" gives 24.
  std::size_t at = body.find("size=");
  while (at != std::string_view::npos && at > 0 && body[at - 1] != ' ') at = body.find("size=", at + 1);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = body.substr(at + 5);
  std::size_t end = rest.find(' ');
  return parseNumber(rest.substr(0, end));
}

}  // namespace

// Walks the code points once, keeping the open styles in counters and stacks. Whether a '<'
// becomes a tag or plain text, each code point yields exactly one entry.
std::vector<TextChar> parseTextMarkup(std::string_view text, bool richText) {
  std::u32string cps = decodeUtf8(text);
  std::vector<TextChar> out;
  out.reserve(cps.size());
  // Counters rather than flags: after <b><b>, one </b> leaves the text bold.
  int bold = 0;
  int italic = 0;
  std::vector<Color> colors;
  std::vector<int> sizes;
  auto plain = [&](char32_t cp) {
    TextChar c;
    c.codePoint = cp;
    c.bold = bold > 0;
    c.italic = italic > 0;
    c.hasColor = !colors.empty();
    if (c.hasColor) c.color = colors.back();
    c.size = sizes.empty() ? 0 : sizes.back();
    out.push_back(c);
  };
  std::size_t close = 0;
  bool closeKnown = false;
  std::size_t i = 0;
  while (i < cps.size()) {
    if (!richText || cps[i] != U'<') {
      plain(cps[i++]);
      continue;
    }
    // The next '>' is looked up once for a run of '<', and a tag is short, so that text full of
    // '<' stays linear.
    if (!closeKnown || (close != std::u32string::npos && close < i)) {
      close = cps.find(U'>', i);
      closeKnown = true;
    }
    // Only this '<' becomes plain; the scan goes on right behind it, so a later '<' nearer to the
    // same '>' can still open a tag.
    if (close == std::u32string::npos || close - i > kMaxTagLength) {
      plain(cps[i++]);
      continue;
    }
    std::string tag = ascii(std::u32string_view(cps).substr(i + 1, close - i - 1));
    bool known = true;
    TextChar marker;
    marker.markup = true;
    if (tag == "b") {
      ++bold;
    } else if (tag == "/b" && bold > 0) {
      --bold;
    } else if (tag == "i") {
      ++italic;
    } else if (tag == "/i" && italic > 0) {
      --italic;
    } else if (tag.rfind("color=", 0) == 0 && parseColor(std::string_view(tag).substr(6))) {
      colors.push_back(*parseColor(std::string_view(tag).substr(6)));
    } else if (tag == "/color" && !colors.empty()) {
      colors.pop_back();
    } else if (tag.rfind("size=", 0) == 0 && parseNumber(std::string_view(tag).substr(5))) {
      // Limited before the cast, since converting a float outside int's range is undefined. A size
      // that truncates to 0 selects the text's own size in the layout.
      sizes.push_back(static_cast<int>(std::min(*parseNumber(std::string_view(tag).substr(5)), 4096.0f)));
    } else if (tag == "/size" && !sizes.empty()) {
      sizes.pop_back();
    } else if (tag.rfind("quad ", 0) == 0 && tag.size() >= 6 && tag.back() == '/') {
      // The six characters taken off are "quad " and the final slash: "quad size=24 /" leaves
      // "size=24 ". Without a usable size= the placeholder has no width.
      marker.quad = true;
      marker.quadSize =
          std::min(quadSize(std::string_view(tag).substr(5, tag.size() - 6)).value_or(0.0f), 4096.0f);
    } else {
      known = false;
    }
    if (!known) {
      plain(cps[i++]);
      continue;
    }
    for (std::size_t k = i; k <= close; ++k) {
      TextChar c = marker;
      c.codePoint = cps[k];
      // Only the '<' keeps the quad flag, so the placeholder's width is counted once and the rest
      // of the tag takes no room.
      if (k != i) c.quad = false;
      out.push_back(c);
    }
    i = close + 1;
  }
  return out;
}

// Opposite corners coincide only in a collapsed quad. A picture placeholder with a size has area,
// so its triangles are in the list as well.
std::vector<UiVertex> TextMesh::glyphTriangles() const {
  std::vector<UiVertex> out;
  for (std::size_t q = 0; q + 3 < vertices.size(); q += 4) {
    const UiVertex* v = &vertices[q];
    if (v[0].position == v[2].position) continue;  // markup and line breaks draw nothing
    out.insert(out.end(), {v[0], v[1], v[2], v[2], v[3], v[0]});
  }
  return out;
}

// Works in passes: break into lines, decide how many are shown, place the block, emit vertices. Y
// grows upward, so lines go down from top.
TextMesh layoutText(const std::vector<TextChar>& chars, const TextLayoutSettings& s,
                    const FontMetrics& metrics) {
  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // one past the last code point
    float width = 0.0f;
    float height = 0.0f;
  };
  auto sizeOf = [&](const TextChar& c) { return c.size > 0 ? c.size : s.fontSize; };
  auto advanceOf = [&](const TextChar& c) -> float {
    if (c.quad) return c.quadSize;
    if (c.markup || c.codePoint == U'\n') return 0.0f;
    return metrics.advance(s.font, c.codePoint, sizeOf(c), c.bold, c.italic);
  };
  float lineSpacing = std::isfinite(s.lineSpacing) ? s.lineSpacing : 1.0f;
  // Line spacing stretches text but not picture placeholders.
  auto heightOf = [&](const TextChar& c) {
    return c.quad ? c.quadSize : metrics.lineHeight(s.font, sizeOf(c)) * lineSpacing;
  };

  std::vector<Line> lines;
  Line cur;
  std::size_t lastSpace = SIZE_MAX;
  auto closeLine = [&](std::size_t end) {
    cur.end = end;
    cur.width = 0.0f;
    cur.height = metrics.lineHeight(s.font, s.fontSize) * lineSpacing;
    bool any = false;
    for (std::size_t k = cur.begin; k < end; ++k) {
      cur.width += advanceOf(chars[k]);
      if (chars[k].markup && !chars[k].quad) continue;
      float h = heightOf(chars[k]);
      // The first measured code point replaces the default height instead of competing with it, so
      // a line of small text can be lower than the text's own font size. Lines holding nothing but
      // tags keep the default.
      cur.height = any ? std::max(cur.height, h) : h;
      any = true;
    }
    lines.push_back(cur);
    cur = Line{};
    cur.begin = end;
    lastSpace = SIZE_MAX;
  };
  float pen = 0.0f;
  for (std::size_t k = 0; k < chars.size(); ++k) {
    const TextChar& c = chars[k];
    if (c.codePoint == U'\n' && !c.markup) {
      // The line break belongs to the line it ends, so it gets its vertices like any other code
      // point.
      closeLine(k + 1);
      pen = 0.0f;
      continue;
    }
    float adv = advanceOf(c);
    // A line must hold at least one code point before it may wrap, so a rectangle narrower than
    // one glyph still moves forward. The small tolerance absorbs rounding when a line fits
    // exactly.
    if (s.wrap && adv > 0.0f && pen + adv > s.rect.width + 1e-3f && k > cur.begin) {
      // Break after the last space of the line, or before this code point in a long word.
      std::size_t breakAt = lastSpace != SIZE_MAX ? lastSpace + 1 : k;
      closeLine(breakAt);
      pen = 0.0f;
      // What follows the space moves to the new line and must be measured again. With advances of
      // 10 and a width of 50, "aaa bbb" overflows at the second b; the break falls after the
      // space, and pen restarts at 10 for the first b.
      for (std::size_t j = breakAt; j < k; ++j) pen += advanceOf(chars[j]);
    }
    if (!c.markup && c.codePoint == U' ') lastSpace = k;
    pen += adv;
  }
  // An empty text still gets one line, while a text that ends in a line break gets no extra one.
  if (cur.begin < chars.size() || lines.empty()) closeLine(chars.size());

  // Lines that do not fit below the first are cut when truncating.
  std::size_t shown = lines.size();
  if (s.verticalOverflow == VerticalOverflow::Truncate) {
    float total = 0.0f;
    shown = 0;
    for (const Line& l : lines) {
      // With a height of 40 and lines of 16, two are shown, since a third would reach 48. A first
      // line that is too tall is dropped as well, leaving an empty mesh.
      if (total + l.height > s.rect.height + 1e-3f) break;
      total += l.height;
      ++shown;
    }
  }
  float blockHeight = 0.0f;
  float blockWidth = 0.0f;
  for (std::size_t l = 0; l < shown; ++l) {
    blockHeight += lines[l].height;
    blockWidth = std::max(blockWidth, lines[l].width);
  }

  int align = static_cast<int>(s.alignment);
  // The enum's values form a grid of three columns: MiddleRight is 5, so column 2 and row 1.
  int column = align % 3;
  int row = align / 3;
  // In the middle row the block is centred: y 0, height 100 and a block of 40 give a top of 70 and
  // so a bottom of 30.
  float top = row == 0   ? s.rect.yMax()
              : row == 1 ? s.rect.y + (s.rect.height + blockHeight) * 0.5f
                         : s.rect.y + blockHeight;

  TextMesh mesh;
  mesh.lineCount = static_cast<int>(shown);
  mesh.preferredSize = Vec2{blockWidth, blockHeight};
  std::size_t end = shown > 0 ? lines[shown - 1].end : 0;
  mesh.vertices.reserve(end * 4);
  for (std::size_t l = 0; l < shown; ++l) {
    const Line& line = lines[l];
    float x = column == 0   ? s.rect.x
              : column == 1 ? s.rect.x + (s.rect.width - line.width) * 0.5f
                            : s.rect.xMax() - line.width;
    float bottom = top - line.height;
    for (std::size_t k = line.begin; k < line.end; ++k) {
      const TextChar& c = chars[k];
      float adv = advanceOf(c);
      Color color = (c.hasColor ? c.color : Color{}) * s.color;
      // A placeholder's '<' is markup too, so it is told apart here to keep its height.
      float h = c.markup && !c.quad ? 0.0f : heightOf(c);
      // No advance means no height either, so the four corners meet in one point and
      // glyphTriangles() skips them.
      if (adv == 0.0f) h = 0.0f;
      float glyphTop = bottom + h;
      mesh.vertices.push_back({{x, glyphTop}, color});
      mesh.vertices.push_back({{x + adv, glyphTop}, color});
      mesh.vertices.push_back({{x + adv, bottom}, color});
      mesh.vertices.push_back({{x, bottom}, color});
      if (!c.markup) ++mesh.visibleCharacterCount;
      x += adv;
    }
    top = bottom;
  }
  return mesh;
}

}  // namespace bingo::engine::ui
