/*
 * Flies the object along a random curve computed in full before it moves. Init sets the ends and
 * the callback, Play fills the list of points, and fixedUpdate uses up one point per physics step
 * until it finishes the flight.
 */
#include "ui/fly_image_effect.h"

#include <cmath>

#include "engine/scene_object.h"
#include "engine/ui/rect_transform.h"

namespace bingo::ui {

namespace {

// One generator serves all instances, so a repeated flight needs the same seed and the same order
// of Play calls.
std::mt19937& randomEngine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

int wholeBetween(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(randomEngine());
}

float sinDegrees(int degrees) {
  return std::sin(static_cast<float>(degrees) * 3.14159265358979f / 180.0f);
}

float cosDegrees(int degrees) {
  return std::cos(static_cast<float>(degrees) * 3.14159265358979f / 180.0f);
}

}  // namespace

void FlyImageEffect::seedRandom(unsigned seed) {
  randomEngine().seed(seed);
}

void FlyImageEffect::place(engine::ui::Vec2 p) {
  if (auto* rect = object().getComponent<engine::ui::RectTransform>()) rect->setWorldPosition(p);
}

void FlyImageEffect::Init(engine::ui::Vec2 begin, engine::ui::Vec2 ended, std::function<void()> callback) {
  beginPos = begin;
  endedPos = ended;
  completeCallback = std::move(callback);
  place(begin);
}

void FlyImageEffect::Play(bool isRandomPoint) {
  const float c = (endedPos - beginPos).length();
  const int a = wholeBetween(0, 359);
  const int b = wholeBetween(0, 359);
  const int d = wholeBetween(0, 359);
  // The divisors stay between 1.5 and 2.5, so they cannot reach zero, and each axis is offset by
  // at most c / 1.5. For c = 300 that is 200 units.
  const engine::ui::Vec2 control{beginPos.x + c * sinDegrees(a) / (sinDegrees(b) * 0.5f + 2.0f),
                                 beginPos.y + c * cosDegrees(a) / (sinDegrees(d) * 0.5f + 2.0f)};
  const int n = isRandomPoint ? wholeBetween(50, 69) : kPoints;
  points.clear();
  // Starts at 1 because Init has already placed the object at beginPos. With n = 60, i = 30 gives
  // t = 0.5 and weights 0.25, 0.5 and 0.25.
  for (int i = 1; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    const float u = 1.0f - t;
    points.push_back(beginPos * (u * u) + control * (2.0f * t * u) + endedPos * (t * t));
  }
  points.back() = endedPos;  // exactly, whatever the rounding
  index = 0;
  moving = true;
}

void FlyImageEffect::fixedUpdate() {
  if (!moving) return;
  // Reached one step after the last point was placed, so 60 points finish on the 61st step.
  if (index >= points.size()) {
    moving = false;
    invokeCopy(completeCallback);
    // The callback may have asked for destruction, so that is checked before switching the object
    // off.
    if (!destroyPending()) object().setActive(false);
    return;
  }
  place(points[index]);
  ++index;
}

}  // namespace bingo::ui
