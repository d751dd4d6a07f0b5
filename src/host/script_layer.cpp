/*
 * Turns typed C++ calls into script calls by module and function name, and turns the answers back
 * into plain C++ values. Each script call goes through call(), which uses the current layer, so a
 * layer set later serves the calls made after it. Methods that expect an answer look at its first
 * value only and accept just the kinds they can read; another kind gives the same result as no
 * answer. The object holds no state but the layer pointer, which it does not own.
 */
#include "host/script_layer.h"

#include <cmath>

#include "foundation/number_tool.h"

namespace bingo::host {

std::vector<ScriptValue> ScriptContract::call(std::string_view module, std::string_view function,
                                              const std::vector<ScriptValue>& args) {
  // The empty list is also what a layer answers for a failed call, so the readers below need one
  // check for both cases.
  if (!layer_) return {};
  return layer_->Call(module, function, args);
}

bool ScriptContract::firstIsTrue(std::string_view module, std::string_view function,
                                 const std::vector<ScriptValue>& args) {
  auto answer = call(module, function, args);
  if (answer.empty()) return false;
  // get_if gives null for another kind of value, where std::get would throw. A number 1 or the
  // text "true" therefore counts as false.
  const bool* b = std::get_if<bool>(&answer.front());
  return b && *b;
}

void ScriptContract::OnInitOK() {
  call("Game", "OnInitOK");
}

int ScriptContract::firstDecimal(std::string_view module, std::string_view function,
                                 const std::vector<ScriptValue>& args) {
  auto answer = call(module, function, args);
  if (answer.empty()) return 0;
  if (const auto* text = std::get_if<std::string>(&answer.front()))
    return foundation::NumberExt::ToInt(*text, 0);
  // A number handed back as such is read the same as its text would be.
  if (const auto* number = std::get_if<double>(&answer.front())) {
    // The cast is undefined for a value that an int cannot hold, so the range is tested first.
    // 12.0 gives 12, while 12.5, NaN and 2147483648.0 give 0; the lowest number that passes is
    // -2147483647.
    return std::isfinite(*number) && *number == std::trunc(*number) && std::fabs(*number) < 2147483648.0
               ? static_cast<int>(*number)
               : 0;
  }
  return 0;
}

std::string ScriptContract::firstText(std::string_view module, std::string_view function,
                                      const std::vector<ScriptValue>& args) {
  auto answer = call(module, function, args);
  if (answer.empty()) return {};
  // Numbers are not turned into text here: an answer of 5.0 gives an empty string.
  const auto* text = std::get_if<std::string>(&answer.front());
  return text ? *text : std::string();
}

int ScriptContract::PlayerGameEndCount() {
  return firstDecimal("Game", "PlayerGameEndCount", {});
}

bool ScriptContract::IsIgnoreUsedNumber() {
  return firstIsTrue("Game", "IsIgnoreUsedNumber", {});
}

void ScriptContract::NewsSendEvents(std::string_view text) {
  // ScriptValue has no string_view alternative, so the text is copied and the argument list owns
  // it during the call.
  call("Game", "NewsSendEvents", {std::string(text)});
}

std::string ScriptContract::GetSupportChatParams() {
  return firstText("Game", "GetSupportChatParams", {std::string()});
}

bool ScriptContract::IsBCGroup(std::string_view key) {
  return firstIsTrue("LuaABManager", "IsBCGroup", {std::string(key)});
}

bool ScriptContract::IsGroup(std::string_view testName, std::string_view groupLetter) {
  return firstIsTrue("LuaABManager", "IsGroup", {std::string(testName), std::string(groupLetter)});
}

void ScriptContract::OpenPausePanel(int secondsLeft) {
  // The variant's only number type is double, so the cast picks that alternative; a 32-bit int
  // fits in it exactly.
  call("PausePanel", "OpenUI", {static_cast<double>(secondsLeft)});
}

void ScriptContract::OpenHowToPlayInGame(int secondsLeft) {
  call("HowToPlayPanel", "OpenUIInGame", {static_cast<double>(secondsLeft)});
}

void ScriptContract::OpenScorePanel(std::string_view resultJson) {
  call("ScorePanel", "OpenUI", {std::string(resultJson)});
}

void ScriptContract::SentEventOpen(std::string_view eventId) {
  call("LuaFunnelManager", "SentEventOpen", {std::string(eventId), -1.0, true});
}

std::optional<std::string> ScriptContract::GetString(std::string_view id) {
  auto answer = call("LuaLanguageManager", "GetString", {std::string(id)});
  // Not read with firstText, which would make a missing text and an empty one look the same.
  if (answer.empty()) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&answer.front())) return *text;
  return std::nullopt;
}

