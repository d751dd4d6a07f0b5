#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/script_results.h"

namespace bingo::engine {
class SceneObject;
}

namespace bingo::host {

class LuaManager;

// The static tools that compiled code and the scripts share: calls into the scripts by module
// and function, digests, conversions, folders and small scene helpers.
class Util {
 public:
  // The registered LuaManager, null when there is none (looked up again only when the registry
  // changed).
  static LuaManager* RegisteredLuaManager();

  // Immediately, on the main thread; none when no LuaManager is registered or the function is
  // missing.
  static ScriptResults CallFunction(std::string_view module, std::string_view func,
                                    std::span<const ScriptValue> args = {});
  // Queued to the main thread (callable from any thread); `func`, when set, gets the results.
  static void CallFunctionMain(std::string module, std::string fname,
                               std::function<void(std::vector<ScriptValue>)> func,
                               std::vector<ScriptValue> args = {});
  // The queued form with one text argument and an answer read as text (empty when none).
  static void CallFunctionMainTS1(std::string module, std::string fname,
                                  std::function<void(std::string)> func, std::string arg);
  // Reads a call's answer as text (empty when there is none or it is not a text) for `func`.
  static std::function<void(std::vector<ScriptValue>)> TextAnswer(std::function<void(std::string)> func);
  static void ClearMemory();

  static std::string Md5(std::string_view source);
  // Empty when the file cannot be read.
  static std::string Md5file(const std::string& file);
  static std::optional<std::string> GetFileText(const std::string& path);

  // Nearest whole number (ties to even), none when out of range or not a number.
  static std::optional<std::int32_t> Int(double o);
  static std::optional<std::int64_t> Long(double o);
  // Single precision, then 2 decimals with ties to even; given as the double that prints as it.
  static double Float(double o);
  // Whole bounds: uniform in [min, max - 1] (min when max <= min); real bounds: in [min, max].
  static std::int64_t RandomInt(std::int64_t min, std::int64_t max);
  static double RandomReal(double min, double max);
  // The text after the last "_", the whole text when there is none.
  static std::string Uid(std::string_view uid);
  // Whole milliseconds since 1970-01-01 00:00 UTC.
  static std::int64_t GetTime();

  static engine::SceneObject* Child(engine::SceneObject* go, std::string_view subnode);
  static engine::SceneObject* Peer(engine::SceneObject* go, std::string_view subnode);
  // Destroys all children, last first.
  static void ClearChild(engine::SceneObject* go);

  static void Log(std::string_view str);
  static void LogError(std::string_view str);

  static bool NetAvailable();
  static bool IsWifi();

  // Folders, each ending with "/": the writable data folder (the client's data folder +
  // "vesper_framework"), the shipped content, and where asset bundles are read from.
  static std::string DataPath();
  static std::string AppContentPath();
  static std::string GetRelativePathFile();
  // Where the folders are: the client's data folder and the folder holding the shipped
  // "StreamingAssets" (set by the start-up; tests point them at temporary folders).
  static void SetFolders(std::string clientDataDir, std::string appDataDir);
};

}  // namespace bingo::host
