// bingo-art: draws the sample screens' pictures (panels, buttons, card cells, balls, skill icons,
// toggles, bars, backgrounds, a flipbook) and packs them into content/screens/atlases/ui.png with
// its atlas description, the round screen's balls, skill icons and bingo badges into round.png, redraws the
// how-to-play example's common.png, and writes the click sound. Run it when the art changes; its output is
// checked in.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/art/art_painter.h"

namespace {

namespace fs = std::filesystem;
using bingo::tools::ArtPainter;
using bingo::tools::hex;
using bingo::tools::mix;
using bingo::tools::Rgba;

// The width is fixed and the height grows with the content. A picture can be at most 1022 wide, as
// pack() counts the padding too.
constexpr int kAtlasWidth = 1024;
constexpr int kPadding = 2;

// One picture on its way into an atlas: the list functions give it a name, size, border and
// painter, pack() sets x and y, and writeAtlas() calls paint and copies the result to that place.
struct SpriteArt {
  std::string name;
  int width = 0;
  int height = 0;
  int border = 0;  // the same on all four sides
  std::function<void(ArtPainter&)> paint;
  int x = 0;
  int y = 0;
};

// Both colours are copied into the function, as it is used after this call has returned.
std::function<Rgba(float)> vertical(Rgba top, Rgba bottom) {
  return [=](float t) { return mix(top, bottom, t); };
}

// A raised, rounded button: a darker lip under a gradient face with a light sheen.
void button(ArtPainter& p, Rgba face, Rgba lip) {
  float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
  // For a height of 112 the lip covers 6 to 110 and the face 2 to 102, which leaves 8 pixels of
  // lip under the face. Later shapes cover earlier ones, so the lip has to come first.
  p.roundedRect(2, 6, w - 4, h - 8, 34, lip);
  p.roundedRect(2, 2, w - 4, h - 12, 34, vertical(mix(face, hex(0xffffff), 0.25f), face));
  p.roundedRect(16, 8, w - 32, (h - 12) * 0.38f, 22, Rgba{1, 1, 1, 0.18f});
}

// A glossy bingo ball in its column's colour with a white number disc.
void ball(ArtPainter& p, Rgba color) {
  float r = static_cast<float>(p.width()) * 0.5f;
  p.circle(r, r + 2, r - 2, Rgba{0, 0, 0, 0.25f});
  p.circle(r, r, r - 3, [&](float u, float v) {
    // Distance from a light spot up and left of the middle. The farthest point of the disc is 0.25
    // + 0.5 = 0.75 away, so with the factor 1.3 the mix ends at 0.975, just short of the full dark
    // colour.
    float shade = std::hypot(u - 0.35f, v - 0.3f);
    return mix(mix(color, hex(0xffffff), 0.35f), mix(color, hex(0x000000), 0.35f), shade * 1.3f);
  });
  p.circle(r, r, r * 0.6f, hex(0xffffff));
  // A ring from 0.54 r to 0.6 r outlines the number disc; drawn before the disc, it would be
  // covered by the white.
  p.circle(r, r, r * 0.6f, mix(color, hex(0x000000), 0.2f), r * 0.54f);
  p.circle(r * 0.62f, r * 0.5f, r * 0.16f, Rgba{1, 1, 1, 0.55f});
}

void cell(ArtPainter& p, Rgba face, Rgba edge) {
  // Only the width is read, so a cell has to be square. The face starts 4 pixels inside the edge
  // shape, which shows as a frame of that width.
  float s = static_cast<float>(p.width());
  p.roundedRect(1, 1, s - 2, s - 2, 22, edge);
  p.roundedRect(5, 5, s - 10, s - 10, 18, vertical(face, mix(face, hex(0xd8d4f0), 0.5f)));
}

void skillIcon(ArtPainter& p, Rgba color, const std::string& glyph) {
  float r = static_cast<float>(p.width()) * 0.5f;
  p.circle(r, r + 3, r - 3, Rgba{0, 0, 0, 0.3f});
  p.circle(r, r, r - 4, [&](float, float v) { return mix(mix(color, hex(0xffffff), 0.3f), color, v); });
  p.circle(r, r, r - 4, Rgba{1, 1, 1, 0.8f}, r - 10);
  p.text(glyph, r, r, static_cast<int>(r * 0.95f), hex(0xffffff));
}

std::vector<SpriteArt> artList() {
  std::vector<SpriteArt> art;
  auto add = [&](std::string name, int w, int h, int border, std::function<void(ArtPainter&)> paint) {
    art.push_back(SpriteArt{std::move(name), w, h, border, std::move(paint)});
  };
  add("ui_bg", 32, 256, 0, [](ArtPainter& p) {
    p.roundedRect(0, 0, 32, 256, 0, [](float t) {
      // Two gradients that meet in the same colour at t = 0.5, each half stretched to a full 0 to
      // 1: t = 0.75 is halfway through the second.
      return t < 0.5f ? mix(hex(0x3b1f8f), hex(0x6a3fd0), t * 2.0f)
                      : mix(hex(0x6a3fd0), hex(0xe0569b), (t - 0.5f) * 2.0f);
    });
  });
  add("ui_panel", 128, 128, 44, [](ArtPainter& p) {
    p.roundedRect(0, 4, 128, 124, 40, Rgba{0, 0, 0, 0.25f});
    p.roundedRect(0, 0, 128, 122, 40, vertical(hex(0xffffff), hex(0xf1eefc)));
  });
  add("ui_panel_dark", 128, 128, 44, [](ArtPainter& p) {
    p.roundedRect(0, 0, 128, 128, 40, Rgba{0.08f, 0.04f, 0.2f, 0.55f});
    p.roundedRect(3, 3, 122, 20, 12, Rgba{1, 1, 1, 0.08f});
  });
  // The border of 48 takes in the rounded corners, of which the deepest, at the foot of the face,
  // reach 10 + 34 = 44 pixels in. It leaves a middle of 64 by 16.
  add("btn_green", 160, 112, 48, [](ArtPainter& p) { button(p, hex(0x2fbf4f), hex(0x1b7f33)); });
  add("btn_blue", 160, 112, 48, [](ArtPainter& p) { button(p, hex(0x3d8bfd), hex(0x2358b0)); });
  add("btn_red", 160, 112, 48, [](ArtPainter& p) { button(p, hex(0xf0484f), hex(0xa82a30)); });
  add("btn_yellow", 160, 112, 48, [](ArtPainter& p) { button(p, hex(0xffc531), hex(0xc98a10)); });
  add("cell_normal", 150, 150, 0, [](ArtPainter& p) { cell(p, hex(0xffffff), hex(0x8f7fd6)); });
  add("cell_called", 150, 150, 0, [](ArtPainter& p) { cell(p, hex(0xfff4c2), hex(0xf0a500)); });
  add("cell_daubed", 150, 150, 0, [](ArtPainter& p) {
    cell(p, hex(0xffffff), hex(0x8f7fd6));
    p.circle(75, 75, 58, Rgba{0.9f, 0.15f, 0.55f, 0.85f});
    p.circle(75, 75, 58, Rgba{1, 1, 1, 0.35f}, 52);
  });
  add("cell_free", 150, 150, 0, [](ArtPainter& p) {
    cell(p, hex(0xffe27a), hex(0xf0a500));
    p.text("\u2605", 75, 62, 64, hex(0xe0569b));
    p.text("FREE", 75, 116, 28, hex(0x7a3b00));
  });
  const char* letters[5] = {"B", "I", "N", "G", "O"};
  // In the order of the letters; roundArtList() repeats these five colours for its balls, so
  // change both together.
  const unsigned colors[5] = {0x3d8bfd, 0xf0484f, 0xa0a0b8, 0x2fbf4f, 0xff9a1f};
  const char* ballNames[5] = {"ball_blue", "ball_red", "ball_silver", "ball_green", "ball_orange"};
  for (int i = 0; i < 5; ++i) {
    Rgba c = hex(colors[i]);
    // c is copied, because the loop's variable is gone by the time writeAtlas() paints; the same
    // goes for letter below.
    add(ballNames[i], 128, 128, 0, [c](ArtPainter& p) { ball(p, c); });
    std::string letter = letters[i];
    std::string name = "head_" + std::string(1, static_cast<char>(letter[0] - 'A' + 'a'));
    add(name, 150, 110, 0, [c, letter](ArtPainter& p) {
      p.roundedRect(2, 2, 146, 106, 26, vertical(mix(c, hex(0xffffff), 0.2f), mix(c, hex(0x000000), 0.15f)));
      p.text(letter, 75, 55, 72, hex(0xffffff));
    });
  }
  add("skill_daub", 128, 128, 0, [](ArtPainter& p) { skillIcon(p, hex(0x2fbf4f), "\u2714"); });
  add("skill_double", 128, 128, 0, [](ArtPainter& p) { skillIcon(p, hex(0xff9a1f), "x2"); });
  add("skill_bolt", 128, 128, 0, [](ArtPainter& p) { skillIcon(p, hex(0x3d8bfd), "\u26a1"); });
  add("skill_plus", 128, 128, 0, [](ArtPainter& p) { skillIcon(p, hex(0xe0569b), "+5"); });
  add("ring", 160, 160, 0, [](ArtPainter& p) { p.circle(80, 80, 78, hex(0xffffff), 62); });
  add("disc", 64, 64, 0, [](ArtPainter& p) { p.circle(32, 32, 31, hex(0xffffff)); });
  add("coin", 64, 64, 0, [](ArtPainter& p) {
    p.circle(32, 33, 30, hex(0xc98a10));
    p.circle(32, 31, 29, [](float, float v) { return mix(hex(0xffe27a), hex(0xffb000), v); });
    p.circle(32, 31, 22, hex(0xc98a10), 19);
    p.text("$", 32, 31, 30, hex(0xc98a10));
  });
  add("gem", 64, 64, 0, [](ArtPainter& p) {
    p.circle(32, 32, 28, [](float u, float v) { return mix(hex(0x7fe7ff), hex(0x1f6fd0), (u + v) * 0.5f); });
    p.text("\u2666", 32, 34, 40, Rgba{1, 1, 1, 0.85f});
  });
  add("field", 96, 96, 36, [](ArtPainter& p) {
    p.roundedRect(0, 0, 96, 96, 30, hex(0xc9c2ea));
    p.roundedRect(4, 4, 88, 88, 26, hex(0xffffff));
  });
  add("bar_track", 96, 48, 22, [](ArtPainter& p) {
    p.roundedRect(0, 0, 96, 48, 24, Rgba{0.1f, 0.05f, 0.25f, 0.5f});
  });
  // Same size and radius as bar_track, so the two lie exactly on each other. A radius of 24 is
  // half the height and makes the ends round.
  add("bar_fill", 96, 48, 22, [](ArtPainter& p) {
    p.roundedRect(0, 0, 96, 48, 24, vertical(hex(0x9dff6a), hex(0x2fbf4f)));
    p.roundedRect(10, 5, 76, 14, 7, Rgba{1, 1, 1, 0.35f});
  });
  add("tgl_off", 128, 72, 0, [](ArtPainter& p) {
    p.roundedRect(0, 0, 128, 72, 36, hex(0x8a84a8));
    p.circle(36, 36, 28, hex(0xffffff));
  });
  add("tgl_on", 128, 72, 0, [](ArtPainter& p) {
    p.roundedRect(0, 0, 128, 72, 36, hex(0x2fbf4f));
    p.circle(92, 36, 28, hex(0xffffff));
  });
  add("knob", 64, 64, 0, [](ArtPainter& p) {
    p.circle(32, 34, 28, Rgba{0, 0, 0, 0.25f});
    p.circle(32, 32, 28, hex(0xffffff));
  });
  add("arrow_down", 48, 48, 0, [](ArtPainter& p) { p.text("\u25bc", 24, 26, 32, hex(0x6a3fd0)); });
  add("check", 64, 64, 0, [](ArtPainter& p) { p.text("\u2714", 32, 32, 48, hex(0x2fbf4f)); });
  for (int i = 0; i < 4; ++i) {
    // k runs from 0 to 1 over the four frames: the glow grows from 14 to 44 and fades from 0.6 to
    // 0.1, while the star grows from 40 to 80 pixels and fades to half.
    float k = static_cast<float>(i) / 3.0f;
    add("spark_" + std::to_string(i), 96, 96, 0, [k](ArtPainter& p) {
      p.circle(48, 48, 14 + 30 * k, Rgba{1, 0.95f, 0.6f, 0.5f * (1.0f - k) + 0.1f});
      p.text("\u2726", 48, 50, static_cast<int>(40 + 40 * k), Rgba{1, 1, 1, 1.0f - 0.5f * k});
    });
  }
  return art;
}

// Shelf packing, tallest first, with a gap between pictures so that filtering never bleeds.
int pack(std::vector<SpriteArt>& art) {
  // Sorts pointers, so the list keeps its own order and only x and y are written. The stable sort
  // leaves equal heights in list order, which makes the layout the same on every run.
  std::vector<SpriteArt*> order;
  for (auto& a : art) order.push_back(&a);
  std::stable_sort(order.begin(), order.end(), [](auto* p, auto* q) { return p->height > q->height; });
  int x = 0, y = 0, shelf = 0;
  for (SpriteArt* a : order) {
    // In round.png the four 150 pixel badges take 608, three balls bring x to 998, and the fourth
    // ball would need 1128, so it opens a shelf at y = 150 + 2 = 152.
    if (x + a->width + kPadding > kAtlasWidth) {
      x = 0;
      y += shelf + kPadding;
      shelf = 0;
    }
    a->x = x;
    a->y = y;
    x += a->width + kPadding;
    shelf = std::max(shelf, a->height);
  }
  // There is no gap below the last shelf: round.png comes to 412 + 128 = 540. An empty list gives
  // 0.
  return y + shelf;
}

// A short, soft click: a decaying 1.6 kHz tone, 16-bit mono at 22050 Hz.
std::string clickWav() {
  const int rate = 22050, samples = rate / 25;
  std::string data;
  for (int i = 0; i < samples; ++i) {
    double t = static_cast<double>(i) / rate;
    // The 882 samples last 40 ms. The tone starts at 0 and has died down to e^-3.6, under 3
    // percent, by the last one, so neither end cuts off hard. The factor 0.6 keeps the peak below
    // 19661, well inside 16 bits.
    double v = std::sin(2.0 * 3.14159265358979 * 1600.0 * t) * std::exp(-t * 90.0) * 0.6;
    auto s = static_cast<std::int16_t>(v * 32767.0);
    // Low byte first, as WAV wants it, whatever the byte order of the machine.
    data.push_back(static_cast<char>(s & 0xff));
    data.push_back(static_cast<char>((s >> 8) & 0xff));
  }
  auto u32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
  };
  auto u16 = [](std::uint16_t v) {
    return std::string{static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
  };
  // 36 is the 44-byte header without its first 8 bytes: 882 samples make 1764 bytes of data and a
  // RIFF size of 1800. The fields after the 16 are PCM, one channel, the sample rate, bytes per
  // second, bytes per sample and bits per sample.
  return "RIFF" + u32(static_cast<std::uint32_t>(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) +
         u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
         u32(static_cast<std::uint32_t>(data.size())) + data;
}

// The small atlas of the how-to-play example (content/screens/atlases/common.atlas.json names
// its regions): a blue button, a coin, a white panel and a green bar, 32 pixels each.
ArtPainter commonAtlas() {
  // This program writes only the picture of this atlas, not its description, so the four 32 by 32
  // quarters must stay where they are.
  ArtPainter p(64, 64);
  p.roundedRect(0, 0, 32, 32, 10, vertical(hex(0x5c9dff), hex(0x2f6fd8)));
  p.roundedRect(3, 2, 26, 9, 5, Rgba{1, 1, 1, 0.2f});
  p.circle(48, 16, 15, [](float, float v) { return mix(hex(0xffe27a), hex(0xffb000), v); });
  p.circle(48, 16, 11, hex(0xc98a10), 9);
  p.roundedRect(0, 32, 32, 32, 10, hex(0xffffff));
  p.roundedRect(32, 32, 32, 32, 3, vertical(hex(0x9dff6a), hex(0x2fbf4f)));
  return p;
}

bool writeText(const fs::path& file, const std::string& text) {
  // Writes beside the target and renames at the end, so a failed write leaves the old file as it
  // was. The inner block closes the stream before the rename.
  fs::path temp = file;
  temp += ".part";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  fs::rename(temp, file, ec);
  return !ec;
}

}  // namespace

// The round screen's own pictures (its BingoResManager): a ball per letter column, each skill's
// icon at levels 1 to 3 (one, two or three pips under the glyph) and the four bingo-level badges.
std::vector<SpriteArt> roundArtList() {
  std::vector<SpriteArt> art;
  auto add = [&](std::string name, int w, int h, std::function<void(ArtPainter&)> paint) {
    art.push_back(SpriteArt{std::move(name), w, h, 0, std::move(paint)});
  };
  const char* letters = "bingo";
  const unsigned ballColors[5] = {0x3d8bfd, 0xf0484f, 0xa0a0b8, 0x2fbf4f, 0xff9a1f};
  for (int i = 0; i < 5; ++i) {
    Rgba c = hex(ballColors[i]);
    add(std::string("bingo_ball_") + letters[i], 128, 128, [c](ArtPainter& p) { ball(p, c); });
  }
  // By skill type: multiplier, free pick, memory, speed, extra time.
  const unsigned skillColors[5] = {0xff9a1f, 0x2fbf4f, 0x9b59d0, 0x3d8bfd, 0xe0569b};
  const char* skillGlyphs[5] = {"x2", "\u2714", "\u2605", "\u26a1", "+s"};
  for (int type = 1; type <= 5; ++type) {
    // Gives 15 pictures from bingo_skill_1_1 to bingo_skill_5_3; types and levels count from 1,
    // the arrays from 0.
    for (int level = 1; level <= 3; ++level) {
      Rgba c = hex(skillColors[type - 1]);
      std::string glyph = skillGlyphs[type - 1];
      add("bingo_skill_" + std::to_string(type) + "_" + std::to_string(level), 128, 128,
          [c, glyph, level](ArtPainter& p) {
            skillIcon(p, mix(c, hex(0x000000), 0.12f * static_cast<float>(level - 1)), glyph);
            for (int k = 0; k < level; ++k) {
              // Centres the row of pips on 64, 22 apart: level 1 gives 64, level 2 gives 53 and
              // 75, level 3 gives 42, 64 and 86.
              float x = 64.0f + (static_cast<float>(k) - static_cast<float>(level - 1) * 0.5f) * 22.0f;
              p.circle(x, 104, 9, hex(0x1b1040));
              p.circle(x, 104, 7, hex(0xffe27a));
            }
          });
    }
  }
  // Bingo levels 1 to 4: a badge darkening with the level, its stars counting it.
  const unsigned levelColors[4] = {0x2fbf4f, 0x3d8bfd, 0x9b59d0, 0xe0569b};
  for (int level = 1; level <= 4; ++level) {
    Rgba c = hex(levelColors[level - 1]);
    add("bingo_lv" + std::to_string(level), 150, 150, [c, level](ArtPainter& p) {
      p.roundedRect(3, 3, 144, 144, 26, vertical(mix(c, hex(0xffffff), 0.25f), mix(c, hex(0x000000), 0.25f)));
      p.roundedRect(9, 9, 132, 132, 20, Rgba{1, 1, 1, 0.9f});
      p.roundedRect(12, 12, 126, 126, 18, vertical(mix(c, hex(0xffffff), 0.1f), mix(c, hex(0x000000), 0.3f)));
      p.text("BINGO", 75, 62, 34, hex(0xffffff));
      std::string stars;
      for (int k = 0; k < level; ++k) stars += "\u2605";
      p.text(stars, 75, 108, 28, hex(0xffe27a));
    });
  }
  return art;
}

// Packs art into NAME.png with its description NAME.atlas.json in folder.
bool writeAtlas(const fs::path& folder, const std::string& name, std::vector<SpriteArt> art) {
  // Packing comes first, since it decides the height of the atlas; art is a copy, so pack() can
  // write positions into it.
  int height = pack(art);
  ArtPainter atlas(kAtlasWidth, height);
  auto atlasImage = atlas.image();
  nlohmann::ordered_json sprites = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < art.size(); ++i) {
    const SpriteArt& a = art[i];
    std::printf("bingo-art: %s [%zu/%zu] %s\n", name.c_str(), i + 1, art.size(), a.name.c_str());
    ArtPainter painter(a.width, a.height);
    a.paint(painter);
    auto picture = painter.image();
    // Copies row by row without blending, 4 bytes a pixel. A row of the atlas is kAtlasWidth
    // pixels long, so a picture at x = 0, y = 152 starts at byte 152 * 1024 * 4 = 622592.
    for (int row = 0; row < a.height; ++row)
      std::copy_n(picture.rgba.begin() + static_cast<std::ptrdiff_t>(row) * a.width * 4, a.width * 4,
                  atlasImage.rgba.begin() + (static_cast<std::ptrdiff_t>(a.y + row) * kAtlasWidth + a.x) * 4);
    nlohmann::ordered_json s;
    s["name"] = a.name;
    s["rect"] = {a.x, a.y, a.width, a.height};
    if (a.border > 0) s["border"] = {a.border, a.border, a.border, a.border};
    sprites.push_back(s);
  }
  nlohmann::ordered_json description;
  description["format"] = "bingo-atlas";
  description["version"] = 1;
  description["picture"] = name + ".png";
  description["sprites"] = sprites;
  // The picture is written before the description that names it, so a failure here leaves the old
  // description in place.
  if (std::string e = bingo::engine::sdl::writePng(folder / (name + ".png"), atlasImage); !e.empty()) {
    std::fprintf(stderr, "bingo-art: %s\n", e.c_str());
    return false;
  }
  if (!writeText(folder / (name + ".atlas.json"), description.dump(2) + "\n")) {
    std::fprintf(stderr, "bingo-art: cannot write %s.atlas.json\n", name.c_str());
    return false;
  }
  std::printf("bingo-art: %zu pictures in %s (%dx%d)\n", art.size(), (folder / (name + ".png")).c_str(),
              kAtlasWidth, height);
  return true;
}

