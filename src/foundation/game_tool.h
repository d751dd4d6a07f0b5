#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/build_config.h"
#include "engine/scene_object.h"
#include "engine/task.h"
#include "engine/timer_queue.h"
#include "engine/ui/button.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "foundation/json_tool.h"
#include "foundation/qv_debug.h"

namespace bingo::engine::motion {
class Animator;
}

namespace bingo::foundation {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

struct Vector2 {
  float x = 0, y = 0;
};

// The outcome of mapping JSON text to a record: the record, or none. In debug builds a mapping
// error comes back as text for the caller; in release builds it gives none silently. Records map
// their fields with JsonFields, which refuses numbers their fields cannot hold.
template <class T>
struct JsonMapResult {
  std::optional<T> value;
  std::string error;
};

// Tools shared by compiled code and the scripts.
class GameTool {
 public:
  template <class T>
  static JsonMapResult<T> JsonToObject(std::string_view json) {
    JsonMapResult<T> out;
    if (json.empty()) return out;
    std::optional<nlohmann::json> parsed = JsonTool::Parse(json);
    if (!parsed) {
      if constexpr (engine::kDebugBuild) out.error = "not JSON, or nested too deeply";
      return out;
    }
    const nlohmann::json& tree = *parsed;
    if (tree.is_null()) {
      if constexpr (!engine::kDebugBuild) QVDebug::LogErrorConcat(">>>>>json转model失败: ", json);
      return out;
    }
    try {
      out.value = tree.get<T>();
    } catch (const std::exception& e) {
      if constexpr (engine::kDebugBuild) out.error = e.what();
    }
    return out;
  }

  static std::string EncryptString(std::string_view str);
  static std::string SHA1_Encrypt(std::string_view Source_String);
  static std::string Base64Encode(std::string_view str);
  // The decoded bytes as they are; none when the text is not Base64.
  static std::optional<std::string> Base64DecodeBytes(std::string_view str);
  // Decoded bytes read as UTF-8; none when the text is not Base64.
  static std::optional<std::string> Base64Decode(std::string_view str);
  // "1,2,3" for the bytes 1, 2, 3; none when the text is not Base64.
  static std::optional<std::string> ParamEncodeString(std::string_view src);
  static std::string Encrypt(std::string_view s);
  static std::optional<std::string> Decrypt(std::string_view s);
  static std::string GetRandomString(int min, int max);
  static std::string FormatStr(std::string_view src, int length);
  // False for an empty text or a pattern that does not compile.
  static bool CheckString(std::string_view regex, std::string_view str);
  static bool IsEmail(std::string_view text);
  static std::optional<Color> HexColor(std::string_view hex);
  static Vector2 Polar(float rx, float ry, float rad, float dis);
  // False on the Android API levels 21 and 22 (from the device's operating-system text).
  static bool IsAndroidAPILevelEnough();
  static bool IsAndroidAPILevelEnough(std::string_view operatingSystem);
  static void PauseGame();
  static void RestartGame();

  // A task that waits delaySeconds of game (scaled) time, then runs action.
  static engine::Task DelayToInvoke(std::function<void()> action, float delaySeconds);
  // Now when delay <= 0, else after delay seconds of game (scaled) time.
  static engine::TaskHandle DelayNoUpdateAction(std::function<void()> action, float delay);
  // Now when delay <= 0, else after delay seconds of real (unscaled) time.
  static engine::TimerHandle DelayAction(std::function<void()> action, float delay);
  // Seconds of the animator's clip of that name; 0 without the animator or the clip.
  static float GetClipLength(const engine::motion::Animator* animator, std::string_view clip);

  // When oldv and value are both numbers, counts the text from oldv to value over one second of
  // game time, each step showing pret + the value in money form; otherwise shows pret + value.
  static void SetTextValue(engine::ui::Text* textComponent, std::string_view pret, std::string_view oldv,
                           std::string_view value);
  // Shows value; when the widget shows only n of its characters, the first n - 1 and "...".
  static void SetTextWithEllipsis(engine::ui::Text* textComponent, std::string_view value);
  // Resizes a rectangle around its pivot.
  static void SetRectTransformSize(engine::ui::RectTransform* trans, Vector2 newSize);
  // The main canvas's logical height and width in canvas units; 0 without a main canvas.
  static float ScreenHeight();
  static float ScreenWidth();
  // The button takes no presses until `dealy` seconds of real time have passed.
  static void PreventMultipleClicks(engine::ui::Button* button, float dealy);
  // A new pointer trigger on `go` that calls `callback` for events of kind `type`.
  static void AddEventTrigger(engine::ui::PointerEventKind type, engine::SceneObject* go,
                              std::function<void(const engine::ui::PointerEventData&)> callback);

  static void InitializeSceneObject(engine::SceneObject*& target, engine::SceneObject* parent,
                                    std::string_view path);

  template <class T>
  static void InitializeCompont(T*& target, engine::SceneObject* parent, std::string_view path) {
    if (target) return;
    engine::SceneObject* found = nullptr;
    InitializeSceneObject(found, parent, path);
    if (!found) return;
    target = found->getComponent<T>();
    if (!target) target = found->addComponent<T>();
  }

  template <class T>
  static void InitializeCompontsInChildren(std::vector<T*>& target, engine::SceneObject* parent,
                                           std::string_view path) {
    if (!target.empty()) return;
    engine::SceneObject* found = nullptr;
    InitializeSceneObject(found, parent, path);
    if (found) collect(found, target);
  }

 private:
  template <class T>
  static void collect(engine::SceneObject* o, std::vector<T*>& out) {
    for (std::size_t i = 0; i < o->componentCount(); ++i) {
      if (auto* t = dynamic_cast<T*>(o->componentAt(i)); t && !o->componentAt(i)->destroyPending())
        out.push_back(t);
    }
    for (std::size_t i = 0; i < o->childCount(); ++i) collect(o->child(i), out);
  }
};

}  // namespace bingo::foundation
