/*
 * Reads a key-frame clip from JSON and applies it to an object tree. The helpers throw Fail with
 * the path of the bad value, and parse turns that into the result's error. A parsed clip is handed
 * out as const; sample evaluates its curves at a given time and writes each value to the component
 * that holds the property. Time is neither advanced nor wrapped here: the caller chooses t.
 */
#include "engine/motion/keyframe_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/scene_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/json_limits.h"
#include "engine/ui/rect_transform.h"

namespace bingo::engine::motion {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::array<std::pair<ClipProperty, std::string_view>, 10> kProperties{{
    {ClipProperty::PositionX, "position.x"},
    {ClipProperty::PositionY, "position.y"},
    {ClipProperty::ScaleX, "scale.x"},
    {ClipProperty::ScaleY, "scale.y"},
    {ClipProperty::Rotation, "rotation"},
    {ClipProperty::Alpha, "alpha"},
    {ClipProperty::ColorR, "color.r"},
    {ClipProperty::ColorG, "color.g"},
    {ClipProperty::ColorB, "color.b"},
    {ClipProperty::ColorA, "color.a"},
}};

// Leaves the nested helpers in one jump; parse catches it, so the helpers must be called inside
// its try block.
struct Fail {
  std::string message;
};

// The type is tested first because get<double> throws the JSON library's own exception on a text
// or a list, and parse catches only Fail.
bool finite(const Json& v) {
  return v.is_number() && std::isfinite(v.get<double>());
}

// [0.5, 1] gives time 0.5, value 1 and flat tangents; three elements are refused, since tangents
// come as a pair.
Keyframe key(const Json& k, const std::string& path) {
  // [time, value] or [time, value, in tangent, out tangent]
  if (!k.is_array() || (k.size() != 2 && k.size() != 4))
    throw Fail{path + ": expected [time, value] or [time, value, in, out]"};
  for (std::size_t i = 0; i < 2; ++i) {
    if (!finite(k[i])) throw Fail{path + ": expected numbers"};
  }
  Keyframe out{k[0].get<float>(), k[1].get<float>(), 0.0f, 0.0f};
  if (k.size() == 4) {
    for (std::size_t i = 2; i < 4; ++i) {
      // A tangent may be "step" (hold the value until the next key).
      if (k[i].is_string() && k[i].get<std::string>() == "step") continue;
      if (!finite(k[i])) throw Fail{path + ": expected numbers or \"step\" as tangents"};
    }
    // Infinity is the mark that AnimationCurve::evaluate reads as a step; a number cannot bring it
    // in, as the loop above refuses non-finite ones.
    out.inTangent = k[2].is_string() ? INFINITY : k[2].get<float>();
    out.outTangent = k[3].is_string() ? INFINITY : k[3].get<float>();
  }
  // Also bounds the length of a clip that takes it from its last key.
  if (out.time < 0.0f || out.time > KeyframeClip::kMaxLength)
    throw Fail{path + ": time outside 0 to 3600 seconds"};
  return out;
}

std::vector<Keyframe> parseCurveKeys(const Json& keys, const std::string& path) {
  if (!keys.is_array()) throw Fail{path + ": expected a list of keys"};
  if (keys.size() > KeyframeClip::kMaxKeys) throw Fail{path + ": too many keys"};
  std::vector<Keyframe> out;
  for (std::size_t i = 0; i < keys.size(); ++i)
    out.push_back(key(keys[i], path + "[" + std::to_string(i) + "]"));
  return out;
}

}  // namespace

KeyframeClip::KeyframeClip(std::string name, std::vector<ClipCurve> curves, bool loop, float length)
    : name_(std::move(name)), curves_(std::move(curves)), loop_(loop) {
  // A negative length means none was given: curves ending at 0.5 and 1.2 seconds then give 1.2. An
  // explicit 0 is kept.
  if (length >= 0.0f) {
    length_ = length;
  } else {
    for (const ClipCurve& c : curves_) length_ = std::max(length_, c.curve.length());
  }
}

