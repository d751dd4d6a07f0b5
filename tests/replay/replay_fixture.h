#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "replay/round_replayer.h"
#include "replay/sample_player.h"
#include "round/round_entry.h"
#include "tests/round/round_fixture.h"

namespace bingo::replay::testing {

// A round whose card numbers come early in the ball order, so that lines complete within it.
inline round::RoundEntry Entry(const std::vector<int>& skills = {1, 2, 5}, const std::string& room = "") {
  using namespace round::testing;
  std::vector<int> first;
  for (int c : {0, 1, 2, 3, 4, 7, 17, 22, 10, 11, 13, 14}) first.push_back(CardNumber(c));
  return {GameCfg(),        Base64Of(QueueStartingWith(first)), Base64Of(Card()),
          Base64Of(skills), Base64Of({3, 4, 5, 16, 17, 18}),    room};
}

// The recording of a round the sample player plays.
inline ReplayCase LiveRound(const SamplePlayer::Options& options, const round::RoundEntry& entry = Entry()) {
  std::string error;
  ReplayCase c = SamplePlayer::Play(entry, options, error);
  EXPECT_EQ(error, "");
  return c;
}

// The index of the occurrence-th record of op, or the log's length.
inline std::size_t IndexOf(const ReplayCase& c, int op, int occurrence = 0) {
  for (std::size_t i = 0; i < c.operations.size(); ++i) {
    if (c.operations[i][1] == op && occurrence-- == 0) return i;
  }
  return c.operations.size();
}

}  // namespace bingo::replay::testing
