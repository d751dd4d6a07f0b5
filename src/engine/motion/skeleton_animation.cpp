/*
 * Plays skeleton animations on numbered tracks, each with a current entry and a queue of
 * followers. update picks the frame time and calls advance, which scales it, moves the tracks
 * through advanceTrack and lets showPose put the resulting frame on the object's Image. Time left
 * over when one entry gives way to the next is passed on, so a queued animation loses none of it.
 * User callbacks run in the middle of this work and can resize tracks_, so a reference into it
 * must not be used across one.
 */
#include "engine/motion/skeleton_animation.h"

#include <cmath>

#include "engine/log.h"
#include "engine/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite_store.h"
#include "engine/world.h"

namespace bingo::engine::motion {

void SkeletonAnimation::setData(std::shared_ptr<const SkeletonData> data) {
  // The entries point into the old data: a swap starts every track afresh.
  clearTracks();
  data_ = std::move(data);
}

// Shared by setAnimation and addAnimation, and run before they touch a track, so a bad number or
// name leaves playback unchanged. The pointer returned leads into data_ and does not keep it
// alive.
const SkeletonAnimationData* SkeletonAnimation::lookUp(int track, std::string_view name) const {
  std::string who = data_ ? data_->name() : std::string("(no data)");
  if (track < 0 || track >= kMaxTracks) {
    logLine(LogLevel::Warning, "skeleton " + who + ": no track " + std::to_string(track));
    return nullptr;
  }
  const SkeletonAnimationData* a = data_ ? data_->findAnimation(name) : nullptr;
  if (!a) logLine(LogLevel::Warning, "skeleton " + who + ": no animation \"" + std::string(name) + "\"");
  return a;
}

// The new entry does not start here: onStart waits for the next advance, which gives the caller
// time to attach callbacks to the returned entry.
TrackEntryRef SkeletonAnimation::setAnimation(int track, std::string_view name, bool loop) {
  const SkeletonAnimationData* a = lookUp(track, name);
  if (!a) return nullptr;
  if (tracks_.size() <= static_cast<std::size_t>(track)) tracks_.resize(static_cast<std::size_t>(track) + 1);
  Track& t = tracks_[static_cast<std::size_t>(track)];
  TrackEntryRef old = std::move(t.current);
  t.queue.clear();
  t.idle = 0.0f;
  auto entry = std::make_shared<SkeletonTrackEntry>();
  entry->animation_ = a;
  entry->loop_ = loop;
  t.current = entry;
  // Runs after the new entry is in place, so an onEnd callback sees it as current and may itself
  // replace it. t is not used from here on, because the callback can make tracks_ grow.
  if (old) endEntry(old);
  showPose();
  return entry;
}

TrackEntryRef SkeletonAnimation::addAnimation(int track, std::string_view name, bool loop, float delay) {
  const SkeletonAnimationData* a = lookUp(track, name);
  if (!a) return nullptr;
  if (tracks_.size() <= static_cast<std::size_t>(track)) tracks_.resize(static_cast<std::size_t>(track) + 1);
  Track& t = tracks_[static_cast<std::size_t>(track)];
  auto entry = std::make_shared<SkeletonTrackEntry>();
  entry->animation_ = a;
  entry->loop_ = loop;
  // A new entry is timed against the one it will follow: the last in the queue, or the playing
  // entry if the queue is empty.
  const TrackEntryRef& last = !t.queue.empty() ? t.queue.back() : t.current;
  if (!last) {
    // On an empty track the delay counts from the time the track starts waiting, so a negative one
    // has no meaning and becomes 0.
    entry->delay_ = delay > 0.0f ? delay : 0.0f;
  } else if (delay > 0.0f) {
    entry->delay_ = delay;
  } else {
    float d = last->duration();
    float end = d;
    if (d <= 0.0f) {
      // Without a length there is no end to wait for, so the entry's present time serves as its
      // end.
      end = last->trackTime_;
    } else if (last->loop_) {
      // The end of the loop now playing. With d = 2 and 5 seconds played, floor(2.5) + 1 = 3 loops
      // end at 6, and a delay of -0.5 makes the new entry start at 5.5. An entry still in the
      // queue has played 0 seconds, so its first loop end is used.
      end = d * (std::floor(last->trackTime_ / d) + 1.0f);
    }
    entry->delay_ = std::max(0.0f, end + delay);
  }
  t.queue.push_back(entry);
  return entry;
}

TrackEntryRef SkeletonAnimation::current(int track) const {
  // tracks_ grows only on demand, so a valid track number may have no slot yet; that counts as an
  // empty track.
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(track)].current;
}

void SkeletonAnimation::clearTrack(int track) {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return;
  Track& t = tracks_[static_cast<std::size_t>(track)];
  TrackEntryRef old = std::move(t.current);
  t.queue.clear();
  t.idle = 0.0f;
  if (old) endEntry(old);
  showPose();
}

