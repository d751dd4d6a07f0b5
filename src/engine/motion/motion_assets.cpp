/*
 * Keeps the loaded skeleton data and key-frame clips by name, converts curves to and from key
 * texts, and registers the SkeletonAnimation and Animator kinds. The setters of those kinds look
 * names up in the store at the moment a property is set, so assets have to be added before that. A
 * name that is not found is logged as a warning and does not stop the setter.
 */
#include "engine/motion/motion_assets.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/log.h"
#include "engine/motion/animator.h"
#include "engine/motion/kind_builder.h"
#include "engine/motion/skeleton_animation.h"

namespace bingo::engine::motion {

namespace {

struct Store {
  // std::less<> lets find take a string_view directly, without building a std::string for each
  // lookup.
  std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> skeletons;
  std::map<std::string, std::shared_ptr<const KeyframeClip>, std::less<>> clips;
};

Store& store() {
  // Built on the first call, so the maps exist however early another part of the program adds an
  // asset.
  static Store s;
  return s;
}

}  // namespace

void MotionAssets::addSkeleton(std::shared_ptr<const SkeletonData> data) {
  // A null pointer is ignored, and a second asset of the same name replaces the first. The name is
  // read before the assignment empties data, because std::move by itself moves nothing.
  if (data) store().skeletons[data->name()] = std::move(data);
}

std::shared_ptr<const SkeletonData> MotionAssets::skeleton(std::string_view name) {
  auto it = store().skeletons.find(name);
  return it == store().skeletons.end() ? nullptr : it->second;
}

void MotionAssets::addClip(std::shared_ptr<const KeyframeClip> clip) {
  if (clip) store().clips[clip->name()] = std::move(clip);
}

std::shared_ptr<const KeyframeClip> MotionAssets::clip(std::string_view name) {
  auto it = store().clips.find(name);
  return it == store().clips.end() ? nullptr : it->second;
}

// Drops only the store's own references; a component that holds a shared pointer to an asset keeps
// it alive.
void MotionAssets::clear() {
  store().skeletons.clear();
  store().clips.clear();
}

// Splits each key into words and accepts exactly two or four of them. "0.5 1" gives time 0.5,
// value 1 and both tangents 0; "0.5 1 0 step" gives an infinite out tangent. The first bad key
// ends the parse with its zero-based index in the error. An empty list is no error and gives a
// curve built from no keys.
std::optional<AnimationCurve> curveFromKeyTexts(const std::vector<std::string>& keys, std::string& error) {
  std::vector<Keyframe> out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    float v[4] = {0, 0, 0, 0};
    std::string word;
    int n = 0;
    bool bad = false;
    // Runs one position past the end, so that the end of the text closes the last word just as a
    // space does.
    for (std::size_t at = 0; at <= keys[i].size() && !bad; ++at) {
      if (at < keys[i].size() && keys[i][at] != ' ') {
        word += keys[i][at];
        continue;
      }
      if (word.empty()) continue;
      // A fifth word is refused here, before it could be written past the end of v.
      if (n >= 4) {
        // Only a tangent may be "step". As a time or value the word falls through to strtof, which
        // cannot read it, and the key is refused.
        bad = true;
      } else if (word == "step" && n >= 2) {
        v[n++] = INFINITY;
      } else {
        char* end = nullptr;
        float f = std::strtof(word.c_str(), &end);
        // The whole word must be a number, so "1.5x" fails. The finite test refuses "inf", "nan"
        // and numbers too large for a float, such as "1e50".
        bad = end != word.c_str() + word.size() || !std::isfinite(f);
        v[n++] = f;
      }
      word.clear();
    }
    if (bad || (n != 2 && n != 4) || v[0] < 0.0f) {
      error = "key " + std::to_string(i) + ": expected \"time value\" or \"time value in out\"";
      return std::nullopt;
    }
    out.push_back({v[0], v[1], v[2], v[3]});
  }
  // Callers such as checkCurve read an empty text as success, so a message left from an earlier
  // call must go.
  error.clear();
  return AnimationCurve(std::move(out));
}

// Writes four words for each key, even where the key was read from two, in the form
// curveFromKeyTexts reads. "%g" keeps six significant digits, so 0.1234567 comes back as 0.123457.
std::vector<std::string> curveKeyTexts(const AnimationCurve& curve) {
  auto text = [](float f) {
    if (std::isinf(f)) return std::string("step");
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return std::string(buf);
  };
  std::vector<std::string> out;
  for (const Keyframe& k : curve.keys()) {
    out.push_back(text(k.time) + " " + text(k.value) + " " + text(k.inTangent) + " " + text(k.outTangent));
  }
  return out;
}

