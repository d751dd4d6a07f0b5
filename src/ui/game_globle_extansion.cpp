/*
 * Static entry points for dialogs, rounds, lists, red points, reward flights, web views, sharing
 * and backends, which mostly check their input and hand the work to a panel, service or server
 * singleton. Round calls go through one shared port pointer that stays null until SetRoundPort
 * fills it, so each of them tests the port or its status first. Texts that cannot be used are
 * refused with a log line and come back as an error string or false. The connection reactions
 * share an order: log out, close the script panels, then bring up a dialog or the load panel. List
 * slides and reward flights are only started here and finish later through tweens and callbacks.
 */
#include "ui/game_globle_extansion.h"

#include <algorithm>

#include "data/const_string.h"
#include "data/constants_tool.h"
#include "engine/motion/tween.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "foundation/game_tool.h"
#include "foundation/json_tool.h"
#include "foundation/notification_center.h"
#include "foundation/qv_debug.h"
#include "host/app_const.h"
#include "host/app_facade.h"
#include "host/game_manager.h"
#include "host/panel_manager.h"
#include "net/charge_center_server.h"
#include "net/common_server.h"
#include "net/http_api_manager.h"
#include "net/support_center_server.h"
#include "services/h5_game_service.h"
#include "services/share_service.h"
#include "services/support_chat_service.h"
#include "services/web_view_service.h"
#include "ui/base_effect.h"
#include "ui/dialog_panel.h"
#include "ui/effect_panel.h"
#include "ui/load_panel.h"
#include "ui/red_point.h"

