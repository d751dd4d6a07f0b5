#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/preferences.h"

namespace bingo::data {

// Typed access to a preference store, with a fixed naming scheme for what the store has no type
// for: truth values (key + "Bool", text "True"/"False"), 64-bit integers (decimal text), arrays
// (count under key + "IntArray", element i under key + "IntArray" + i, ...), vectors and
// quaternions (one float per component under key + "Vector2X", ...).
class LocalDataTool {
 public:
  // The stores the player data lives in: the plain one and the encrypted one. Unbound stores
  // read as empty and keep nothing.
  static void Bind(engine::Preferences* plain, engine::Preferences* secure);
  static LocalDataTool Plain();
  static LocalDataTool Secure();

  explicit LocalDataTool(engine::Preferences* store) : store_(store) {}

  void SetBool(std::string_view key, bool value);
  bool GetBool(std::string_view key);
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float value = 0.0f);
  void SetLong(std::string_view key, std::int64_t value);
  // A stored text that is not a decimal 64-bit integer reads as dft, with a log line.
  std::int64_t GetLong(std::string_view key, std::int64_t dft = 0);
  void SetInt(std::string_view key, int value);
  int GetInt(std::string_view key, int dft = 0);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  void SetIntArray(std::string_view key, const std::vector<int>& value);
  std::vector<int> GetIntArray(std::string_view key);
  void SetFloatArray(std::string_view key, const std::vector<float>& value);
  std::vector<float> GetFloatArray(std::string_view key);
  void SetStringArray(std::string_view key, const std::vector<std::string>& value);
  std::vector<std::string> GetStringArray(std::string_view key);

  void SetVector2(std::string_view key, float x, float y);
  std::array<float, 2> GetVector2(std::string_view key);
  void SetVector3(std::string_view key, float x, float y, float z);
  std::array<float, 3> GetVector3(std::string_view key);
  void SetQuaternion(std::string_view key, float x, float y, float z, float w);
  std::array<float, 4> GetQuaternion(std::string_view key);

  // Counts above this are a damaged store, not an array: they read as empty.
  static constexpr int kMaxArrayCount = 100000;

 private:
  int arrayCount(const std::string& countKey);

  engine::Preferences* store_;
};

}  // namespace bingo::data