int main(int argc, char** argv) {
  // argc is tested first, so argv[1] is read only when it is there. --help prints to stdout and
  // returns 0; a wrong number of arguments prints to stderr and returns 2.
  if (argc != 2 || std::string(argv[1]) == "--help") {
    std::fputs(
        "usage: bingo-art CONTENT_DIR\n  draws the sample screens' pictures into "
        "CONTENT_DIR/screens/atlases/ui.png and round.png\n"
        "  (with their atlas descriptions) and CONTENT_DIR/sounds/click.wav\n",
        argc == 2 ? stdout : stderr);
    return argc == 2 ? 0 : 2;
  }
  // Checked before anything is written, so a missing font leaves the content folder as it was.
  if (!ArtPainter::fontsReady()) {
    std::fputs("bingo-art: DejaVu Sans Bold cannot be opened (install fonts-dejavu-core)\n", stderr);
    return 1;
  }
  fs::path content = argv[1];
  std::error_code ec;
  fs::create_directories(content / "screens" / "atlases", ec);
  fs::create_directories(content / "sounds", ec);

  fs::path folder = content / "screens" / "atlases";
  if (!writeAtlas(folder, "ui", artList()) || !writeAtlas(folder, "round", roundArtList())) return 1;
  if (std::string e = bingo::engine::sdl::writePng(folder / "common.png", commonAtlas().image());
      !e.empty()) {
    std::fprintf(stderr, "bingo-art: %s\n", e.c_str());
    return 1;
  }
  if (!writeText(content / "sounds" / "click.wav", clickWav())) {
    std::fputs("bingo-art: cannot write the sound\n", stderr);
    return 1;
  }
  return 0;
}