void registerMotionKinds() {
  KindBuilder<SkeletonAnimation> skeleton("SkeletonAnimation");
  {
    // The block ends the life of p before the next property is added, which may move the one it
    // refers to.
    auto& p = skeleton.custom("skeleton", ui::PropertyType::Text);
    p.get = [](Component& c) {
      auto& s = static_cast<SkeletonAnimation&>(c);
      return ui::PropertyValue(s.data() ? s.data()->name() : std::string());
    };
    p.set = [](Component& c, const ui::PropertyValue& v) {
      const std::string& name = std::get<std::string>(v);
      auto data = MotionAssets::skeleton(name);
      // An empty name removes the data silently, while an unknown one is logged. Both pass null to
      // setData, which also clears the tracks.
      if (!data && !name.empty()) logLine(LogLevel::Warning, "no skeleton data \"" + name + "\" is loaded");
      static_cast<SkeletonAnimation&>(c).setData(std::move(data));
    };
  }
  {
    auto& p = skeleton.custom("animation", ui::PropertyType::Text);
    p.get = [](Component& c) {
      return ui::PropertyValue(static_cast<SkeletonAnimation&>(c).startingAnimation());
    };
    p.set = [](Component& c, const ui::PropertyValue& v) {
      auto& s = static_cast<SkeletonAnimation&>(c);
      // Name and loop flag are stored by one call, so this setter and the one for "loop" each pass
      // the other's present value along. The two properties can therefore be set in either order.
      s.setStartingAnimation(std::get<std::string>(v), s.startingLoop());
    };
  }
  {
    auto& p = skeleton.custom("loop", ui::PropertyType::Bool);
    p.get = [](Component& c) { return ui::PropertyValue(static_cast<SkeletonAnimation&>(c).startingLoop()); };
    p.set = [](Component& c, const ui::PropertyValue& v) {
      auto& s = static_cast<SkeletonAnimation&>(c);
      s.setStartingAnimation(s.startingAnimation(), std::get<bool>(v));
    };
  }
  {
    auto& p = skeleton.custom("timeScale", ui::PropertyType::Number);
    p.get = [](Component& c) {
      return ui::PropertyValue(static_cast<double>(static_cast<SkeletonAnimation&>(c).timeScale()));
    };
    p.set = [](Component& c, const ui::PropertyValue& v) {
      static_cast<SkeletonAnimation&>(c).setTimeScale(static_cast<float>(std::get<double>(v)));
    };
    p.check = [](const ui::PropertyValue& v) {
      return std::get<double>(v) >= 0.0 ? std::string() : std::string("expected a number from 0");
    };
  }
  {
    auto& p = skeleton.custom("unscaledTime", ui::PropertyType::Bool);
    p.get = [](Component& c) { return ui::PropertyValue(static_cast<SkeletonAnimation&>(c).unscaledTime()); };
    p.set = [](Component& c, const ui::PropertyValue& v) {
      static_cast<SkeletonAnimation&>(c).setUnscaledTime(std::get<bool>(v));
    };
  }
  skeleton.registerKind();

  KindBuilder<Animator> animator("Animator");
  {
    auto& p = animator.custom("clips", ui::PropertyType::TextList);
    p.get = [](Component& c) {
      std::vector<std::string> names;
      for (const auto& clip : static_cast<Animator&>(c).clips()) names.push_back(clip->name());
      return ui::PropertyValue(std::move(names));
    };
    p.set = [](Component& c, const ui::PropertyValue& v) {
      std::vector<std::shared_ptr<const KeyframeClip>> clips;
      for (const std::string& name : std::get<std::vector<std::string>>(v)) {
        // Unknown names are skipped, so the animator may get fewer clips than the list has names,
        // and the getter then reports only those found.
        if (auto clip = MotionAssets::clip(name)) {
          clips.push_back(std::move(clip));
        } else {
          logLine(LogLevel::Warning, "no key-frame clip \"" + name + "\" is loaded");
        }
      }
      static_cast<Animator&>(c).setClips(std::move(clips));
    };
  }
  animator.registerKind();
}

}  // namespace bingo::engine::motion
