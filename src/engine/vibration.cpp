/*
 * Holds one unowned pointer to the vibration in use; a function-local recording object stands in
 * while it is null.
 */
#include "engine/vibration.h"

namespace bingo::engine {

namespace {
Vibration* currentVibration = nullptr;
}  // namespace

Vibration& Vibration::current() {
  static RecordingVibration fallback;
  return currentVibration ? *currentVibration : fallback;
}

void Vibration::setCurrent(Vibration* vibration) {
  currentVibration = vibration;
}

}  // namespace bingo::engine
