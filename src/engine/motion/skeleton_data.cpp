/*
 * Reads skeleton data from JSON text and answers lookups by animation name and by time. parse
 * walks the document with small helpers that throw Fail with the path of the offending member, and
 * turns the first one into result.error. result.data is set only once the entire document has
 * passed, so a caller gets either complete data or a message. Playback relies on what is enforced
 * here: unique names, event times within the duration and events sorted by time.
 */
#include "engine/motion/skeleton_data.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/json_limits.h"

namespace bingo::engine::motion {

namespace {

using Json = nlohmann::ordered_json;

// Thrown by the helpers and caught in parse, so it does not leave this source file.
struct Fail {
  std::string message;
};

float seconds(const Json& v, const std::string& path, float max) {
  if (!v.is_number()) throw Fail{path + ": expected a number of seconds"};
  // Tested as a double before narrowing, so the range check sees the number as it was read.
  double d = v.get<double>();
  if (!std::isfinite(d) || d < 0.0 || d > max)
    throw Fail{path + ": expected seconds from 0 to " + std::to_string(max)};
  return static_cast<float>(d);
}

std::string text(const Json& v, const std::string& path) {
  if (!v.is_string() || v.get_ref<const std::string&>().empty())
    throw Fail{path + ": expected a non-empty text"};
  return v.get<std::string>();
}

// A missing member counts as an empty list, while one of another type or above max fails. The
// result refers into o or to the static empty list, so o has to outlive it.
const Json& arrayMember(const Json& o, const char* key, const std::string& path, std::size_t max) {
  static const Json empty = Json::array();
  auto it = o.find(key);
  if (it == o.end()) return empty;
  if (!it->is_array()) throw Fail{path + "." + key + ": expected a list"};
  if (it->size() > max) throw Fail{path + "." + key + ": more than " + std::to_string(max) + " entries"};
  return *it;
}

// Refuses unknown members, so a misspelt optional one such as "frame" is reported instead of being
// taken for a missing list.
void onlyKeys(const Json& o, std::initializer_list<std::string_view> keys, const std::string& path) {
  for (auto it = o.begin(); it != o.end(); ++it) {
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
      throw Fail{path + "." + it.key() + ": unknown member"};
  }
}

SkeletonAnimationData animation(const Json& a, const std::string& path) {
  if (!a.is_object()) throw Fail{path + ": expected an object"};
  onlyKeys(a, {"name", "duration", "frames", "events"}, path);
  SkeletonAnimationData out;
  // Tested first because operator[] on a const object must not be given a key that is absent.
  if (!a.contains("name")) throw Fail{path + ".name: missing"};
  out.name = text(a["name"], path + ".name");
  if (!a.contains("duration")) throw Fail{path + ".duration: missing"};
  out.duration = seconds(a["duration"], path + ".duration", SkeletonData::kMaxDuration);
  const Json& frames = arrayMember(a, "frames", path, SkeletonData::kMaxEntries);
  for (std::size_t i = 0; i < frames.size(); ++i)
    out.frames.push_back(text(frames[i], path + ".frames[" + std::to_string(i) + "]"));
  const Json& events = arrayMember(a, "events", path, SkeletonData::kMaxEntries);
  for (std::size_t i = 0; i < events.size(); ++i) {
    std::string at = path + ".events[" + std::to_string(i) + "]";
    const Json& e = events[i];
    if (!e.is_object()) throw Fail{at + ": expected an object"};
    onlyKeys(e, {"name", "time"}, at);
    if (!e.contains("name") || !e.contains("time")) throw Fail{at + ": needs a name and a time"};
    // The upper limit is this animation's duration, which is why duration is read before the
    // events. A later event would lie beyond the time that playback reaches.
    SkeletonEventData ev{text(e["name"], at + ".name"), seconds(e["time"], at + ".time", out.duration)};
    out.events.push_back(std::move(ev));
  }
  // fireEvents reports events in stored order, so they are sorted by time here. The stable sort
  // keeps events of equal time in the order of the document.
  std::stable_sort(out.events.begin(), out.events.end(),
                   [](const SkeletonEventData& x, const SkeletonEventData& y) { return x.time < y.time; });
  return out;
}

}  // namespace

const std::string& SkeletonAnimationData::frameAt(float time) const {
  static const std::string none;
  if (frames.empty()) return none;
  // Covers a zero duration before the division below; such an animation shows its last frame.
  if (duration <= 0.0f || time >= duration) return frames.back();
  if (time <= 0.0f) return frames.front();
  // Gives each frame an equal share of the duration. With 4 frames over 2 seconds, 1.2 gives 0.6 *
  // 4 = 2.4, so frame 2. The min on the next line guards against rounding up to the size.
  auto i = static_cast<std::size_t>(time / duration * static_cast<float>(frames.size()));
  return frames[std::min(i, frames.size() - 1)];
}

SkeletonDataResult SkeletonData::parse(std::string name, std::string_view bytes) {
  SkeletonDataResult result;
  std::string error;
  std::optional<Json> doc = ui::parseLimitedJson(bytes, error);
  if (!doc) {
    result.error = name + ": " + error;
    return result;
  }
  try {
    if (!doc->is_object()) throw Fail{"expected an object"};
    // The empty path makes messages begin with a dot, as in ".animations: expected a list"; the
    // handler below strips it.
    onlyKeys(*doc, {"skeleton", "animations"}, "");
    auto version = doc->find("skeleton");
    if (version == doc->end() || !version->is_number_integer() || version->get<int>() != kVersion)
      throw Fail{"skeleton: expected the format version " + std::to_string(kVersion)};
    auto data = std::make_shared<SkeletonData>();
    data->name_ = name;
    const Json& list = arrayMember(*doc, "animations", "", kMaxAnimations);
    for (std::size_t i = 0; i < list.size(); ++i) {
      std::string path = "animations[" + std::to_string(i) + "]";
      SkeletonAnimationData a = animation(list[i], path);
      // findAnimation returns the first match, so a second animation of the same name could not be
      // reached.
      if (data->findAnimation(a.name)) throw Fail{path + ".name: \"" + a.name + "\" is named twice"};
      data->animations_.push_back(std::move(a));
    }
    result.data = std::move(data);
  } catch (const Fail& f) {
    std::string where = f.message;
    if (!where.empty() && where.front() == '.') where.erase(0, 1);
    result.error = name + ": " + where;
  }
  return result;
}

// The pointer leads into animations_ and holds only while this SkeletonData lives and its list
// does not change. Names are compared exactly, including case.
const SkeletonAnimationData* SkeletonData::findAnimation(std::string_view name) const {
  for (const auto& a : animations_) {
    if (a.name == name) return &a;
  }
  return nullptr;
}

}  // namespace bingo::engine::motion
