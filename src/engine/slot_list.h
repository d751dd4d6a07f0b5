#pragma once

#include <cstdint>
#include <vector>

namespace bingo::engine {

// The slot to fill next in a flat array whose freed slots are reused: one from the free list,
// else a new one at the end.
template <class Slot>
std::uint32_t takeSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freeList) {
  if (!freeList.empty()) {
    std::uint32_t index = freeList.back();
    freeList.pop_back();
    return index;
  }
  slots.emplace_back();
  return static_cast<std::uint32_t>(slots.size() - 1);
}

}  // namespace bingo::engine
