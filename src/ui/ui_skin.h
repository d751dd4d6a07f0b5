#pragma once

#include "engine/component.h"

namespace bingo::ui {

// Shows its object only under the festival skin the player chose ("FestivalSkin" + user id,
// "0" when never chosen), checked once when the object is created.
class UISkin : public engine::Component {
 public:
  static constexpr const char* kPreferencePrefix = "FestivalSkin";
  int festival_spin_type = 0;

 protected:
  void awake() override;
};

}  // namespace bingo::ui
