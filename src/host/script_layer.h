#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bingo::host {

// A value crossing into or out of the scripts: nil, a truth value, a number or a text.
using ScriptValue = std::variant<std::monostate, bool, double, std::string>;

// Calls a script function by module and name. The answers are the function's results (none when
// the function or its module is missing, or when it failed; the layer logs that).
class ScriptLayer {
 public:
  virtual ~ScriptLayer() = default;
  virtual std::vector<ScriptValue> Call(std::string_view module, std::string_view function,
                                        const std::vector<ScriptValue>& args) = 0;
};

// The script functions that compiled code calls, by module and name, with their answers read
// the way the callers rely on. Without a layer every call is a no-op with the "no answer" result.
class ScriptContract {
 public:
  explicit ScriptContract(ScriptLayer* layer = nullptr) : layer_(layer) {}
  void SetLayer(ScriptLayer* layer) { layer_ = layer; }
  ScriptLayer* Layer() const { return layer_; }

  // "Game"
  void OnInitOK();
  // Decimal text of the player's finished rounds; 0 for no answer, an empty one or not a number.
  int PlayerGameEndCount();
  bool IsIgnoreUsedNumber();
  void NewsSendEvents(std::string_view text);
  // "LuaABManager": true only for an answer that is the truth value true.
  bool IsBCGroup(std::string_view key);
  bool IsGroup(std::string_view testName, std::string_view groupLetter);
  // "PausePanel"."OpenUI", "HowToPlayPanel"."OpenUIInGame": the seconds left in the round.
  void OpenPausePanel(int secondsLeft);
  void OpenHowToPlayInGame(int secondsLeft);
  // "ScorePanel"."OpenUI" with the result record's JSON text.
  void OpenScorePanel(std::string_view resultJson);
  // "LuaFunnelManager"."SentEventOpen"(event id, -1, true)
  void SentEventOpen(std::string_view eventId);
  // "LuaLanguageManager"."GetString": the text, or none when the scripts give no text.
  std::optional<std::string> GetString(std::string_view id);
  // "HttpApi"
  void AppLeave();
  void AppEnter();
  void RefreshBalance();
  // "HttpLogin"
  void GuestLogin();
  void AutoLogin();
  // "WaitingPanel"
  void OpenWaitingPanel();
  void CloseWaitingPanel();
  // "LobbyPanel"."ChangeToPanel"
  void ChangeToLobbyPanel();

 private:
  std::vector<ScriptValue> call(std::string_view module, std::string_view function,
                                const std::vector<ScriptValue>& args = {});
  bool firstIsTrue(std::string_view module, std::string_view function, const std::vector<ScriptValue>& args);

  ScriptLayer* layer_;
};

}  // namespace bingo::host
