#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/motion/skeleton_data.h"

namespace bingo::engine::ui {
class SpriteStore;
}

namespace bingo::engine::motion {

// One animation placed on a track: playing now, or queued behind the entry before it.
class SkeletonTrackEntry {
 public:
  const SkeletonAnimationData& animation() const { return *animation_; }
  const std::string& animationName() const { return animation_->name; }
  bool loop() const { return loop_; }
  float duration() const { return animation_->duration; }
  // Time on the previous entry's clock (or the idle track's) at which this entry starts.
  float delay() const { return delay_; }
  // Seconds played, scaled by the skeleton's time scale; 0 until it starts.
  float trackTime() const { return trackTime_; }
  bool started() const { return started_; }

  // Per-entry callbacks. Complete runs at the end of each loop (once for an entry that does not
  // loop); End when the entry is replaced, cleared or followed by the next one.
  std::function<void(SkeletonTrackEntry&)> onStart;
  std::function<void(SkeletonTrackEntry&)> onComplete;
  std::function<void(SkeletonTrackEntry&)> onEnd;
  std::function<void(SkeletonTrackEntry&, const SkeletonEventData&)> onEvent;

 private:
  friend class SkeletonAnimation;
  const SkeletonAnimationData* animation_ = nullptr;
  bool loop_ = false;
  bool started_ = false;
  float delay_ = 0.0f;
  float trackTime_ = 0.0f;
};

using TrackEntryRef = std::shared_ptr<SkeletonTrackEntry>;

// Plays the animations of a skeleton's data on numbered tracks. Set replaces what a track
// plays and empties its queue; Add queues behind the track's last entry: with a delay <= 0 it
// starts at the previous entry's end (the end of its current loop when it loops) plus the delay,
// with a delay > 0 that long after the previous entry's start. An entry that does not loop holds
// its end pose until something follows it. The pose drawn is the current frame of the highest
// track that plays; with a sprite store, an Image on the same object shows it.
//
// Time advances each frame by scaled (or unscaled) frame time times the time scale, so a time
// scale of 1000 jumps to the end pose at once. A step that crosses several loop ends reports the
// completion, and each event, once. Unknown animation names are logged and ignored.
class SkeletonAnimation : public Component {
 public:
  static constexpr int kMaxTracks = 16;

  void setData(std::shared_ptr<const SkeletonData> data);
  const std::shared_ptr<const SkeletonData>& data() const { return data_; }
  bool hasAnimation(std::string_view name) const { return data_ && data_->findAnimation(name); }

  // Null (and a log line) for an unknown name or a bad track; the track then plays on.
  TrackEntryRef setAnimation(int track, std::string_view name, bool loop);
  TrackEntryRef addAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntryRef current(int track) const;
  void clearTrack(int track);
  void clearTracks();

  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale) { timeScale_ = scale >= 0.0f ? scale : 0.0f; }
  bool unscaledTime() const { return unscaledTime_; }
  void setUnscaledTime(bool on) { unscaledTime_ = on; }

  // Show and hide the skeleton's object.
  void show();
  void hide();
  bool visible() const;

  // Played when the skeleton first becomes active, unless a track was set before.
  const std::string& startingAnimation() const { return startingAnimation_; }
  void setStartingAnimation(std::string name, bool loop);
  bool startingLoop() const { return startingLoop_; }

  void setSprites(const ui::SpriteStore* sprites) { sprites_ = sprites; }
  // The sprite name of the pose; empty when nothing plays or the animation has no frames.
  const std::string& currentFrame() const;

  // Listeners for every entry of every track.
  std::function<void(SkeletonTrackEntry&)> onComplete;
  std::function<void(SkeletonTrackEntry&, const SkeletonEventData&)> onEvent;

  // A new object beside (or under) `parent` with a copy of the source's rectangle and a skeleton
  // with the same data, settings and the animations its tracks play now.
  static SkeletonAnimation* clone(const SkeletonAnimation& source, SceneObject* parent);

  // One step of playback by dt seconds before the time scale (the frame step calls it).
  void advance(float dt);

 protected:
  void start() override;
  void update() override;

 private:
  struct Track {
    TrackEntryRef current;
    std::vector<TrackEntryRef> queue;
    float idle = 0.0f;  // time the track has waited empty for its first queued entry
  };

  const SkeletonAnimationData* lookUp(int track, std::string_view name) const;
  void advanceTrack(std::size_t track, float dt);
  // False when the callbacks changed the track's current entry or destroyed the skeleton.
  bool fire(std::size_t track, const TrackEntryRef& entry, const std::function<void(SkeletonTrackEntry&)>& f);
  bool stillCurrent(std::size_t track, const TrackEntryRef& entry) const;
  bool fireEvents(std::size_t track, const TrackEntryRef& entry, float from, float to, bool includeStart);
  void endEntry(const TrackEntryRef& entry);
  void showPose();

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
  float timeScale_ = 1.0f;
  bool unscaledTime_ = false;
  std::string startingAnimation_;
  bool startingLoop_ = false;
  const ui::SpriteStore* sprites_ = nullptr;
  std::string shownFrame_;
};

}  // namespace bingo::engine::motion
