#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bingo::engine {

// Typed key-value store. A key holds one value of one type; reading it as another type gives
// the default, as for a missing key. Setters return false when the value could not be stored.
class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual int getInt(std::string_view key, int fallback = 0) = 0;
  virtual float getFloat(std::string_view key, float fallback = 0.0f) = 0;
  virtual std::string getString(std::string_view key, std::string_view fallback = {}) = 0;
  virtual bool setInt(std::string_view key, int value) = 0;
  virtual bool setFloat(std::string_view key, float value) = 0;
  virtual bool setString(std::string_view key, std::string_view value) = 0;
  virtual bool hasKey(std::string_view key) = 0;
  virtual bool deleteKey(std::string_view key) = 0;
  virtual bool deleteAll() = 0;
};

}  // namespace bingo::engine
