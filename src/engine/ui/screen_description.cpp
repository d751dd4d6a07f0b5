/*
 * Reads screen descriptions from JSON into checked trees of nodes, and writes live objects back
 * out in the same format. A load first looks among the descriptions already loaded, then reads the
 * bytes, parses them with size limits and hands the document to a Parser, which checks the header,
 * loads the atlases, walks the tree and last resolves references between nodes. A node may use
 * another description, which sends the parser back into the library; the list of names being
 * loaded travels along to catch cycles. Errors are returned as texts that start with the place in
 * the document, and a description is registered only once it has passed completely.
 */
#include "engine/ui/screen_description.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/ui/json_limits.h"
#include "engine/ui/text.h"

namespace bingo::engine::ui {

namespace {

using json = nlohmann::ordered_json;

constexpr const char* kFormat = "bingo-screen";
// Far inside the range of float, so narrowing an accepted number cannot give infinity.
constexpr double kMaxMagnitude = 1e9;

// The type is tested first because get<double>() throws on a value that is not a number. The limit
// itself, 1e9, is accepted.
bool finiteNumber(const json& v) {
  return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= kMaxMagnitude;
}

// Needs exactly n numbers and room for n floats in `out`. On failure the first items may already
// have been written, so `out` counts only when the result is true.
bool numberList(const json& v, std::size_t n, float* out) {
  if (!v.is_array() || v.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!finiteNumber(v[i])) return false;
    out[i] = static_cast<float>(v[i].get<double>());
  }
  return true;
}

std::string joined(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

// Takes "#RRGGBB" or "#RRGGBBAA" in either letter case; without the last pair alpha stays 1.
// "#FF8000" gives 255, 128 and 0, which become 1, about 0.502 and 0.
std::optional<Color> hexColor(std::string_view s) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return std::nullopt;
  float ch[4] = {1, 1, 1, 1};
  // Each k is one pair of digits starting at 1 + k * 2. The allowed lengths, 7 and 9, leave three
  // or four whole pairs after the '#', so the inner loop cannot run past the end.
  for (std::size_t k = 0; 1 + k * 2 < s.size(); ++k) {
    int v = 0;
    for (std::size_t j = 1 + k * 2; j < 3 + k * 2; ++j) {
      char c = s[j];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return std::nullopt;
      v = v * 16 + d;
    }
    ch[k] = static_cast<float>(v) / 255.0f;
  }
  return Color{ch[0], ch[1], ch[2], ch[3]};
}

// A reference found while the tree is still being read, kept until all nodes exist. The definition
// is held by pointer, so it must outlive the parse.
struct PendingReference {
  std::string where;  // "root/t: Toggle.group", for the error
  const PropertyDef* def;
  std::string targetPath;
};

}  // namespace

// Fills one description from one document. Its methods return an empty text for success and
// otherwise the error, and the first error ends the parse, leaving `out_` partly filled; the
// caller then drops it.
class ScreenLibrary::Parser {
 public:
  Parser(ScreenLibrary& library, std::vector<std::string>& loading, ScreenDescription& out)
      : library_(library), loading_(loading), out_(out) {}

