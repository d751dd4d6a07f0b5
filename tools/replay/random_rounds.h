#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "replay/sample_player.h"

namespace bingo::tools {

// Draws a whole number in [lo, hi]. A seeded engine, or a property-test generator that can
// shrink what it drew.
using DrawInt = std::function<int(int lo, int hi)>;

// A round the sample player can play, with its tuning, room and player behaviour drawn at random:
// per-level skill factors rising, falling or equal, random costs, buff and choosing times, all five
// skill kinds mixed in the deal, ball cadences from 1.2 s to 3 s, no room, a normal room or a
// speed room, and every behaviour the sample player has. Played at fixed 1/30 s steps.
struct RandomRound {
  round::RoundEntry entry;
  replay::SamplePlayer::Options player;
};
RandomRound DrawRandomRound(const DrawInt& draw);

// A DrawInt over a 64-bit seed (the same seed draws the same round).
DrawInt SeededDraw(std::uint64_t seed);

}  // namespace bingo::tools