void SkeletonAnimation::clearTracks() {
  for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) clearTrack(i);
  tracks_.clear();
}

void SkeletonAnimation::show() {
  object().setActive(true);
}

void SkeletonAnimation::hide() {
  object().setActive(false);
}

bool SkeletonAnimation::visible() const {
  return object().activeInHierarchy();
}

void SkeletonAnimation::setStartingAnimation(std::string name, bool loop) {
  startingAnimation_ = std::move(name);
  startingLoop_ = loop;
}

void SkeletonAnimation::start() {
  bool anyTrack = false;
  // A queued entry counts as well, so the starting animation does not displace something still
  // waiting out its delay.
  for (const Track& t : tracks_) anyTrack = anyTrack || t.current || !t.queue.empty();
  if (!anyTrack && !startingAnimation_.empty()) setAnimation(0, startingAnimation_, startingLoop_);
}

void SkeletonAnimation::update() {
  const FrameTime& time = world().time();
  advance(unscaledTime_ ? time.unscaledDeltaTime() : time.deltaTime());
}

const std::string& SkeletonAnimation::currentFrame() const {
  static const std::string none;
  // Goes from the highest track down, so the first one with a current entry decides, even if its
  // animation has no frames.
  for (std::size_t i = tracks_.size(); i-- > 0;) {
    const TrackEntryRef& e = tracks_[i].current;
    if (!e) continue;
    float d = e->duration();
    float at = e->trackTime_;
    // Folds the total time into one loop: 5 seconds of a 2-second loop show the pose at 1. Without
    // looping the time runs past the end, and frameAt then holds the last frame.
    if (e->loop_ && d > 0.0f) at = std::fmod(at, d);
    return e->animation_->frameAt(at);
  }
  return none;
}

void SkeletonAnimation::showPose() {
  if (!sprites_ || destroyPending()) return;
  const std::string& frame = currentFrame();
  // Skips the component and sprite lookups while the pose stays on the same frame.
  if (frame == shownFrame_) return;
  shownFrame_ = frame;
  auto* image = object().getComponent<ui::Image>();
  // An empty frame name leaves the last sprite on the image.
  if (!image || frame.empty()) return;
  if (auto sprite = sprites_->find(frame)) image->setSprite(std::move(sprite));
}

// The range test comes before the index, since a callback may have cleared the tracks and left
// this number without a slot.
bool SkeletonAnimation::stillCurrent(std::size_t track, const TrackEntryRef& entry) const {
  return !destroyPending() && track < tracks_.size() && tracks_[track].current == entry;
}

bool SkeletonAnimation::fire(std::size_t track, const TrackEntryRef& entry,
                             const std::function<void(SkeletonTrackEntry&)>& f) {
  if (!f) return stillCurrent(track, entry);
  auto copy = f;  // the callback may replace itself
  copy(*entry);
  return stillCurrent(track, entry);
}

bool SkeletonAnimation::fireEvents(std::size_t track, const TrackEntryRef& entry, float from, float to,
                                   bool includeStart) {
  for (const SkeletonEventData& ev : entry->animation_->events) {
    // Takes events with from < time <= to, so one that lies exactly between two steps is reported
    // by the first alone. includeStart adds time == from, without which an event at 0 would be
    // missed on the first step and after a loop restarts.
    bool hit = ev.time > from || (includeStart && ev.time >= from);
    if (!hit || ev.time > to) continue;
    if (entry->onEvent) {
      auto copy = entry->onEvent;
      copy(*entry, ev);
      // Tests only for destruction, so the skeleton's own listener below still hears this event
      // when the entry's callback has moved the track on.
      if (destroyPending()) return false;
    }
    if (onEvent) {
      auto copy = onEvent;
      copy(*entry, ev);
      if (!stillCurrent(track, entry)) return false;
    }
  }
  return true;
}

void SkeletonAnimation::endEntry(const TrackEntryRef& entry) {
  if (entry->onEnd) {
    auto copy = entry->onEnd;
    copy(*entry);
  }
}

void SkeletonAnimation::advance(float dt) {
  // Written as !(dt > 0) so that a NaN is turned away along with zero and negative steps.
  if (!data_ || !(dt > 0.0f)) return;
  const float step = dt * timeScale_;
  if (!(step > 0.0f)) return;
  // The size is read again on each pass, because callbacks can add or clear tracks during the
  // loop.
  for (std::size_t i = 0; i < tracks_.size() && !destroyPending(); ++i) advanceTrack(i, step);
  if (!destroyPending()) showPose();
}