  // The order matters: the fonts, atlases and descriptions must be known before the tree is
  // walked, because component values and `use` are checked against them on the way.
  std::string run(const json& doc) {
    if (!doc.is_object()) return "expected an object";
    static const std::string_view kMembers[] = {"format", "version",      "atlases",
                                                "fonts",  "descriptions", "root"};
    // Refusing unknown members turns a misspelt name into an error instead of a setting that is
    // silently ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (std::find(std::begin(kMembers), std::end(kMembers), it.key()) == std::end(kMembers))
        return "unknown member '" + it.key() + "'";
    }
    if (!doc.contains("format") || doc["format"] != kFormat) return "format: expected \"bingo-screen\"";
    // A version written as 1.0 is a floating-point number to the JSON library and is refused here.
    if (!doc.contains("version") || !doc["version"].is_number_integer())
      return "version: expected a whole number";
    if (doc["version"].get<std::int64_t>() != ScreenDescription::kVersion)
      return "version: " + doc["version"].dump() + " is not supported (expected 1)";
    if (std::string e = textList(doc, "atlases", out_.atlases_); !e.empty()) return e;
    if (std::string e = textList(doc, "fonts", out_.fonts_); !e.empty()) return e;
    if (std::string e = textList(doc, "descriptions", out_.descriptions_); !e.empty()) return e;
    for (std::size_t i = 0; i < out_.atlases_.size(); ++i) {
      const std::string& atlas = out_.atlases_[i];
      // An atlas that the sprite library already has is not read again, so several descriptions
      // can list the same one.
      if (library_.sprites_.hasAtlas(atlas)) continue;
      std::string e = library_.sprites_.loadAtlas(atlas, library_.read_);
      if (!e.empty()) return "atlases[" + std::to_string(i) + "]: " + e;
    }
    if (!doc.contains("root")) return "root: missing";
    // The root is at depth 1, so a description with a single object has depth 1.
    std::string error = node(doc["root"], "root", 1, out_.root_);
    if (!error.empty()) return error;
    // Left until the tree is complete, since a reference may point to a node that comes later in
    // the document.
    for (const PendingReference& r : refs_) {
      if (std::string e = checkReference(r); !e.empty()) return e;
    }
    out_.objectCount_ = count_;
    out_.depth_ = deepest_;
    return {};
  }

 private:
  // A missing list is allowed and leaves `out` empty. An empty text inside a list is an error.
  std::string textList(const json& doc, const char* key, std::vector<std::string>& out) {
    if (!doc.contains(key)) return {};
    const json& v = doc[key];
    std::string bad = std::string(key) + ": expected a list of texts";
    if (!v.is_array()) return bad;
    for (const auto& item : v) {
      if (!item.is_string() || item.get<std::string>().empty()) return bad;
      out.push_back(item.get<std::string>());
    }
    return {};
  }

  // Reads one object and, through its children, everything below it. `path` is used for error
  // texts, and `depth` is checked before anything else so that the recursion stays bounded.
  std::string node(const json& v, const std::string& path, int depth, ScreenNode& out) {
    if (depth > ScreenDescription::kMaxDepth)
      return path + ": nested deeper than " + std::to_string(ScreenDescription::kMaxDepth) + " levels";
    if (!v.is_object()) return path + ": expected an object";
    deepest_ = std::max(deepest_, depth);
    // The object is counted before its children are read, so a tree that is too large stops at the
    // first object over the limit.
    if (++count_ > ScreenDescription::kMaxObjects)
      return path + ": more than " + std::to_string(ScreenDescription::kMaxObjects) + " objects";
    for (const auto& [key, value] : v.items()) {
      (void)value;
      if (key != "name" && key != "active" && key != "rect" && key != "components" && key != "children" &&
          key != "use")
        return path + ": unknown member '" + key + "'";
    }
    if (!v.contains("name") || !v["name"].is_string() || v["name"].get<std::string>().empty())
      return path + ": name: expected a text";
    out.name = v["name"].get<std::string>();
    // findNode splits paths at '/', so a name containing one could not be reached by a reference.
    if (out.name.find('/') != std::string::npos) return path + ": name: must not contain '/'";
    if (v.contains("active")) {
      if (!v["active"].is_boolean()) return path + ": active: expected true or false";
      out.active = v["active"].get<bool>();
    }
    const ComponentKinds& kinds = ComponentKinds::builtIn();
    // Set even when the document gives no "rect", so the node still has a valid kind with an empty
    // list of values.
    out.rect.kind = &kinds.rect();
    if (v.contains("rect")) {
      if (std::string e = component(v["rect"], path, "rect", kinds.rect(), out.rect); !e.empty()) return e;
    }
    if (v.contains("use")) {
      // The name, active state and rectangle still come from this node, which is why only these
      // two members are refused.
      if (v.contains("components") || v.contains("children"))
        return path + ": use: a node that uses a description has no components or children of its own";
      return use(v["use"], path, depth, out);
    }
    if (v.contains("components")) {
      const json& cs = v["components"];
      if (!cs.is_object()) return path + ": components: expected an object";
      for (const auto& [kindName, props] : cs.items()) {
        const ComponentKind* kind = kinds.find(kindName);
        if (!kind) return path + ": unknown component kind '" + kindName + "'";
        // Added first and filled in place; the reference from back() is finished with before the
        // next component is added.
        out.components.emplace_back();
        if (std::string e = component(props, path, kindName, *kind, out.components.back()); !e.empty())
          return e;
      }
    }
    if (v.contains("children")) {
      const json& cs = v["children"];
      if (!cs.is_array()) return path + ": children: expected a list";
      // Sized once before the loop, so the child nodes stay where they are while the recursion
      // fills them.
      out.children.resize(cs.size());
      for (std::size_t i = 0; i < cs.size(); ++i) {
        const json& c = cs[i];
        // The child's name has not been checked yet, but its errors need a path. A usable name
        // gives "root/panel"; otherwise the position is used, as in "root/children[2]".
        std::string childPath = c.is_object() && c.contains("name") && c["name"].is_string() &&
                                        !c["name"].get<std::string>().empty()
                                    ? path + "/" + c["name"].get<std::string>()
                                    : path + "/children[" + std::to_string(i) + "]";
        if (std::string e = node(c, childPath, depth + 1, out.children[i]); !e.empty()) return e;
      }
    }
    return {};
  }

  // Links a node to another description, loading it when needed. The checks on the list, the
  // nesting and the cycle all come before the load, because the load can re-enter this method
  // through a new Parser.
  std::string use(const json& v, const std::string& path, int depth, ScreenNode& out) {
    if (!v.is_string() || v.get<std::string>().empty()) return path + ": use: expected a text";
    std::string name = v.get<std::string>();
    if (std::find(out_.descriptions_.begin(), out_.descriptions_.end(), name) == out_.descriptions_.end())
      return path + ": use: '" + name + "' is not listed in descriptions";
    // Limits how far loads can nest inside one another, apart from the depth of the objects
    // themselves.
    if (loading_.size() >= static_cast<std::size_t>(ScreenDescription::kMaxDepth))
      return path + ": use: descriptions use one another more than " +
             std::to_string(ScreenDescription::kMaxDepth) + " deep";
    // A description still being parsed is not registered yet, so loadNamed would start parsing it
    // again without end. If 'a' uses 'b' and 'b' uses 'a', the list is a, b and the error reads
    // 'a' -> 'b' -> 'a' is a cycle.
    if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
      std::string chain;
      for (auto it = std::find(loading_.begin(), loading_.end(), name); it != loading_.end(); ++it)
        chain += "'" + *it + "' -> ";
      return path + ": use: " + chain + "'" + name + "' is a cycle";
    }
    ScreenLoadResult used = library_.loadNamed(name, loading_);
    if (!used) return path + ": use: in '" + name + "': " + used.error;
    // The used root takes the place of this node and does not sit below it, hence the minus one. A
    // node at depth 3 that uses a tree of depth 4 reaches 3 - 1 + 4 = 6.
    if (depth - 1 + used.description->depth() > ScreenDescription::kMaxDepth)
      return path + ": use: with the tree of '" + name + "' objects nest deeper than " +
             std::to_string(ScreenDescription::kMaxDepth) + " levels";
    deepest_ = std::max(deepest_, depth - 1 + used.description->depth());
    // This node was counted in node() and stands for the used root, so a used tree of 10 objects
    // adds 9.
    count_ += used.description->objectCount() - 1;
    if (count_ > ScreenDescription::kMaxObjects)
      return path + ": more than " + std::to_string(ScreenDescription::kMaxObjects) + " objects";
    // The used tree is linked, not merged into this one, so several nodes can refer to the same
    // description.
    out.use = used.description;
    out.useName = name;
    return {};
  }

  // Serves the rectangle as well as ordinary components. Values are stored with a pointer to their
  // definition and in the order of the document; properties that are not given leave no entry.
  std::string component(const json& props, const std::string& path, const std::string& label,
                        const ComponentKind& kind, ComponentNode& out) {
    out.kind = &kind;
    if (!props.is_object()) return path + ": " + label + ": expected an object";
    for (const auto& [propName, value] : props.items()) {
      std::string at = path + ": " + label + "." + propName + ": ";
      // The rectangle has no enabled state, so there the name goes on to the property lookup.
      // Comparing addresses works because kinds come from the one built-in table.
      if (propName == "enabled" && &kind != &ComponentKinds::builtIn().rect()) {
        if (!value.is_boolean()) return at + "expected true or false";
        out.enabled = value.get<bool>();
        continue;
      }
      const PropertyDef* prop = kind.property(propName);
      if (!prop) return at + "unknown property";
      PropertyValue parsed;
      if (std::string e = checkedValue(*prop, value, path + ": " + label + "." + propName, parsed);
          !e.empty())
        return e;
      // A font has to be declared in the header, so that the "fonts" list names each font the
      // description's texts ask for.
      if (&kind == ComponentKinds::builtIn().find("Text") && propName == "font") {
        const std::string& font = std::get<std::string>(parsed);
        if (std::find(out_.fonts_.begin(), out_.fonts_.end(), font) == out_.fonts_.end())
          return at + "font '" + font + "' is not listed in fonts";
      }
      out.values.emplace_back(prop, std::move(parsed));
    }
    return {};
  }

  // Parses and checks one value; errors start with `where`, the path of the value
  // ("root/x: SpinAnimationSequence.list_anim_cfgs[2].list_objs[0]"). A reference is checked
  // against the target of `owner` (the list it is an item of) when given.
  std::string checkedValue(const PropertyDef& p, const json& v, const std::string& where, PropertyValue& out,
                           const PropertyDef* owner = nullptr) {
    // Lists and records go to their own methods, which call back here for each item or field. What
    // is left is a single value: it is converted by property(), then put to the definition's own
    // check, then noted if it is a reference.
    switch (p.type) {
      case PropertyType::NumberList:
        return list<double>(p, v, where, "expected a list of numbers", PropertyType::Number, out);
      case PropertyType::SpriteList:
        return list<SpriteValue>(p, v, where, "expected a list of sprite names", PropertyType::Sprite, out);
      case PropertyType::ReferenceList:
        return list<std::string>(p, v, where, "expected a list of paths from the root",
                                 PropertyType::Reference, out);
      case PropertyType::CurveList:
        return list<std::vector<std::string>>(p, v, where, "expected a list of curves",
                                              PropertyType::TextList, out);
      case PropertyType::RecordList:
        return records(p, v, where, out);
      default:
        break;
    }
    if (std::string e = property(p, v, out); !e.empty()) return where + ": " + e;
    if (p.check) {
      if (std::string e = p.check(out); !e.empty()) return where + ": " + e;
    }
    // For a list item `p` is a temporary made in list() and gone by the time references are
    // checked, so the owner's definition is stored instead. It also carries the target that the
    // item lacks.
    if (p.type == PropertyType::Reference)
      refs_.push_back({where, owner ? owner : &p, std::get<std::string>(out)});
    return {};
  }

  // A list whose items parse like single properties of `itemType`, with the list's check.
  template <class Item>
  std::string list(const PropertyDef& p, const json& v, const std::string& where, const char* expected,
                   PropertyType itemType, PropertyValue& out) {
    if (!v.is_array()) return where + ": " + expected;
    PropertyDef item;
    item.type = itemType;
    // The list's check is run on each item, not on the list as a whole.
    item.check = p.check;
    std::vector<Item> items;
    for (std::size_t i = 0; i < v.size(); ++i) {
      PropertyValue parsed;
      std::string at = where + "[" + std::to_string(i) + "]";
      if (std::string e = checkedValue(item, v[i], at, parsed, &p); !e.empty()) return e;
      items.push_back(std::get<Item>(std::move(parsed)));
    }
    out = std::move(items);
    return {};
  }

  // Each record holds just the fields the document gives. A field the definition does not know is
  // an error, a missing one is not, and an empty list is accepted.
  std::string records(const PropertyDef& p, const json& v, const std::string& where, PropertyValue& out) {
    if (!v.is_array()) return where + ": expected a list of objects";
    std::vector<PropertyRecord> items;
    for (std::size_t i = 0; i < v.size(); ++i) {
      std::string at = where + "[" + std::to_string(i) + "]";
      if (!v[i].is_object()) return at + ": expected an object";
      PropertyRecord record;
      for (const auto& [name, value] : v[i].items()) {
        const PropertyDef* field = p.field(name);
        if (!field) return at + "." + name + ": unknown property";
        PropertyValue parsed;
        if (std::string e = checkedValue(*field, value, at + "." + name, parsed); !e.empty()) return e;
        record.set(name, std::move(parsed));
      }
      items.push_back(std::move(record));
    }
    out = std::move(items);
    return {};
  }

  // Converts a value by type alone. Its errors carry no path, since checkedValue puts the path in
  // front.
  std::string property(const PropertyDef& p, const json& v, PropertyValue& out) {
    float f[4];
    switch (p.type) {
      case PropertyType::Bool:
        if (!v.is_boolean()) return "expected true or false";
        out = v.get<bool>();
        return {};
      case PropertyType::Number:
        if (!finiteNumber(v)) return "expected a number";
        // Going through float keeps the precision a float can hold: 0.1 is stored as about
        // 0.1000000015.
        out = static_cast<double>(static_cast<float>(v.get<double>()));
        return {};
      case PropertyType::Integer: {
        if (!v.is_number_integer()) return "expected a whole number";
        auto i = v.get<std::int64_t>();
        // Large unsigned values need their own test, because reading them as signed wraps:
        // 18446744073709551615 would become -1 and pass the range check below.
        if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
          return "expected a whole number from -2147483648 to 2147483647";
        if (i < INT32_MIN || i > INT32_MAX) return "expected a whole number from -2147483648 to 2147483647";
        // A double holds each 32-bit integer exactly, so nothing is lost by sharing the storage
        // type of Number.
        out = static_cast<double>(i);
        return {};
      }
      case PropertyType::Text:
        if (!v.is_string()) return "expected a text";
        // The limit counts bytes, so text outside ASCII reaches it with fewer characters.
        if (v.get_ref<const std::string&>().size() > Text::kMaxTextBytes) return "text too long";
        out = v.get<std::string>();
        return {};
      case PropertyType::Vec2:
        if (!numberList(v, 2, f)) return "expected [x, y]";
        out = Vec2{f[0], f[1]};
        return {};
      case PropertyType::Rect:
        if (!numberList(v, 4, f)) return "expected [x, y, width, height]";
        out = Rect{f[0], f[1], f[2], f[3]};
        return {};
      // Accepts a hex text, four numbers, or three numbers with alpha taken as 1. Numbers are not
      // held to the range 0 to 1.
      case PropertyType::Color: {
        if (v.is_string()) {
          std::optional<Color> c = hexColor(v.get<std::string>());
          if (!c) return "expected [r, g, b, a] or \"#RRGGBBAA\"";
          out = *c;
          return {};
        }
        if (numberList(v, 4, f)) {
          out = Color{f[0], f[1], f[2], f[3]};
          return {};
        }
        if (numberList(v, 3, f)) {
          out = Color{f[0], f[1], f[2], 1.0f};
          return {};
        }
        return "expected [r, g, b, a] or \"#RRGGBBAA\"";
      }
      case PropertyType::Enum: {
        std::string expected = "expected one of " + joined(p.enumNames);
        if (!v.is_string()) return expected;
        auto it = std::find(p.enumNames.begin(), p.enumNames.end(), v.get<std::string>());
        if (it == p.enumNames.end()) return expected;
        // Stored as the position in the list of names, so the third name becomes 2. valueJson
        // turns it back into the name.
        out = static_cast<double>(it - p.enumNames.begin());
        return {};
      }
      case PropertyType::TextList: {
        if (!v.is_array()) return "expected a list of texts";
        std::vector<std::string> list;
        for (const auto& item : v) {
          if (!item.is_string()) return "expected a list of texts";
          list.push_back(item.get<std::string>());
        }
        out = std::move(list);
        return {};
      }
      case PropertyType::Sprite: {
        if (!v.is_string()) return "expected a sprite name";
        SpriteValue s{v.get<std::string>(), nullptr};
        // An empty name is allowed and leaves the sprite null. Any other name must be found among
        // the loaded atlases, which is why they are loaded before the tree.
        if (!s.name.empty()) {
          s.sprite = library_.sprites_.find(s.name);
          if (!s.sprite) return "unknown sprite '" + s.name + "'";
        }
        out = std::move(s);
        return {};
      }
      case PropertyType::Reference:
        if (!v.is_string()) return "expected a path from the root";
        out = v.get<std::string>();
        return {};
      case PropertyType::NumberList:
      case PropertyType::SpriteList:
      case PropertyType::ReferenceList:
      case PropertyType::CurveList:
      case PropertyType::RecordList:
        break;  // parsed item by item
    }
    return "unsupported";
  }

  // The node a path leads to from the root ("" is the root); the first child of a name wins.
  const ScreenNode* findNode(std::string_view path) const {
    const ScreenNode* at = &out_.root_;
    while (!path.empty()) {
      std::size_t slash = path.find('/');
      std::string_view step = path.substr(0, slash);
      // For "a/b" the first step is "a" and "b" remains; at the last step nothing remains and the
      // loop ends. Empty steps are skipped, so "/a//b" leads to the same node.
      path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
      if (step.empty()) continue;
      if (at->use) return nullptr;  // no references into another description's tree
      const ScreenNode* next = nullptr;
      for (const ScreenNode& c : at->children) {
        if (c.name == step) {
          next = &c;
          break;
        }
      }
      if (!next) return nullptr;
      at = next;
    }
    return at;
  }

  // Checks that the target exists and, unless a rectangle is enough, that it has a component the
  // definition accepts. Each node has a rectangle, so for that target existence settles it.
  std::string checkReference(const PendingReference& r) const {
    std::string at = r.where + ": ";
    const ScreenNode* target = findNode(r.targetPath);
    if (!target) return at + "no object at '" + r.targetPath + "'";
    if (r.def->target == ReferenceTarget::Rect) return {};
    // A node that uses a description has no components of its own, so those of the used root are
    // searched.
    const ScreenNode& holder = target->use ? target->use->root() : *target;
    for (const ComponentNode& c : holder.components) {
      if (referenceAccepts(*r.def, *c.kind)) return {};
    }
    return at + "'" + r.targetPath + "' has no " + referenceTargetName(*r.def);
  }

  ScreenLibrary& library_;
  // Names of the descriptions being parsed, outermost first. The list is shared with the parsers
  // of used descriptions, and parse() adds and removes the entries.
  std::vector<std::string>& loading_;
  ScreenDescription& out_;
  std::vector<PendingReference> refs_;
  // Counts the objects of used trees too, as does deepest_, so the limits apply to the tree with
  // its used descriptions included.
  std::size_t count_ = 0;
  int deepest_ = 0;
};

