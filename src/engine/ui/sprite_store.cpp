/*
 * Reads JSON atlas descriptions into named sprites and keeps them beside the textures they cut
 * from. Loading runs in stages: the description is checked into a local list, then the picture is
 * read and decoded, then each rect is checked against the picture's size, and only then do the
 * sprites enter the store. Lookups hand out shared pointers to const sprites, so a holder keeps
 * its sprite alive independently of the map.
 */
#include "engine/ui/sprite_store.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/log.h"
#include "engine/ui/json_limits.h"

namespace bingo::engine::ui {

namespace {

using json = nlohmann::ordered_json;

// Fills out with exactly n finite numbers. On false, out may already hold the leading ones, so
// callers must not use it. The 1e7 bound comes before the narrowing and lies under 2^24, so whole
// numbers pass into float exactly.
bool numbers(const json& v, std::size_t n, float* out) {
  if (!v.is_array() || v.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!v[i].is_number()) return false;
    double d = v[i].get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e7) return false;
    out[i] = static_cast<float>(d);
  }
  return true;
}

// Keeps the slash, so the result can be put straight before a file name: "ui/main.json" gives
// "ui/", and "main.json" gives an empty text.
std::string folderOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

}  // namespace

std::string SpriteStore::loadAtlas(std::string_view atlasPath, const ContentReader& read) {
  std::optional<std::string> bytes = read ? read(atlasPath) : std::nullopt;
  if (!bytes) return std::string(atlasPath) + ": cannot be read";
  std::string folder = folderOf(atlasPath);
  // The picture name in the description is relative, so the reader passed on puts the atlas's
  // folder before it. The lambda borrows read and folder, which outlive this call.
  return loadAtlasFromBytes(atlasPath, *bytes,
                            [&](std::string_view p) { return read(folder + std::string(p)); });
}

std::string SpriteStore::loadAtlasFromBytes(std::string_view atlasName, std::string_view text,
                                            const ContentReader& read) {
  std::string prefix = "atlas " + std::string(atlasName) + ": ";
  auto fail = [&](std::string message) {
    logLine(LogLevel::Error, prefix + message);
    return prefix + message;
  };
  std::string parseError;
  std::optional<json> doc = parseLimitedJson(text, parseError);
  if (!doc) return fail(parseError);
  if (!doc->is_object()) return fail("expected an object");
  // A missing key reads as JSON null, which fails the comparison, so absent and wrong values share
  // one message.
  if (doc->value("format", json()) != "bingo-atlas") return fail("format: expected \"bingo-atlas\"");
  if (doc->value("version", json()) != 1) return fail("version: expected 1");
  const json& picture = doc->value("picture", json());
  if (!picture.is_string()) return fail("picture: expected a text");
  std::string pictureName = picture.get<std::string>();
  // Two dots anywhere refuse the name, even inside a file name such as "a..b.png".
  if (pictureName.empty() || pictureName.find("..") != std::string::npos || pictureName.front() == '/')
    return fail("picture: expected a path inside the atlas's folder");
  const json& list = doc->value("sprites", json());
  if (!list.is_array()) return fail("sprites: expected a list");

  std::vector<Sprite> sprites;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& s = list[i];
    std::string at = "sprites[" + std::to_string(i) + "]";
    if (!s.is_object()) return fail(at + ": expected an object");
    Sprite sprite;
    sprite.atlas = std::string(atlasName);
    // contains() must come first: on a const object, operator[] requires that the key exists.
    if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
      return fail(at + ".name: expected a text");
    sprite.name = s["name"].get<std::string>();
    float r[4];
    if (!s.contains("rect") || !numbers(s["rect"], 4, r))
      return fail(at + ".rect: expected [x, y, width, height]");
    sprite.region = Rect{r[0], r[1], r[2], r[3]};
    if (s.contains("border")) {
      float b[4];
      if (!numbers(s["border"], 4, b)) return fail(at + ".border: expected [left, bottom, right, top]");
      sprite.border = SpriteBorder{b[0], b[1], b[2], b[3]};
    }
    if (s.contains("pivot")) {
      float p[2];
      if (!numbers(s["pivot"], 2, p)) return fail(at + ".pivot: expected [x, y]");
      sprite.pivot = Vec2{p[0], p[1]};
    }
    // Clashes with stored sprites are found before the picture is read, so they cost no decoding.
    if (find(sprite.name)) return fail(at + ".name: a sprite named '" + sprite.name + "' exists");
    sprites.push_back(std::move(sprite));
  }
  std::optional<std::string> bytes = read ? read(pictureName) : std::nullopt;
  if (!bytes) return fail("picture '" + pictureName + "' cannot be read");
  // The atlas name is part of the texture name, so pictures of the same name in different atlases
  // get separate textures.
  std::optional<TextureId> texture = textures_.decode(std::string(atlasName) + "/" + pictureName, *bytes);
  if (!texture) return fail("picture '" + pictureName + "' cannot be decoded");
  const Texture* t = textures_.get(*texture);
  for (Sprite& s : sprites) {
    s.texture = *texture;
    const Rect& g = s.region;
    // Right and bottom edges may touch the picture's border: in a picture 64 px wide, x 32 with
    // width 32 ends at 64 and passes, while x 33 ends at 65 and fails. An empty rect fails too.
    if (g.x < 0 || g.y < 0 || g.width <= 0 || g.height <= 0 || g.xMax() > static_cast<float>(t->width) ||
        g.yMax() > static_cast<float>(t->height)) {
      textures_.remove(*texture);
      return fail("sprite '" + s.name + "': its rect leaves the picture");
    }
  }
  for (Sprite& s : sprites) add(std::move(s));
  atlases_[std::string(atlasName)] = true;
  return {};
}

bool SpriteStore::add(Sprite sprite) {
  if (sprites_.count(sprite.name)) {
    logLine(LogLevel::Error, "sprite '" + sprite.name + "' refused: a sprite of that name exists");
    return false;
  }
  // The region is checked only when the texture id is known to the store.
  if (const Texture* t = textures_.get(sprite.texture)) {
    const Rect& g = sprite.region;
    if (g.x < 0 || g.y < 0 || g.xMax() > static_cast<float>(t->width) ||
        g.yMax() > static_cast<float>(t->height)) {
      logLine(LogLevel::Error, "sprite '" + sprite.name + "' refused: its region leaves its picture");
      return false;
    }
  }
  // The name is copied first because the assignment's right side, which moves the sprite away, is
  // evaluated before the map key.
  std::string name = sprite.name;
  sprites_[name] = std::make_shared<const Sprite>(std::move(sprite));
  return true;
}

std::shared_ptr<const Sprite> SpriteStore::find(std::string_view name) const {
  auto it = sprites_.find(std::string(name));
  return it == sprites_.end() ? nullptr : it->second;
}

bool SpriteStore::hasAtlas(std::string_view name) const {
  return atlases_.count(std::string(name)) > 0;
}

}  // namespace bingo::engine::ui
