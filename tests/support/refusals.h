#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace bingo::testing {

// A command line that a program must refuse, and the words its one-line reason must hold.
struct Refusal {
  std::vector<std::string> args;
  std::string reason;
};

// Each refusal exits 2 with exactly one line that gives its reason.
template <class Run>
void ExpectRefusedInOneLine(const std::vector<Refusal>& cases, Run run) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    ProgramRun result = run(c.args);
    EXPECT_EQ(result.exitCode, 2) << result.output;
    EXPECT_THAT(result.output, ::testing::HasSubstr(c.reason));
    EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 1) << result.output;
  }
}

}  // namespace bingo::testing