ScreenLoadResult ScreenLibrary::load(std::string_view name) {
  std::vector<std::string> loading;
  return loadNamed(name, loading);
}

// Does not look for a loaded description first: the bytes are parsed in any case and, on success,
// replace the entry of the same name. Holders of the earlier description keep it through their
// shared pointer.
ScreenLoadResult ScreenLibrary::loadFromBytes(std::string name, std::string_view bytes) {
  std::vector<std::string> loading;
  return parse(std::move(name), bytes, loading);
}

// A failed load leaves no entry, so asking for the name again reads it again. Without a read
// function, only descriptions already loaded can be found.
ScreenLoadResult ScreenLibrary::loadNamed(std::string_view name, std::vector<std::string>& loading) {
  if (auto found = find(name)) return {found, {}};
  std::optional<std::string> bytes = read_ ? read_(name) : std::nullopt;
  if (!bytes) return {nullptr, "cannot be read"};
  return parse(std::string(name), *bytes, loading);
}

// The name is on the loading list exactly while its document is parsed, so that use() can see a
// description that refers to itself. It is taken off before the error is looked at, which keeps
// the list right on both outcomes.
ScreenLoadResult ScreenLibrary::parse(std::string name, std::string_view bytes,
                                      std::vector<std::string>& loading) {
  std::string error;
  std::optional<json> doc = parseLimitedJson(bytes, error);
  if (!doc) return {nullptr, error};
  auto description = std::make_shared<ScreenDescription>();
  description->name_ = name;
  loading.push_back(name);
  error = Parser(*this, loading, *description).run(*doc);
  loading.pop_back();
  if (!error.empty()) return {nullptr, error};
  // Registered only after all checks, so find() does not hand out a partly filled description.
  loaded_[name] = description;
  return {description, {}};
}

