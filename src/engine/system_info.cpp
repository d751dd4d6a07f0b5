/*
 * Returns the replacement text while a non-empty one is set, else asks uname on each call; one
 * mutex guards the shared string, and readers get a copy made under the lock.
 */
#include "engine/system_info.h"

#include <sys/utsname.h>

#include <mutex>

namespace bingo::engine {

namespace {

std::mutex& textMutex() {
  static std::mutex m;
  return m;
}

std::string& replacedText() {
  static std::string text;
  return text;
}

}  // namespace

std::string OperatingSystemText() {
  {
    std::lock_guard lock(textMutex());
    if (!replacedText().empty()) return replacedText();
  }
  utsname names{};
  if (uname(&names) != 0) return "unknown";
  return std::string(names.sysname) + " " + names.release;
}

void SetOperatingSystemText(std::string text) {
  std::lock_guard lock(textMutex());
  replacedText() = std::move(text);
}

}  // namespace bingo::engine
