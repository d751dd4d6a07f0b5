#pragma once

#include <string>

#include "round/bingo_manager.h"
#include "round/round_entry.h"
#include "replay/round_replayer.h"

namespace bingo::replay {

// A simple player for headless rounds: daubs every card number shortly after its ball, claims
// lines as they complete, and uses its skills as they level up. It plays at any frame rate, so
// that a round played at one rate can be checked by a replay at another.
class SamplePlayer {
 public:
  struct Options {
    float frameTime = 1.0f / 60.0f;
    float daubAfter = 0.5f;              // seconds after the ball
    int useSkillsAtLevel = 2;            // 0: never
    int exitAtFrame = -1;                // leave the round (the pause panel's exit) at this frame of play
    round::RoundStore* store = nullptr;  // keeps the result cache during play; null: none kept
  };

  // Plays one round to its result record; the recording is the round as the verifier reads it.
  static ReplayCase Play(const round::RoundEntry& entry, const Options& options, std::string& error);
  // One frame's decisions, made before the frame runs; playFrames counts the frames of play.
  static void Act(round::BingoManager& round, const Options& options, int& playFrames);
  // The recording of a round that has handed off its results: its entry strings and the record.
  static ReplayCase RecordOf(const round::RoundEntry& entry, const round::BingoManager& round, std::string& error);
};

}  // namespace bingo::replay
