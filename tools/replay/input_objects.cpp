/*
 * Cuts a stream read from a descriptor into single JSON texts without parsing them. Next() hands
 * over to the line or the object reader; both consume buffer_ from start_ and call fill() when the
 * held bytes run out. The text of an item is a view of object_, so it holds only until the
 * following Next(). A text over the limit is scanned to its end but not kept, so that reading can
 * go on after it.
 */
#include "tools/replay/input_objects.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bingo::tools {

namespace {
constexpr std::size_t kBlock = 1 << 16;
}

InputObjects::InputObjects(int fd, bool lines, std::size_t maxObjectBytes)
    : fd_(fd), lines_(lines), max_(maxObjectBytes) {}

// Callers must take their positions anew after this call: it moves the unread bytes to the front
// and sets start_ to 0.
bool InputObjects::fill() {
  if (eof_ || !failed_.empty()) return false;
  if (start_ > 0) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  const std::size_t had = buffer_.size();
  // Room for a full block is made first and cut back below to what read() delivered, since a pipe
  // may give less.
  buffer_.resize(had + kBlock);
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.data() + had, kBlock);
  } while (n < 0 && errno == EINTR);
  if (n < 0) {
    failed_ = std::strerror(errno);
    buffer_.resize(had);
    return false;
  }
  buffer_.resize(had + static_cast<std::size_t>(n));
  if (n == 0) eof_ = true;
  return n > 0;
}

InputObjects::Item InputObjects::Next() {
  return lines_ ? nextLine() : nextObject();
}

InputObjects::Item InputObjects::nextLine() {
  for (;;) {
    bool tooLong = false;
    // Bytes already searched are not searched again: with 100 bytes held and no newline among
    // them, the search resumes at 100 after the refill.
    std::size_t scanned = start_;
    std::size_t end;
    while ((end = buffer_.find('\n', scanned)) == std::string::npos) {
      if (buffer_.size() - start_ > max_) {
        tooLong = true;  // drop what is held of it: the line is refused once its end is found
        start_ = buffer_.size();
      }
      const std::size_t seen = buffer_.size() - start_;  // fill() moves the held bytes to the front
      if (!fill()) break;
      scanned = seen;
    }
    if (end == std::string::npos) {
      if (!failed_.empty()) return {Kind::Failed, {}, "cannot read the input: " + failed_, number_ + 1};
      // The tooLong test matters when an overlong last line has no newline: its bytes may all be
      // dropped, yet it must still be reported before the end.
      if (start_ >= buffer_.size() && !tooLong) return {Kind::End, {}, {}, number_};
      end = buffer_.size();  // a last line without its newline
    }
    ++number_;
    object_.assign(buffer_, start_, end - start_);
    start_ = end < buffer_.size() ? end + 1 : end;
    if (tooLong || object_.size() > max_) {
      return {Kind::Unreadable,
              {},
              "line " + std::to_string(number_) + " is longer than " + std::to_string(max_) +
                  " bytes, more than any round can need",
              number_};
    }
    // A blank line has already raised number_, so the numbers reported match the lines of the
    // input.
    if (object_.find_first_not_of(" \t\r") == std::string::npos) continue;  // a blank line
    return {Kind::Object, object_, {}, number_};
  }
}

InputObjects::Item InputObjects::nextObject() {
  // Up to the next object's opening brace.
  for (;;) {
    // strchr also finds the zero that ends its list, so a zero byte is excluded by hand and not
    // taken for a space.
    while (start_ < buffer_.size() && std::strchr(" \t\r\n", buffer_[start_]) && buffer_[start_] != '\0')
      ++start_;
    if (start_ < buffer_.size()) break;
    if (!fill()) {
      if (!failed_.empty()) return {Kind::Failed, {}, "cannot read the input: " + failed_, number_ + 1};
      return {Kind::End, {}, {}, number_};
    }
  }
  ++number_;
  if (buffer_[start_] != '{') {
    return {Kind::Failed, {}, "object " + std::to_string(number_) + " is not a JSON object", number_};
  }
  // To its closing brace, outside strings.
  int depth = 0;
  // This state outlives each refill, because a string or an escape can be split between two
  // blocks.
  bool inString = false, escaped = false, tooLong = false;
  std::size_t at = start_;
  object_.clear();
  for (;;) {
    for (; at < buffer_.size(); ++at) {
      const char c = buffer_[at];
      if (inString) {
        if (escaped) {
          escaped = false;
        } else if (c == '\\') {
          escaped = true;
        } else if (c == '"') {
          inString = false;
        }
      } else if (c == '"') {
        inString = true;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if (c == '}' || c == ']') {
        // Braces and brackets share one count and need not match in kind here. In {"a":"}"} the
        // quoted brace is passed over, and the last one brings depth from 1 to 0.
        if (--depth == 0) break;
      }
    }
    if (at < buffer_.size()) break;
    // The object goes on past what is held: keep it (unless it is too long) and read on.
    if (!tooLong) {
      // Grown by a quarter, not doubled: a long object then takes little more room than its text.
      const std::size_t need = object_.size() + (at - start_);
      if (need > object_.capacity()) object_.reserve(need + need / 4);
      object_.append(buffer_, start_, at - start_);
    }
    if (object_.size() > max_) {
      // The scan goes on without storing, since only the closing brace tells where the next object
      // starts.
      tooLong = true;
      object_.clear();
    }
    start_ = at = buffer_.size();
    if (!fill()) {
      if (!failed_.empty()) return {Kind::Failed, {}, "cannot read the input: " + failed_, number_};
      // main.cpp recognises a cut-off object by the opening words of this message, so the two must
      // change together.
      return {Kind::Failed, {}, "the input ends inside object " + std::to_string(number_), number_};
    }
    at = start_;
  }
  if (!tooLong) object_.append(buffer_, start_, at + 1 - start_);
  start_ = at + 1;
  // Tested again because the last piece, appended just above, can be what crosses the limit.
  if (tooLong || object_.size() > max_) {
    return {Kind::Unreadable,
            {},
            "object " + std::to_string(number_) + " is longer than " + std::to_string(max_) +
                " bytes, more than any round can need",
            number_};
  }
  return {Kind::Object, object_, {}, number_};
}

}  // namespace bingo::tools
