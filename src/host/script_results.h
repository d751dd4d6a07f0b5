#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "host/script_layer.h"

namespace bingo::host {

// The results of one script call. Calls answer none, one or two values almost always, so up to
// two are kept in place without an allocation (and without constructing unused slots); more
// move the whole list to the heap.
class ScriptResults {
 public:
  static constexpr std::size_t kInPlace = 2;

  ScriptResults() = default;
  ScriptResults(const ScriptResults& other) {
    for (const ScriptValue& v : other) push_back(v);
  }
  ScriptResults(ScriptResults&& other) noexcept {
    if (other.size_ > kInPlace) {
      more_ = std::move(other.more_);
      size_ = other.size_;
      other.size_ = 0;
      return;
    } else {
      for (std::size_t i = 0; i < other.size_; ++i) new (slot(i)) ScriptValue(std::move(*other.slot(i)));
      size_ = other.size_;
    }
    other.clear();
  }
  ScriptResults& operator=(ScriptResults other) noexcept {
    clear();
    new (this) ScriptResults(std::move(other));
    return *this;
  }
  ~ScriptResults() { clear(); }

  template <class... A>
  void emplace_back(A&&... a) {
    if (size_ < kInPlace) {
      new (slot(size_)) ScriptValue(std::forward<A>(a)...);
    } else {
      if (size_ == kInPlace) {
        more_ = std::make_unique<std::vector<ScriptValue>>();
        more_->reserve(kInPlace * 2);
        for (std::size_t i = 0; i < kInPlace; ++i) {
          more_->push_back(std::move(*slot(i)));
          std::destroy_at(slot(i));
        }
      }
      more_->emplace_back(std::forward<A>(a)...);
    }
    ++size_;
  }
  void push_back(ScriptValue v) { emplace_back(std::move(v)); }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const ScriptValue* begin() const { return size_ <= kInPlace ? slot(0) : more_->data(); }
  const ScriptValue* end() const { return begin() + size_; }
  const ScriptValue& operator[](std::size_t i) const { return begin()[i]; }
  const ScriptValue& at(std::size_t i) const {
    if (i >= size_) throw std::out_of_range("ScriptResults::at");
    return begin()[i];
  }
  const ScriptValue& front() const { return at(0); }

  std::vector<ScriptValue> ToVector() const { return std::vector<ScriptValue>(begin(), end()); }
  operator std::vector<ScriptValue>() const { return ToVector(); }

 private:
  ScriptValue* slot(std::size_t i) { return std::launder(reinterpret_cast<ScriptValue*>(storage_) + i); }
  const ScriptValue* slot(std::size_t i) const {
    return std::launder(reinterpret_cast<const ScriptValue*>(storage_) + i);
  }
  void clear() {
    if (size_ <= kInPlace) {
      // Only a text owns anything; the other alternatives end without a destructor call.
      for (std::size_t i = 0; i < size_; ++i) {
        if (std::holds_alternative<std::string>(*slot(i))) std::destroy_at(slot(i));
      }
    } else {
      more_.reset();
    }
    size_ = 0;
  }

  alignas(ScriptValue) unsigned char storage_[kInPlace * sizeof(ScriptValue)];
  std::unique_ptr<std::vector<ScriptValue>> more_;  // only beyond kInPlace values
  std::size_t size_ = 0;
};

}  // namespace bingo::host