std::string ScriptContract::LanguageText(std::string_view id) {
  std::optional<std::string> text = GetString(id);
  // An unknown id such as "ok_button" comes back as "ok_button", so the result is empty only when
  // the id is.
  return text && !text->empty() ? *text : std::string(id);
}

void ScriptContract::AppLeave() {
  // The answer is dropped, so a caller of this and the similar one-way calls cannot tell whether
  // the script function ran.
  call("HttpApi", "AppLeave");
}
void ScriptContract::AppEnter() {
  call("HttpApi", "AppEnter");
}
void ScriptContract::RefreshBalance() {
  call("HttpApi", "RefreshBalance");
}
void ScriptContract::GuestLogin() {
  call("HttpLogin", "GuestLogin");
}
void ScriptContract::AutoLogin() {
  call("HttpLogin", "AutoLogin");
}
void ScriptContract::OpenWaitingPanel() {
  call("WaitingPanel", "OpenUI");
}
void ScriptContract::CloseWaitingPanel() {
  call("WaitingPanel", "CloseUI");
}
void ScriptContract::ChangeToLobbyPanel() {
  call("LobbyPanel", "ChangeToPanel");
}

void ScriptContract::ShowBingoSlotsRewardUI(int score) {
  call("BingoSlotsPanel", "ShowBingoSlotsRewardUI", {static_cast<double>(score)});
}
void ScriptContract::ShowBingoSlotsRankUI(std::string_view rankJson) {
  call("BingoSlotsPanel", "ShowBingoSlotsRankUI", {std::string(rankJson)});
}
void ScriptContract::RefreshInviteData(std::string_view dataJson) {
  call("InvitePanel", "RefreshInviteData", {std::string(dataJson)});
}
void ScriptContract::AddMoneyBonusText(engine::Component* textWidget) {
  // Only the component half is filled. A null widget would still arrive as an object value with
  // two null pointers, not as nil.
  call("UIBalance", "AddMoneyBonusText", {ScriptObject{nullptr, textWidget}});
}
void ScriptContract::AddChipsText(engine::Component* textWidget) {
  call("UIBalance", "AddChipsText", {ScriptObject{nullptr, textWidget}});
}
std::optional<ScriptObject> ScriptContract::GetSpriteByRewardType(int rewardType) {
  auto answer = call("SpriteManagerPanel", "GetSpriteByRewardType", {static_cast<double>(rewardType)});
  if (answer.empty()) return std::nullopt;
  const auto* picture = std::get_if<ScriptObject>(&answer.front());
  // An object value with both pointers null counts as no picture. A caller that gets a value has
  // at least one pointer set, but must check which.
  if (!picture || (!picture->object && !picture->component)) return std::nullopt;
  return *picture;
}
void ScriptContract::SetMenuFaqBtnCount(int count) {
  // The count crosses as decimal text, 3 as "3", unlike the seconds and scores above, which cross
  // as numbers.
  call("LuaRedPointManager", "SetMenuFaqBtnCount", {std::to_string(count)});
}
int ScriptContract::GetRedPointNumber(std::string_view keyPath) {
  return firstDecimal("LuaRedPointManager", "GetRedPointNumber", {std::string(keyPath)});
}
void ScriptContract::OpenNewsPanel(std::string_view json) {
  call("NewsPanel", "OpenUI", {std::string(json)});
}
void ScriptContract::PickerImageFinish(const ScriptObject& picture, std::string_view base64) {
  // Copying the ScriptObject copies two pointers, not the picture, so the picture must still exist
  // when the script reads it.
  call("UserEditPanel", "PickerImageFinish", {picture, std::string(base64)});
}
void ScriptContract::OpenDepositUIByChargeID(std::string_view chargeId) {
  call("DepositPanel", "OpenDepositUIByChargeID", {std::string(chargeId)});
}
std::string ScriptContract::GetHFiveUrl(std::string_view name) {
  return firstText("HttpServerData", "GetHFiveUrl", {std::string(name)});
}
void ScriptContract::PanelAwake(std::string_view panelModule, const ScriptObject& panel) {
  // The caller supplies the module name here, so one method serves any panel whose module has this
  // function.
  call(panelModule, "Awake", {panel});
}
void ScriptContract::PanelUpdate(std::string_view panelModule) {
  call(panelModule, "Update");
}
void ScriptContract::PanelOnClick(std::string_view panelModule) {
  // The argument list is empty here, not a list with a null object; the overload below passes
  // exactly one.
  call(panelModule, "OnClick");
}
void ScriptContract::PanelOnClick(std::string_view panelModule, const ScriptObject& clicked) {
  call(panelModule, "OnClick", {clicked});
}

}  // namespace bingo::host