void SkeletonAnimation::advanceTrack(std::size_t track, float dt) {
  TrackEntryRef entry = tracks_[track].current;
  if (!entry) {
    Track& t = tracks_[track];
    if (t.queue.empty()) return;
    // Waiting time adds up only while something is queued, since an empty queue has already
    // returned above.
    t.idle += dt;
    if (t.idle < t.queue.front()->delay_) return;
    float left = t.idle - t.queue.front()->delay_;
    t.current = t.queue.front();
    t.queue.erase(t.queue.begin());
    t.idle = 0.0f;
    // The surplus goes to the entry at once. Even a surplus of 0 is passed on, so onStart and
    // events at time 0 run in this step.
    advanceTrack(track, left);
    return;
  }
  const bool first = !entry->started_;
  if (first) {
    // Set before the callback, so a nested advance from onStart cannot start the entry a second
    // time.
    entry->started_ = true;
    if (!fire(track, entry, entry->onStart)) return;
  }
  const float d = entry->duration();
  const float old = entry->trackTime_;
  const float now = old + dt;
  entry->trackTime_ = now;

  bool completed = false;
  if (entry->loop_ && d > 0.0f) {
    float loopsBefore = std::floor(old / d);
    float loopsAfter = std::floor(now / d);
    float from = old - loopsBefore * d;
    // The step crosses a loop end and is split there. With d = 2, going from 1.5 to 2.5 reports
    // the events after 1.5 up to 2, then those from 0 to 0.5.
    if (loopsAfter > loopsBefore) {
      if (!fireEvents(track, entry, from, d, first)) return;
      if (!fireEvents(track, entry, 0.0f, now - loopsAfter * d, true)) return;
      completed = true;
    } else if (!fireEvents(track, entry, from, now - loopsAfter * d, first)) {
      return;
    }
  } else {
    // Also the path for a looping entry of zero length. Once the end is passed, old is not below d
    // and no event falls in the range, so a held pose stays quiet.
    if (!fireEvents(track, entry, old, std::min(now, d), first)) return;
    // True only on the step that reaches the end. The second case lets a zero-length entry
    // complete on its first step, where old already equals d.
    completed = (old < d || (first && d <= 0.0f)) && now >= d;
  }
  if (completed) {
    // Both hear the completion, even when the first one moves the track on.
    fire(track, entry, entry->onComplete);
    if (destroyPending()) return;
    if (!fire(track, entry, onComplete)) return;
  }

  Track& t = tracks_[track];
  if (t.queue.empty()) return;
  // Copies the pointer, because erasing the queue's front destroys the slot it came from.
  const TrackEntryRef next = t.queue.front();
  if (entry->trackTime_ < next->delay_) return;
  // If the entry has played 2.3 seconds and the next one is due at 2, the next one begins with
  // 0.3.
  float left = entry->trackTime_ - next->delay_;
  t.queue.erase(t.queue.begin());
  t.current = next;
  endEntry(entry);
  if (!stillCurrent(track, next)) return;
  advanceTrack(track, left);
}

// Copies the rectangle, the image and the skeleton's settings; other components, queued entries
// and callbacks are not taken over. The current animations start again from 0.
SkeletonAnimation* SkeletonAnimation::clone(const SkeletonAnimation& source, SceneObject* parent) {
  SceneObject& from = source.object();
  SceneObject* copy = from.world().createObject(from.name(), parent ? parent : from.parent());
  if (auto* r = from.getComponent<ui::RectTransform>()) {
    auto* c = copy->addComponent<ui::RectTransform>();
    c->setAnchors(r->anchorMin(), r->anchorMax());
    c->setPivot(r->pivot());
    c->setSizeDelta(r->sizeDelta());
    c->setAnchoredPosition(r->anchoredPosition());
    c->setLocalScale(r->localScale());
    c->setRotation(r->rotation());
  }
  if (auto* img = from.getComponent<ui::Image>()) {
    auto* c = copy->addComponent<ui::Image>();
    c->setSprite(img->sprite());
    c->setColor(img->color());
    c->setRaycastTarget(img->raycastTarget());
  }
  auto* s = copy->addComponent<SkeletonAnimation>();
  s->data_ = source.data_;
  s->timeScale_ = source.timeScale_;
  s->unscaledTime_ = source.unscaledTime_;
  s->startingAnimation_ = source.startingAnimation_;
  s->startingLoop_ = source.startingLoop_;
  // Set before the tracks, and after the Image was added, because setAnimation calls showPose,
  // which needs both to show the first pose at once.
  s->sprites_ = source.sprites_;
  for (std::size_t i = 0; i < source.tracks_.size(); ++i) {
    if (const TrackEntryRef& e = source.tracks_[i].current)
      s->setAnimation(static_cast<int>(i), e->animationName(), e->loop_);
  }
  copy->setActive(from.activeSelf());
  return s;
}

}  // namespace bingo::engine::motion
