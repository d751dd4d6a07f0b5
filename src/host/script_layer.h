#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace bingo::engine {
class SceneObject;
class Component;
}  // namespace bingo::engine

namespace bingo::host {

// A scene object or a component handed to or answered by the scripts. It is read at once by the
// receiver (a handle the scripts keep checks that the object still exists).
struct ScriptObject {
  engine::SceneObject* object = nullptr;
  engine::Component* component = nullptr;
  bool operator==(const ScriptObject&) const = default;
};

// A value crossing into or out of the scripts: nil, a truth value, a number, a text or an object.
using ScriptValue = std::variant<std::monostate, bool, double, std::string, ScriptObject>;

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
  // The support chat's parameters as JSON text; empty when support is not available.
  std::string GetSupportChatParams();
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
  // GetString with the id itself when the scripts give no text or an empty one: the lookup the
  // host installs for the layers below once the scripts run.
  std::string LanguageText(std::string_view id);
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
  // "BingoSlotsPanel"
  void ShowBingoSlotsRewardUI(int score);
  void ShowBingoSlotsRankUI(std::string_view rankJson);
  // "InvitePanel"."RefreshInviteData" with the reply's "data" as JSON text.
  void RefreshInviteData(std::string_view dataJson);
  // "UIBalance": hands the scripts a text widget to keep up to date.
  void AddMoneyBonusText(engine::Component* textWidget);
  void AddChipsText(engine::Component* textWidget);
  // "SpriteManagerPanel"."GetSpriteByRewardType": the picture, or none.
  std::optional<ScriptObject> GetSpriteByRewardType(int rewardType);
  // "LuaRedPointManager"
  void SetMenuFaqBtnCount(int count);
  // The red-point count of a key path; 0 for no answer or not a number.
  int GetRedPointNumber(std::string_view keyPath);
  // "NewsPanel"."OpenUI"(JSON)
  void OpenNewsPanel(std::string_view json);
  // "UserEditPanel"."PickerImageFinish"(picture, Base64 text)
  void PickerImageFinish(const ScriptObject& picture, std::string_view base64);
  // "DepositPanel"."OpenDepositUIByChargeID"
  void OpenDepositUIByChargeID(std::string_view chargeId);
  // "HttpServerData"."GetHFiveUrl": the URL, empty when the scripts give none.
  std::string GetHFiveUrl(std::string_view name);
  // A panel module's own steps: "Awake"(panel object), "Update"(), "OnClick"() / "OnClick"(object).
  void PanelAwake(std::string_view panelModule, const ScriptObject& panel);
  void PanelUpdate(std::string_view panelModule);
  void PanelOnClick(std::string_view panelModule);
  void PanelOnClick(std::string_view panelModule, const ScriptObject& clicked);

 private:
  std::vector<ScriptValue> call(std::string_view module, std::string_view function,
                                const std::vector<ScriptValue>& args = {});
  bool firstIsTrue(std::string_view module, std::string_view function, const std::vector<ScriptValue>& args);
  std::string firstText(std::string_view module, std::string_view function,
                        const std::vector<ScriptValue>& args);
  int firstDecimal(std::string_view module, std::string_view function, const std::vector<ScriptValue>& args);

  ScriptLayer* layer_;
};

}  // namespace bingo::host