namespace bingo::ui {

namespace {

using foundation::QVDebug;
using round::BingoGameStatus;

// Returns a reference so that SetRoundPort assigns the same static that the readers see. The
// pointer is not owned: nothing here deletes it, so a port has to outlive its registration.
GameGlobleExtansion::RoundPort*& roundPort() {
  static GameGlobleExtansion::RoundPort* port = nullptr;
  return port;
}

// Folds two cases into one nullopt: no port registered, and a port that has no controller. A value
// therefore also proves the port is non-null, which LostConnect, ResumeGame and GameEndNow rely on
// when they dereference roundPort() without another test.
std::optional<BingoGameStatus> roundStatus() {
  GameGlobleExtansion::RoundPort* port = roundPort();
  return port ? port->Status() : std::nullopt;
}

// Skipped when there is no API manager instance, so that the rest of a connection reaction still
// runs.
void logout() {
  if (net::HttpAPIManager* api = net::HttpAPIManager::Instance()) api->Logout();
}

// The flag is tested before the facade is reached, so connection trouble during start-up closes
// nothing. The manager lookup is tested as well, since it can come back null.
void closeScriptPanels() {
  if (!host::GameManager::initialize) return;
  if (auto* panels = host::AppFacade::Instance().GetManager<host::PanelManager>(host::ManagerName::Panel))
    panels->CloseAllPanel();
}

// Passes the error through unchanged, so a caller can log and return it in one expression. An
// empty string means that the round was accepted, and logs nothing.
std::string refusedRound(std::string_view function, std::string error) {
  if (!error.empty()) QVDebug::LogAlwaysConcat(">>>>>【Game】", function, ": ", error);
  return error;
}

}  // namespace

// Replaces the earlier port. With null, the Init calls answer with an error text and the other
// round calls do nothing.
void GameGlobleExtansion::SetRoundPort(RoundPort* port) {
  roundPort() = port;
}

// Connection reactions ------------------------------------------------------------------------

void GameGlobleExtansion::LostConnect() {
  logout();
  closeScriptPanels();
  DialogPanel::LostConnect();
  // Only the presence of a status matters here, so Pause is called even when the round is in Init
  // or End.
  if (roundStatus()) roundPort()->Pause();
}

// Goes ahead only with no controller or with a round in Init or End. Any other status returns
// before the logout, so the session and the open panels stay as they are.
void GameGlobleExtansion::Preserve() {
  // A round in progress is not interrupted by the maintenance notice.
  if (std::optional<BingoGameStatus> status = roundStatus();
      status && *status != BingoGameStatus::Init && *status != BingoGameStatus::End)
    return;
  logout();
  closeScriptPanels();
  LoadPanel::OpenLoadPanel();
  LoadPanel::ResetProgressLogin();
  if (net::HttpAPIManager* api = net::HttpAPIManager::Instance()) api->UpgradeCheck();
}

// Takes the same first steps as Preserve but without looking at the round status, so it also acts
// in the middle of a round.
void GameGlobleExtansion::ReLogin() {
  logout();
  closeScriptPanels();
  LoadPanel::OpenLoadPanel();
  LoadPanel::ResetProgressLogin();
  LoadPanel::ChangeProgress(0.9f, "Automatic logging in", true);
}

// Tips and dialogs -----------------------------------------------------------------------------

void GameGlobleExtansion::ShowTips(std::string_view content, float delay) {
  EffectPanel::ShowTips(content, delay);
}

void GameGlobleExtansion::ShowDebugTips(std::string_view content) {
  // The flag is a compile-time constant: where it is false no call is generated, though the
  // statement must still compile because this is not a template.
  if constexpr (data::ConstantsTool::IsDebuger) EffectPanel::ShowTips(content, kDebugTipSeconds);
}

// Content and handlers are set before the panel opens. Mind the order of the texts: this function
// takes title then des, while SetContent takes des then title, and a swap would compile unnoticed
// because both are string views.
void GameGlobleExtansion::ShowDialog(std::string_view title, std::string_view des, std::string_view btn,
                                     host::LuaFunction onOK, host::LuaFunction onClose) {
  DialogPanel::SetContent(des, title, btn);
  DialogPanel::OnConfirm(std::move(onOK));
  DialogPanel::OnClose(std::move(onClose));
  DialogPanel::OpenPanel(true, true);
}

void GameGlobleExtansion::ShowDialog(std::string_view title, std::string_view des, host::LuaFunction onOK,
                                     host::LuaFunction onClose) {
  ShowDialog(title, des, {}, std::move(onOK), std::move(onClose));
}

void GameGlobleExtansion::ShowDialog(std::string_view title, std::string_view des, host::LuaFunction onOK) {
  DialogPanel::SetContent(des, title, {});
  DialogPanel::OnConfirm(std::move(onOK));
  // The first flag is false only in this overload, the one that takes no onClose.
  DialogPanel::OpenPanel(false, true);
}

void GameGlobleExtansion::ShowDialogNotClose(std::string_view title, std::string_view des, std::string_view btn,
                                             host::LuaFunction onOK, host::LuaFunction onClose) {
  DialogPanel::SetContent(des, title, btn);
  DialogPanel::OnConfirm(std::move(onOK));
  DialogPanel::OnClose(std::move(onClose));
  // The second flag is what sets this apart from ShowDialog: it is false here and true in the
  // overloads above.
  DialogPanel::OpenPanel(true, false);
}

bool GameGlobleExtansion::HasDialog() {
  return DialogPanel::IsOpen();
}

void GameGlobleExtansion::SetEffectBalanceValue() {
  if (EffectPanel* effect = EffectPanel::Instance()) effect->SetBalanceUpdate();
}

// The round entry ------------------------------------------------------------------------------

std::string GameGlobleExtansion::InitGame(std::string_view gameCfg, std::string_view queue,
                                          std::string_view chessboard, std::string_view skill,
                                          std::string_view memory_skill, std::string_view room_extra_cfg) {
  RoundPort* port = roundPort();
  if (!port) return refusedRound("InitGame", "this client runs no rounds");
  return refusedRound("InitGame", port->StartGame(gameCfg, queue, chessboard, skill, memory_skill, room_extra_cfg));
}

// Without a port the callback is dropped uncalled, so a caller waiting for it must look at the
// returned text.
std::string GameGlobleExtansion::InitTutorial(std::string_view gameCfg, std::function<void()> tutorialCallback) {
  RoundPort* port = roundPort();
  if (!port) return refusedRound("InitTutorial", "this client runs no rounds");
  return refusedRound("InitTutorial", port->StartTutorial(gameCfg, std::move(tutorialCallback)));
}

std::string GameGlobleExtansion::InitTimelinePlayer(std::string_view gameCfg, std::string_view queue,
                                                    std::string_view chessboard, std::string_view skill,
                                                    std::string_view memory_skill, std::string_view oprations) {
  RoundPort* port = roundPort();
  if (!port) return refusedRound("InitTimelinePlayer", "this client runs no rounds");
  return refusedRound("InitTimelinePlayer",
                      port->StartTimelinePlayer(gameCfg, queue, chessboard, skill, memory_skill, oprations));
}

// Needs a controller but no particular status; whether resuming makes sense in that state is left
// to the port.
void GameGlobleExtansion::ResumeGame() {
  if (roundStatus()) roundPort()->ResumeGame();
}

void GameGlobleExtansion::GameEndNow() {
  if (roundStatus()) roundPort()->GameEndNow();
}

// Screen utilities -----------------------------------------------------------------------------

void GameGlobleExtansion::DropdownAddOption(engine::SceneObject* dropdown, std::string_view hyperStr) {
  // A null object and an object without the widget both end as a null widget, and return without a
  // log line.
  auto* widget = dropdown ? dropdown->getComponent<engine::ui::Dropdown>() : nullptr;
  if (!widget) return;
  std::optional<nlohmann::json> parsed = foundation::JsonTool::Parse(hyperStr);
  if (!parsed || !parsed->is_object()) {
    QVDebug::LogAlwaysConcat(">>>>>【UI】DropdownAddOption: not a JSON object");
    return;
  }
  // A missing key leaves the old options in place, but a key holding something other than an
  // object empties the dropdown, because names stays empty and clearOptions still runs.
  auto hyper = parsed->find("hyper_province");
  if (hyper == parsed->end()) return;
  // nlohmann::json keeps object keys sorted, so the options follow key order and not the order of
  // the text: {"B":1,"A":2} gives A, then B. The values are ignored.
  std::vector<std::string> names;
  if (hyper->is_object())
    for (const auto& [name, value] : hyper->items()) names.push_back(name);
  widget->clearOptions();
  widget->addOptions(names);
}

void GameGlobleExtansion::DropdownAddOptionList(engine::SceneObject* dropdown, std::string_view list) {
  auto* widget = dropdown ? dropdown->getComponent<engine::ui::Dropdown>() : nullptr;
  // An empty text leaves the current options untouched; without this test the loop would yield one
  // empty option.
  if (!widget || list.empty()) return;
  std::vector<std::string> options;
  std::size_t from = 0;
  // Empty pieces are kept: "a,,b" gives "a", "" and "b", and "a," gives "a" and "". In the second
  // case from equals the length, which substr accepts and answers with an empty view.
  for (;;) {
    std::size_t comma = list.find(',', from);
    options.emplace_back(list.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  widget->clearOptions();
  widget->addOptions(options);
}

void GameGlobleExtansion::ClearTransform(engine::SceneObject& trans) {
  // The children are copied out first, because detaching them while indexing trans would shift the
  // remaining ones and skip some.
  std::vector<engine::SceneObject*> children;
  for (std::size_t i = 0; i < trans.childCount(); ++i) children.push_back(trans.child(i));
  for (engine::SceneObject* child : children) {
    // The child is still used after destroy, so this relies on destruction being deferred.
    // Detaching at once makes the parent look empty to whoever fills it again straight away.
    trans.world().destroy(child);
    child->setParent(nullptr);
  }
}

// Later rows slide faster, down to a floor: row 0 takes 0.5 s, row 3 takes 0.35 s and row 8
// reaches 0.1 s. Row 12 would come to -0.1 s without the max, which is no valid duration.
float GameGlobleExtansion::RowSlideSeconds(int row) {
  return std::max(kRowSlideMin, kRowSlide - kRowSlideStep * static_cast<float>(row));
}

void GameGlobleExtansion::ShowListEnterAnimation(engine::SceneObject& trans) {
  std::vector<engine::ui::RectTransform*> rows;
  for (std::size_t i = 0; i < trans.childCount(); ++i) {
    // The inner "objs" object is what moves, so the row's own position is not touched. A row
    // without it, or without a rect on it, is skipped and takes no slot in the timing.
    engine::SceneObject* objs = trans.child(i)->child("objs");
    auto* rect = objs ? objs->getComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) continue;
    // All rows go to the start position now, not when their turn comes, so the later ones wait
    // there instead of showing in place first. The height is kept.
    rect->setLocalPosition({kRowStartX, rect->localPosition().y});
    rows.push_back(rect);
  }
  auto* owner = trans.getComponent<engine::ui::RectTransform>();
  if (rows.empty() || !owner) return;
  // This sequence on the owner only times the starts; each slide runs as a separate sequence on
  // its own row.
  engine::motion::Sequence sequence = tweensOf(*owner).sequence(&trans);
  float at = 0.0f;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Starts are 0.2 s apart while slides last longer at first, so neighbours overlap: row 0 runs
    // from 0 to 0.5 s and row 1 from 0.2 to 0.65 s.
    if (i > 0) at += kRowGap;
    // A weak reference, because the callback can run after the row is gone. The callback tests
    // both for a row that no longer exists and for one that is only marked for destruction.
    engine::WeakRef<engine::ui::RectTransform> row(rows[i]);
    const float seconds = RowSlideSeconds(static_cast<int>(i));
    // Started when its turn comes, so that a row destroyed meanwhile is left out.
    sequence.insertCallback(at, [row, seconds] {
      engine::ui::RectTransform* rect = row.get();
      if (!rect || rect->destroyPending()) return;
      tweensOf(*rect)
          .sequence(&rect->object())
          .append(engine::motion::moveLocalX(rect, 0.0f, seconds).ease(engine::motion::Ease::OutBack));
    });
  }
}

// An object carries one marker: further calls add their path to the existing RedPoint instead of
// stacking components.
void GameGlobleExtansion::AddRedpoint(engine::SceneObject* obj, std::string_view path) {
  if (!obj) return;
  obj->setActive(true);
  auto* marker = obj->getComponent<RedPoint>();
  if (!marker) marker = obj->addComponent<RedPoint>();
  marker->AddKeyPath(path);
}

// The marker is disabled, not removed from the object. An object that has none is simply
// deactivated.
void GameGlobleExtansion::RemoveRedpoint(engine::SceneObject& obj) {
  if (auto* marker = obj.getComponent<RedPoint>()) marker->setEnabled(false);
  obj.setActive(false);
}

// Posted with a null sender, and with the text copied into a string so that the notification does
// not hold the caller's view.
void GameGlobleExtansion::UpdateRedpoint(std::string_view msg) {
  foundation::NotificationExtansion::PostNotification(nullptr, kRedpointNotification, std::string(msg));
}

// Reward flights -------------------------------------------------------------------------------

void GameGlobleExtansion::PlayCoinFlyEffect(engine::SceneObject* beginTran, engine::SceneObject* endedTran,
                                            engine::SceneObject* sprite, std::function<void()> func) {
  EffectPanel* effect = EffectPanel::Instance();
  if (!effect) {
    // With no overlay there is no flight to wait for, so the callback runs at once and a script
    // that continues from it is not left hanging.
    if (func) func();
    return;
  }
  // A missing object or one without an Image gives a null sprite; the flight is still requested.
  auto* image = sprite ? sprite->getComponent<engine::ui::Image>() : nullptr;
  effect->PlayCoinFlyEffect(beginTran, endedTran, image ? image->sprite() : nullptr, std::move(func));
}

void GameGlobleExtansion::PlayBallFlyEffect(engine::SceneObject* beginTran, engine::SceneObject* endedTran,
                                            int number) {
  if (EffectPanel* effect = EffectPanel::Instance()) effect->PlayBallFlyEffect(beginTran, endedTran, number);
}

void GameGlobleExtansion::PlayRewardListFlyEffect(std::string_view json, engine::SceneObject* begin,
                                                  engine::SceneObject* ended, std::function<void()> func) {
  // Keeps the same promise as PlayCoinFlyEffect: without an overlay func is called immediately,
  // before this returns, and the json is not read.
  EffectPanel* effect = EffectPanel::Instance();
  if (!effect) {
    if (func) func();
    return;
  }
  effect->PlayRewardListFlyEffect(json, begin, ended, std::move(func));
}

// The web view ---------------------------------------------------------------------------------

bool GameGlobleExtansion::ShowWebView(std::string_view webviewparams,
                                      std::function<void(const std::string&)> closedCallback,
                                      std::function<void(const std::string&)> changedCallback) {
  // On refusal neither callback is called, so false is the only signal the caller gets.
  std::optional<nlohmann::json> params = foundation::JsonTool::Parse(webviewparams);
  if (!params || !params->is_object()) {
    QVDebug::LogAlwaysConcat(">>>>>【WebView】ShowWebView: the parameters are not a JSON object");
    return false;
  }
  services::WebViewService::Current().ShowWebViewInApp(*params, std::move(closedCallback),
                                                       std::move(changedCallback));
  return true;
}

void GameGlobleExtansion::CloseWebView() {
  services::WebViewService::Current().CloseWebView();
}

bool GameGlobleExtansion::EvaluateJavaScript(std::string_view js) {
  // Read as UTF-8, so that a script with text in any language arrives as written.
  std::optional<std::string> script = foundation::GameTool::Base64Decode(js);
  if (!script) {
    QVDebug::LogAlwaysConcat(">>>>>【WebView】EvaluateJavaScript: the script is not Base64");
    return false;
  }
  // The result tells that the text was decoded and handed over, not that the script ran or
  // succeeded.
  services::WebViewService::Current().EvaluateJavaScript(*script);
  return true;
}

void GameGlobleExtansion::OpenSafariURL(std::string_view url) {
  services::WebViewService::Current().ShowWebViewSafari(url);
}

// Sharing --------------------------------------------------------------------------------------

void GameGlobleExtansion::ShareTo(int type, std::string_view content) {
  services::ShareService& share = services::ShareService::Current();
  // The numbers are the scripts' contract and must not be renumbered. Only type 3 passes a title
  // along with the content, and a type outside 1 to 3 does nothing.
  switch (type) {
    case 1:
      share.ShareToWhatsApp(content);
      break;
    case 2:
      share.ShareToMessage(content);
      break;
    case 3:
      share.ShareToDefault(content, data::ConstString::GetString("Share"));
      break;
    default:
      break;
  }
}

void GameGlobleExtansion::SetPasteBoard(std::string_view content) {
  // An empty text leaves the pasteboard as it was instead of clearing it.
  if (!content.empty()) services::ShareService::Current().SetPasteBoardText(content);
}

// Backends -------------------------------------------------------------------------------------

void GameGlobleExtansion::SendGameEvent(std::string_view room_param) {
  // The text is forwarded unread, so a malformed one is not caught at this point.
  net::CommonServer::Instance().SendGameEvent(room_param);
}

void GameGlobleExtansion::SendPurchaseWorth(std::string_view id, std::string_view name, std::string_view type,
                                            std::string_view revenue) {
  net::CommonServer::Instance().SendPurchaseWorth(id, name, type, revenue);
}

// The callback is moved on to the server object, which alone decides when it is called and with
// what; nothing is reported from here.
void GameGlobleExtansion::RequestChargeCenterPayment(std::string_view strDetails,
                                                     std::function<void(int, const std::string&)> luaCallback) {
  net::ChargeCenterServer::Instance().RequestPayments(strDetails, std::move(luaCallback));
}

void GameGlobleExtansion::RequestSupportCenterKycToken(std::string_view userid, std::string_view levelname,
                                                       std::function<void(const std::string&)> luaCallback) {
  net::SupportCenterServer::Instance().RequestKycToken(userid, levelname, std::move(luaCallback));
}

void GameGlobleExtansion::RequestSupportCenterAgeCheck(std::string_view creditcardnumber,
                                                       std::string_view creaditcardexpirydate, std::string_view email,
                                                       std::string_view countrycode,
                                                       std::function<void(const std::string&)> luaCallback) {
  net::SupportCenterServer::Instance().RequestAgeCheck(creditcardnumber, creaditcardexpirydate, email, countrycode,
                                                       std::move(luaCallback));
}

// H5 games and the support chat ----------------------------------------------------------------

bool GameGlobleExtansion::OpenHFiveGame(int type, std::string_view jsonData) {
  // Starts as an empty object, so an empty jsonData is accepted and the game gets just what
  // AddBaseParams supplies. A text that is not empty must parse to an object, or the call ends
  // before the service is reached.
  nlohmann::json params = nlohmann::json::object();
  if (!jsonData.empty()) {
    std::optional<nlohmann::json> parsed = foundation::JsonTool::Parse(jsonData);
    if (!parsed || !parsed->is_object()) {
      QVDebug::LogAlwaysConcat(">>>>>【H5】OpenHFiveGame: the parameters are not a JSON object");
      return false;
    }
    params = std::move(*parsed);
  }
  services::HFiveGameService& h5 = services::HFiveGameService::Current();
  h5.AddBaseParams(params);
  // The object is serialized only after AddBaseParams has had it, because the message carries
  // finished text that later changes would not reach.
  h5.SendJavaMessage(type, params.dump());
  return true;
}

void GameGlobleExtansion::SupportChatBeginInit() {
  services::SupportChatService::Current().SupportChatBeginInit();
}

void GameGlobleExtansion::ShowFAQSections() {
  services::SupportChatService::Current().ShowFAQSections();
}

}  // namespace bingo::ui