KeyframeClipResult KeyframeClip::parse(std::string_view bytes) {
  KeyframeClipResult result;
  std::string error;
  std::optional<Json> doc = ui::parseLimitedJson(bytes, error);
  if (!doc) {
    result.error = error;
    return result;
  }
  try {
    if (!doc->is_object()) throw Fail{"expected an object"};
    // Refusing unknown members makes a misspelt optional one, such as loop, an error rather than a
    // silent default.
    for (auto it = doc->begin(); it != doc->end(); ++it) {
      static constexpr std::array<std::string_view, 5> known{"clip", "name", "loop", "length", "curves"};
      if (std::find(known.begin(), known.end(), it.key()) == known.end())
        throw Fail{it.key() + ": unknown member"};
    }
    auto version = doc->find("clip");
    if (version == doc->end() || !version->is_number_integer() || version->get<int>() != kVersion)
      throw Fail{"clip: expected the format version 1"};
    auto name = doc->find("name");
    if (name == doc->end() || !name->is_string() || name->get_ref<const std::string&>().empty())
      throw Fail{"name: expected a non-empty text"};
    bool loop = false;
    if (auto l = doc->find("loop"); l != doc->end()) {
      if (!l->is_boolean()) throw Fail{"loop: expected true or false"};
      loop = l->get<bool>();
    }
    // Stays negative when the member is absent, so the constructor derives the length from the
    // curves.
    float length = -1.0f;
    if (auto l = doc->find("length"); l != doc->end()) {
      if (!finite(*l) || l->get<double>() < 0.0 || l->get<double>() > kMaxLength)
        throw Fail{"length: expected seconds from 0 to 3600"};
      length = l->get<float>();
    }
    std::vector<ClipCurve> curves;
    // Optional: without it the clip is accepted but drives nothing.
    if (auto list = doc->find("curves"); list != doc->end()) {
      if (!list->is_array() || list->size() > kMaxCurves)
        throw Fail{"curves: expected a list of at most 1000"};
      for (std::size_t i = 0; i < list->size(); ++i) {
        std::string at = "curves[" + std::to_string(i) + "]";
        const Json& c = (*list)[i];
        if (!c.is_object()) throw Fail{at + ": expected an object"};
        ClipCurve curve;
        // A missing path stays empty, which sample takes as the animated object itself.
        if (auto p = c.find("path"); p != c.end()) {
          if (!p->is_string()) throw Fail{at + ".path: expected a text"};
          curve.path = p->get<std::string>();
        }
        auto prop = c.find("property");
        if (prop == c.end() || !prop->is_string()) throw Fail{at + ".property: missing"};
        auto known = std::find_if(kProperties.begin(), kProperties.end(), [&](const auto& p) {
          return p.second == prop->get_ref<const std::string&>();
        });
        if (known == kProperties.end())
          throw Fail{at + ".property: unknown \"" + prop->get<std::string>() + "\""};
        curve.property = known->first;
        auto keys = c.find("keys");
        if (keys == c.end()) throw Fail{at + ".keys: missing"};
        // Keys may be listed in any order, as AnimationCurve sorts them.
        curve.curve = AnimationCurve(parseCurveKeys(*keys, at + ".keys"));
        curves.push_back(std::move(curve));
      }
    }
    // Set last, so a Fail at any earlier point leaves clip null and only error filled.
    result.clip = std::make_shared<KeyframeClip>(name->get<std::string>(), std::move(curves), loop, length);
  } catch (const Fail& f) {
    result.error = f.message;
  }
  return result;
}

// Curves run in list order, so when two drive the same property of one object the later wins.
// Objects and components are looked up again on each call, and a missing component is skipped like
// a missing object.
void KeyframeClip::sample(SceneObject& root, float t) const {
  for (const ClipCurve& c : curves_) {
    SceneObject* o = c.path.empty() ? &root : root.find(c.path);
    if (!o) continue;
    const float v = c.curve.evaluate(t);
    auto* rect = o->getComponent<ui::RectTransform>();
    auto* graphic = o->getComponent<ui::Graphic>();
    switch (c.property) {
      case ClipProperty::PositionX:
        // Each curve carries one axis, so the other is read back and kept.
        if (rect) rect->setAnchoredPosition({v, rect->anchoredPosition().y});
        break;
      case ClipProperty::PositionY:
        if (rect) rect->setAnchoredPosition({rect->anchoredPosition().x, v});
        break;
      case ClipProperty::ScaleX:
        if (rect) rect->setLocalScale(ui::Vec2{v, rect->localScale().y});
        break;
      case ClipProperty::ScaleY:
        if (rect) rect->setLocalScaleY(v);
        break;
      case ClipProperty::Rotation:
        if (rect) rect->setRotation(v);
        break;
      case ClipProperty::Alpha:
        if (auto* group = o->getComponent<ui::CanvasGroup>()) {
          group->setAlpha(v);
        } else if (graphic) {
          graphic->setAlpha(v);
        }
        break;
      case ClipProperty::ColorR:
      case ClipProperty::ColorG:
      case ClipProperty::ColorB:
      case ClipProperty::ColorA:
        if (graphic) {
          ui::Color col = graphic->color();
          // Indexed by distance from ColorR: ColorB is 2 further on, which picks col.b. ColorR to
          // ColorA must therefore stay consecutive in the enum, in the order r, g, b, a.
          float* channel[] = {&col.r, &col.g, &col.b, &col.a};
          *channel[static_cast<int>(c.property) - static_cast<int>(ClipProperty::ColorR)] = v;
          graphic->setColor(col);
        }
        break;
    }
  }
}

}  // namespace bingo::engine::motion
