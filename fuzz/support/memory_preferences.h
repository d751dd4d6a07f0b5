/*
 * Holds preferences in an ordered map from key to a value that is an int, a float or a string. The
 * typed getters share one lookup and the typed setters share one write, so a set replaces both the
 * old value and its type.
 */
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "engine/preferences.h"

namespace fuzzing {

// A preference store in memory whose values can be put in with any type, as a damaged store
// would hold them.
class MemoryPreferences final : public bingo::engine::Preferences {
 public:
  using Value = std::variant<int, float, std::string>;

  void put(std::string key, Value value) { values_[std::move(key)] = std::move(value); }

  int getInt(std::string_view key, int fallback) override { return read<int>(key, fallback); }
  float getFloat(std::string_view key, float fallback) override { return read<float>(key, fallback); }
  std::string getString(std::string_view key, std::string_view fallback) override {
    return read<std::string>(key, std::string(fallback));
  }
  bool setInt(std::string_view key, int value) override { return store(key, value); }
  bool setFloat(std::string_view key, float value) override { return store(key, value); }
  bool setString(std::string_view key, std::string_view value) override {
    return store(key, std::string(value));
  }
  bool hasKey(std::string_view key) override { return values_.find(key) != values_.end(); }
  // Succeeds for a missing key too.
  bool deleteKey(std::string_view key) override {
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    return true;
  }
  bool deleteAll() override {
    values_.clear();
    return true;
  }

 private:
  // A value held under another type reads as the fallback, with no conversion: after put("k", 3),
  // getFloat("k", 1.5f) gives 1.5 while getInt("k", 0) gives 3.
  template <typename T>
  T read(std::string_view key, T fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : fallback;
  }
  bool store(std::string_view key, Value value) {
    values_[std::string(key)] = std::move(value);
    return true;
  }

  // The transparent comparator lets find take a string_view without building a string for each
  // lookup.
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace fuzzing
