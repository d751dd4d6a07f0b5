/*
 * Maps typed values onto the text, int and float entries of a preference store. Composite types
 * are built from the simple accessors: each part gets its own derived key, and reading rebuilds
 * the value part by part. Since those accessors test for a missing store, the types above them
 * need no test of their own. Bind sets the two shared stores, and Plain and Secure wrap whichever
 * are bound at the time of the call.
 */
#include "data/local_data_tool.h"

#include <cctype>

#include "engine/log.h"
#include "foundation/text_format.h"

namespace bingo::data {

namespace {

// Borrowed, not owned: nothing here deletes the stores, so they must outlive their use through any
// wrapper.
engine::Preferences* plainStore = nullptr;
engine::Preferences* secureStore = nullptr;

// The suffix keeps types apart, so one key can hold a truth value and a vector at once: "pos"
// becomes "posBool" and "posVector2X".
std::string k(std::string_view key, const char* suffix) {
  return std::string(key) + suffix;
}

// Element 2 of the int array "score" lies under "scoreIntArray2", next to its count under
// "scoreIntArray".
std::string indexed(const std::string& base, int i) {
  return base + std::to_string(i);
}

}  // namespace

// A wrapper copies the pointer when it is made, so one created before this call keeps using the
// earlier store.
void LocalDataTool::Bind(engine::Preferences* plain, engine::Preferences* secure) {
  plainStore = plain;
  secureStore = secure;
}

LocalDataTool LocalDataTool::Plain() {
  return LocalDataTool(plainStore);
}
LocalDataTool LocalDataTool::Secure() {
  return LocalDataTool(secureStore);
}

void LocalDataTool::SetBool(std::string_view key, bool value) {
  SetString(k(key, "Bool"), value ? "True" : "False");
}

bool LocalDataTool::GetBool(std::string_view key) {
  std::string text = GetString(k(key, "Bool"), "False");
  // Read as a truth value would be parsed: case does not matter, spaces around are allowed.
  std::size_t a = text.find_first_not_of(" \t");
  std::size_t b = text.find_last_not_of(" \t");
  // Blank text has no first character to keep, so it reads as false before the positions are used.
  // For " True " a is 1 and b is 4, which cuts out the 4 characters "True".
  if (a == std::string::npos) return false;
  std::string t = text.substr(a, b - a + 1);
  // The cast to unsigned char is required, because std::tolower is undefined for negative char
  // values other than EOF.
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return t == "true";
}

void LocalDataTool::SetString(std::string_view key, std::string_view value) {
  if (store_) store_->setString(key, value);
}

std::string LocalDataTool::GetString(std::string_view key, std::string_view defaultValue) {
  return store_ ? store_->getString(key, defaultValue) : std::string(defaultValue);
}

void LocalDataTool::SetFloat(std::string_view key, float value) {
  if (store_) store_->setFloat(key, value);
}

float LocalDataTool::GetFloat(std::string_view key, float value) {
  return store_ ? store_->getFloat(key, value) : value;
}

void LocalDataTool::SetLong(std::string_view key, std::int64_t value) {
  SetString(key, std::to_string(value));
}

std::int64_t LocalDataTool::GetLong(std::string_view key, std::int64_t dft) {
  // A missing key returns dft silently; the warning below is kept for text that is present but
  // cannot be parsed.
  if (!store_ || !store_->hasKey(key)) return dft;
  std::string text = store_->getString(key, "");
  if (auto v = foundation::parseWholeNumber(text)) return *v;
  engine::logLine(engine::LogLevel::Warning, ">>>>>【Common】stored value of " + std::string(key) +
                                                 " is not a whole number; using " + std::to_string(dft));
  return dft;
}

void LocalDataTool::SetInt(std::string_view key, int value) {
  if (store_) store_->setInt(key, value);
}

int LocalDataTool::GetInt(std::string_view key, int dft) {
  return store_ ? store_->getInt(key, dft) : dft;
}

// Takes the key exactly as stored. SetBool("a", true) writes "aBool", so HasKey("a") does not find
// it, and DeleteKey("a") does not remove it.
bool LocalDataTool::HasKey(std::string_view key) {
  return store_ && store_->hasKey(key);
}

void LocalDataTool::DeleteKey(std::string_view key) {
  if (store_) store_->deleteKey(key);
}

// Empties the whole store behind this wrapper; through Plain that includes the values GameData
// keeps there.
void LocalDataTool::DeleteAll() {
  if (store_) store_->deleteAll();
}

int LocalDataTool::arrayCount(const std::string& countKey) {
  int n = GetInt(countKey, 0);
  // Counts from 0 to 100000 pass, both ends included. The test must come before callers cast to
  // std::size_t, where -1 would turn into an enormous vector size.
  if (n < 0 || n > kMaxArrayCount) {
    engine::logLine(engine::LogLevel::Warning,
                    ">>>>>【Common】stored array " + countKey + " has a bad count; read as empty");
    return 0;
  }
  return n;
}

void LocalDataTool::SetIntArray(std::string_view key, const std::vector<int>& value) {
  std::string base = k(key, "IntArray");
  // Elements beyond a shorter new array stay in the store but are no longer read: saving {5} over
  // {7, 8, 9} leaves 8 and 9 behind while the count becomes 1.
  for (std::size_t i = 0; i < value.size(); ++i) SetInt(indexed(base, static_cast<int>(i)), value[i]);
  SetInt(base, static_cast<int>(value.size()));  // the count last: a cut-short write reads as the old array
}

std::vector<int> LocalDataTool::GetIntArray(std::string_view key) {
  std::string base = k(key, "IntArray");
  std::vector<int> out(static_cast<std::size_t>(arrayCount(base)));
  // An element missing from the store reads as 0, so the result keeps its counted length and later
  // elements keep their positions.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = GetInt(indexed(base, static_cast<int>(i)), 0);
  return out;
}

void LocalDataTool::SetFloatArray(std::string_view key, const std::vector<float>& value) {
  std::string base = k(key, "FloatArray");
  for (std::size_t i = 0; i < value.size(); ++i) SetFloat(indexed(base, static_cast<int>(i)), value[i]);
  // The count is an int entry for float and string arrays too, which lets arrayCount serve all
  // three kinds.
  SetInt(base, static_cast<int>(value.size()));
}

std::vector<float> LocalDataTool::GetFloatArray(std::string_view key) {
  std::string base = k(key, "FloatArray");
  std::vector<float> out(static_cast<std::size_t>(arrayCount(base)));
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = GetFloat(indexed(base, static_cast<int>(i)), 0.0f);
  return out;
}

void LocalDataTool::SetStringArray(std::string_view key, const std::vector<std::string>& value) {
  std::string base = k(key, "StringArray");
  for (std::size_t i = 0; i < value.size(); ++i) SetString(indexed(base, static_cast<int>(i)), value[i]);
  SetInt(base, static_cast<int>(value.size()));
}

std::vector<std::string> LocalDataTool::GetStringArray(std::string_view key) {
  std::string base = k(key, "StringArray");
  std::vector<std::string> out(static_cast<std::size_t>(arrayCount(base)));
  // A missing element becomes empty text and cannot be told from one stored empty.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = GetString(indexed(base, static_cast<int>(i)), "");
  return out;
}

void LocalDataTool::SetVector2(std::string_view key, float x, float y) {
  SetFloat(k(key, "Vector2X"), x);
  SetFloat(k(key, "Vector2Y"), y);
}

std::array<float, 2> LocalDataTool::GetVector2(std::string_view key) {
  // Each component is read by itself and is 0 when absent, so a vector never saved comes back as
  // (0, 0).
  return {GetFloat(k(key, "Vector2X")), GetFloat(k(key, "Vector2Y"))};
}

void LocalDataTool::SetVector3(std::string_view key, float x, float y, float z) {
  SetFloat(k(key, "Vector3X"), x);
  SetFloat(k(key, "Vector3Y"), y);
  SetFloat(k(key, "Vector3Z"), z);
}

std::array<float, 3> LocalDataTool::GetVector3(std::string_view key) {
  return {GetFloat(k(key, "Vector3X")), GetFloat(k(key, "Vector3Y")), GetFloat(k(key, "Vector3Z"))};
}

void LocalDataTool::SetQuaternion(std::string_view key, float x, float y, float z, float w) {
  SetFloat(k(key, "QuaternionX"), x);
  SetFloat(k(key, "QuaternionY"), y);
  SetFloat(k(key, "QuaternionZ"), z);
  SetFloat(k(key, "QuaternionW"), w);
}

std::array<float, 4> LocalDataTool::GetQuaternion(std::string_view key) {
  // With nothing stored this gives (0, 0, 0, 0), not the identity rotation (0, 0, 0, 1), so
  // callers that need a valid rotation must check for it.
  return {GetFloat(k(key, "QuaternionX")), GetFloat(k(key, "QuaternionY")), GetFloat(k(key, "QuaternionZ")),
          GetFloat(k(key, "QuaternionW"))};
}

}  // namespace bingo::data
