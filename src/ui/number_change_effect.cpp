/*
 * Counts a displayed number towards a target in timed steps. Init sets the range and step size,
 * Play checks that the step can reach the target and starts the count task, and SetTextValue does
 * both from the current value. Stop ends the task and shows the target.
 */
#include "ui/number_change_effect.h"

#include <cmath>
#include <cstdio>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "foundation/number_tool.h"

namespace bingo::ui {

void NumberChangeEffect::awake() {
  if (!txt_score) txt_score = object().getComponent<engine::ui::Text>();
}

std::string NumberChangeEffect::Format(ShowType type, double value) {
  if (!std::isfinite(value)) value = 0.0;
  if (type == ShowType::FloatType) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", value);
    return buf;
  }
  // Rounds down, so -0.5 shows as -1. The limits below keep the value within 64 bits, since
  // converting a larger double is undefined.
  double whole = std::floor(value);
  if (whole > 9.0e18) whole = 9.0e18;
  if (whole < -9.0e18) whole = -9.0e18;
  return foundation::NumberTool::IntToString(static_cast<std::int64_t>(whole));
}

void NumberChangeEffect::show(double value) {
  if (!txt_score) txt_score = object().getComponent<engine::ui::Text>();
  if (txt_score) txt_score->setText(Format(type, value));
}

bool NumberChangeEffect::counting() const {
  return world().tasks().running(counter_);
}

void NumberChangeEffect::Init(double begin, double end) {
  stopTask(counter_);
  counter_ = {};
  currentValue = begin;
  endValue = end;
  offsetValue = Step != 0 ? (end - begin) / Step : 0.0;
  // Whole numbers move by at least 1 per step. From 0 to 50 with Step = 100 the raw step is 0.5,
  // so it becomes 1 and the count takes 50 steps.
  if (type == ShowType::IntType && !IsSupportReduce) offsetValue = std::max(1.0, offsetValue);
  show(currentValue);
}

bool NumberChangeEffect::shortOfEnd() const {
  return offsetValue > 0.0 ? currentValue < endValue : currentValue > endValue;
}

void NumberChangeEffect::Play() {
  stopTask(counter_);
  // A step that cannot reach the target (none, pointing away from it, or no time between
  // steps) shows the target at once.
  const bool towards =
      (offsetValue > 0.0 && endValue > currentValue) || (offsetValue < 0.0 && endValue < currentValue);
  // Equal values pass this check, and the task then ends without taking a step.
  if (currentValue != endValue && (!towards || !std::isfinite(offsetValue) || !(Speed > 0.0f))) {
    Stop();
    return;
  }
  counter_ = startTask(count());
}

engine::Task NumberChangeEffect::count() {
  while (shortOfEnd()) {
    currentValue += offsetValue;
    // Clamped in the direction of travel, so a lower target is reached too.
    if (offsetValue > 0.0 ? currentValue > endValue : currentValue < endValue) currentValue = endValue;
    show(currentValue);
    // The wait follows the display, so the first step shows without delay.
    co_await engine::waitSeconds(Speed);
  }
}

void NumberChangeEffect::Stop() {
  stopTask(counter_);
  counter_ = {};
  show(endValue);
  currentValue = endValue;
}

void NumberChangeEffect::SetTextValue(double end, bool immediately) {
  endValue = end;
  // Without IsSupportReduce, a target at or below the current value is shown at once.
  if (immediately || (end <= currentValue && !IsSupportReduce)) {
    Stop();
    return;
  }
  Init(currentValue, end);
  Play();
}

}  // namespace bingo::ui
