#pragma once

#include <cstddef>

namespace bingo::bench {

// Allocations made by the whole process so far (every operator new of the benchmark program is
// counted), so that a benchmark can report its allocations per iteration.
std::size_t allocationCount();

}  // namespace bingo::bench
