// SkeletonAnimation: named animations on tracks, looped or once, queued with a delay; each set
// or queued animation gives its TrackEntry (nil when the skeleton has no such animation).
//   local entry = SkeletonAnimation.Get(go):SetAnimation(0, "idle", true); print(entry.duration)
#include "engine/motion/skeleton_animation.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

namespace {

using engine::motion::SkeletonAnimation;
using engine::motion::SkeletonTrackEntry;

const BoundClass kSkeletonAnimationClass{"SkeletonAnimation", &kComponentClass};
// Track entries have no component base, unlike SkeletonAnimation. Scripts obtain them from
// SetAnimation, AddAnimation and GetCurrent.
const BoundClass kTrackEntryClass{"TrackEntry"};

// Makes a Lua entry point from a SkeletonAnimation member whose arguments and result convert
// directly. Functions that return a track entry are written by hand below, because they must go
// through pushEntry.
template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kSkeletonAnimationClass>::Function;
// The same for members of a track entry; the class argument decides what self is read as.
template <auto Fn>
constexpr lua_CFunction E = WrapMethod<Fn, kTrackEntryClass>::Function;

// Moves the reference into the Lua handle, so the script's handle holds the entry itself. All
// three functions that give out entries end here, which keeps their treatment of a missing entry
// the same.
void pushEntry(lua_State* L, engine::motion::TrackEntryRef entry) {
  PushOwned(L, kTrackEntryClass, std::move(entry));
}

int SetAnimation(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    SkeletonAnimation* self = a.Self<SkeletonAnimation>(kSkeletonAnimationClass);
    // Script arguments start at 2 because self is 1. The loop flag is read without a nil check,
    // unlike AddAnimation's delay.
    pushEntry(L, self->setAnimation(a.Int(2, "trackIndex"), a.Text(3, "animationName"), a.Bool(4, "loop")));
    return 1;
  });
}

int AddAnimation(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    SkeletonAnimation* self = a.Self<SkeletonAnimation>(kSkeletonAnimationClass);
    // A nil delay is passed on as 0, so AddAnimation(0, "idle", true) queues with a delay of 0.0.
    float delay = a.isNil(5) ? 0.0f : a.Finite(5, "delay");
    pushEntry(
        L, self->addAnimation(a.Int(2, "trackIndex"), a.Text(3, "animationName"), a.Bool(4, "loop"), delay));
    return 1;
  });
}

// Scripts know this as GetCurrent.
int Current(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    pushEntry(L, a.Self<SkeletonAnimation>(kSkeletonAnimationClass)->current(a.Int(2, "trackIndex")));
    return 1;
  });
}

}  // namespace

void RegisterSkeletonAnimation(lua_State* L) {
  // The entry's properties have a getter and no setter, so scripts can read an entry but not
  // change it. This builder is a temporary and is gone before the next one is made.
  ClassBuilder(L, kTrackEntryClass)
      .Property("animationName", E<&SkeletonTrackEntry::animationName>)
      .Property("loop", E<&SkeletonTrackEntry::loop>)
      .Property("duration", E<&SkeletonTrackEntry::duration>)
      .Property("delay", E<&SkeletonTrackEntry::delay>)
      .Property("trackTime", E<&SkeletonTrackEntry::trackTime>);
  ClassBuilder b(L, kSkeletonAnimationClass);
  WidgetStatics<SkeletonAnimation, kSkeletonAnimationClass>::Register(b);
  // The property visible has no setter, so scripts change it through Show and Hide, while
  // timeScale and unscaledTime can be assigned.
  b.Method("SetAnimation", SetAnimation)
      .Method("AddAnimation", AddAnimation)
      .Method("GetCurrent", Current)
      .Method("ClearTrack", M<&SkeletonAnimation::clearTrack>)
      .Method("ClearTracks", M<&SkeletonAnimation::clearTracks>)
      .Method("HasAnimation", M<&SkeletonAnimation::hasAnimation>)
      .Method("Show", M<&SkeletonAnimation::show>)
      .Method("Hide", M<&SkeletonAnimation::hide>)
      .Property("visible", M<&SkeletonAnimation::visible>)
      .Property("timeScale", M<&SkeletonAnimation::timeScale>, M<&SkeletonAnimation::setTimeScale>)
      .Property("unscaledTime", M<&SkeletonAnimation::unscaledTime>, M<&SkeletonAnimation::setUnscaledTime>);
}

}  // namespace bingo::host::lua
