#pragma once

namespace bingo::ui {

// Makes the tween effects, the animation sequencers and the motion components known to screen
// descriptions (format in docs/screen_descriptions.md). Safe to call more than once.
void registerUiKitKinds();

}  // namespace bingo::ui