std::shared_ptr<const ScreenDescription> ScreenLibrary::find(std::string_view name) const {
  auto it = loaded_.find(std::string(name));
  return it == loaded_.end() ? nullptr : it->second;
}

SceneObject* ScreenLibrary::instantiate(const ScreenDescription& description, World& world,
                                        SceneObject* parent) const {
  return instantiateNode(description.root(), world, parent);
}

namespace {

// Reverses Parser::property and the list methods, writing each value in a form the parser accepts.
// A colour comes out as four numbers even if it was read from a hex text.
json valueJson(const PropertyDef& p, const PropertyValue& v) {
  switch (p.type) {
    case PropertyType::Bool:
      return std::get<bool>(v);
    case PropertyType::Number:
      return std::get<double>(v);
    case PropertyType::Integer:
      // Without the cast the JSON library would write 3 as 3.0, which the parser refuses as a
      // whole number.
      return static_cast<std::int64_t>(std::get<double>(v));
    case PropertyType::Text:
    case PropertyType::Reference:
      return std::get<std::string>(v);
    case PropertyType::Vec2: {
      Vec2 x = std::get<Vec2>(v);
      return json::array({x.x, x.y});
    }
    case PropertyType::Rect: {
      Rect r = std::get<Rect>(v);
      return json::array({r.x, r.y, r.width, r.height});
    }
    case PropertyType::Color: {
      Color c = std::get<Color>(v);
      return json::array({c.r, c.g, c.b, c.a});
    }
    case PropertyType::Enum: {
      auto i = static_cast<std::size_t>(std::get<double>(v));
      // An index past the end falls back to the first name, so the definition must have at least
      // one.
      return i < p.enumNames.size() ? json(p.enumNames[i]) : json(p.enumNames.front());
    }
    case PropertyType::TextList:
    case PropertyType::ReferenceList:
      return std::get<std::vector<std::string>>(v);
    case PropertyType::Sprite:
      return std::get<SpriteValue>(v).name;
    case PropertyType::NumberList:
      return std::get<std::vector<double>>(v);
    case PropertyType::SpriteList: {
      json out = json::array();
      for (const SpriteValue& s : std::get<std::vector<SpriteValue>>(v)) out.push_back(s.name);
      return out;
    }
    case PropertyType::CurveList:
      return std::get<std::vector<std::vector<std::string>>>(v);
    case PropertyType::RecordList: {
      json out = json::array();
      for (const PropertyRecord& r : std::get<std::vector<PropertyRecord>>(v)) {
        json item = json::object();
        for (const auto& [name, value] : r.values) {
          // A field that the definition does not know is left out, as the parser would refuse it
          // on loading.
          if (const PropertyDef* f = p.field(name)) item[name] = valueJson(*f, value);
        }
        out.push_back(std::move(item));
      }
      return out;
    }
  }
  return nullptr;
}

// Gathers the header lists while the tree is being written. Each name is kept once, in the order
// of first use, and empty names are skipped.
struct SaveLists {
  std::vector<std::string> atlases;
  std::vector<std::string> fonts;
  void note(std::vector<std::string>& list, const std::string& item) {
    if (!item.empty() && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  // The atlases of the sprites a value names, in lists and records too.
  void noteAtlases(const PropertyDef& p, const PropertyValue& v) {
    if (p.type == PropertyType::Sprite) {
      if (const auto& s = std::get<SpriteValue>(v).sprite) note(atlases, s->atlas);
    } else if (p.type == PropertyType::SpriteList) {
      for (const SpriteValue& s : std::get<std::vector<SpriteValue>>(v)) {
        if (s.sprite) note(atlases, s.sprite->atlas);
      }
    } else if (p.type == PropertyType::RecordList) {
      for (const PropertyRecord& r : std::get<std::vector<PropertyRecord>>(v)) {
        // Records can hold sprites, sprite lists or further records, so each field goes through
        // the same method with its own definition.
        for (const auto& [name, value] : r.values) {
          if (const PropertyDef* f = p.field(name)) noteAtlases(*f, value);
        }
      }
    }
  }
};

// Writes `enabled` only when it is false, since the parser leaves the state alone when the member
// is missing. Each value is also noted for the header lists on the way.
json componentJson(const ComponentNode& c, SaveLists& lists) {
  json out = json::object();
  if (!c.enabled) out["enabled"] = false;
  for (const auto& [p, v] : c.values) {
    lists.noteAtlases(*p, v);
    if (c.kind->name == "Text" && p->name == "font") lists.note(lists.fonts, std::get<std::string>(v));
    out[p->name] = valueJson(*p, v);
  }
  return out;
}

// Leaves out an active state of true and empty parts, which the parser accepts as missing.
// Children are written in order, which keeps their sibling order.
json nodeJson(const ScreenNode& n, SaveLists& lists) {
  json out = json::object();
  out["name"] = n.name;
  if (!n.active) out["active"] = false;
  if (!n.rect.values.empty()) out["rect"] = componentJson(n.rect, lists);
  if (!n.components.empty()) {
    json cs = json::object();
    for (const ComponentNode& c : n.components) cs[c.kind->name] = componentJson(c, lists);
    out["components"] = std::move(cs);
  }
  if (!n.children.empty()) {
    json children = json::array();
    for (const ScreenNode& c : n.children) children.push_back(nodeJson(c, lists));
    out["children"] = std::move(children);
  }
  return out;
}

}  // namespace

json saveScreen(SceneObject& root) {
  ScreenNode node = captureNode(root);
  SaveLists lists;
  // Must come before the header is put together, because writing the tree is what fills the lists
  // of atlases and fonts.
  json tree = nodeJson(node, lists);
  json doc = json::object();
  doc["format"] = kFormat;
  doc["version"] = ScreenDescription::kVersion;
  if (!lists.atlases.empty()) doc["atlases"] = lists.atlases;
  if (!lists.fonts.empty()) doc["fonts"] = lists.fonts;
  // Added last because this JSON type keeps the order of insertion, which puts the header in front
  // of the tree in the saved text.
  doc["root"] = std::move(tree);
  return doc;
}

std::string saveScreenText(SceneObject& root) {
  // Indents by two spaces. The JSON library throws here if a text is not valid UTF-8.
  return saveScreen(root).dump(2);
}

}  // namespace bingo::engine::ui
