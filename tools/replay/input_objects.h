#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bingo::tools {

// Splits an input stream into the texts of its JSON objects, read in blocks, holding at most the
// current object (plus a block) in memory. With lines, each line is one object and blank lines
// are skipped; otherwise objects may follow each other in any layout.
class InputObjects {
 public:
  enum class Kind {
    Object,      // text holds one object's text (or one line's)
    Unreadable,  // this object or line cannot be read (why says it); the next one can
    Failed,      // the input cannot be read further (why says it)
    End,
  };
  struct Item {
    Kind kind = Kind::End;
    std::string_view text;
    std::string why;
    std::size_t number = 0;  // 1-based object or line number
  };

  InputObjects(int fd, bool lines, std::size_t maxObjectBytes);
  Item Next();

 private:
  bool fill();  // reads the next block; false at the end or on an error (failed_ set)
  Item nextLine();
  Item nextObject();

  int fd_;
  bool lines_;
  std::size_t max_;
  std::string buffer_;  // bytes read and not yet handed out, from start_
  std::size_t start_ = 0;
  std::string object_;  // the object handed out last
  std::size_t number_ = 0;
  bool eof_ = false;
  std::string failed_;
};

}  // namespace bingo::tools
