/*
 * Runs the game server calls made by compiled code, and all of them share one completion path.
 * Each operation gets its request from CreateRequest, which adds the default parameters and puts
 * it on a live list, then sends it. The finished request comes back to OnRequestComplete, which
 * takes it off the list, checks the reply step by step and runs either the success handlers and
 * the envelope's clock, events and tags, or the failure path. The server clock is kept as an
 * offset from the local one and frozen when the app goes to the background. Attribution results
 * from two sources are merged here as well.
 */
#include "net/http_api_manager.h"

#include "net/lua/net_bindings.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "data/constants_tool.h"
#include "data/game_data.h"
#include "engine/web_request.h"
#include "foundation/basic_events_dispatcher.h"
#include "foundation/json_tool.h"
#include "foundation/log_redaction.h"
#include "foundation/qv_debug.h"
#include "foundation/time_tool.h"
#include "host/script_layer.h"
#include "net/net_services.h"
#include "net/server_extension.h"

namespace bingo::net {

namespace {

using foundation::JsonTool;
using foundation::QVDebug;
using foundation::TimeTool;

// Returns a reference to the pointer, so the constructor and destructor can assign through it as
// well as read it.
HttpAPIManager*& instance() {
  static HttpAPIManager* i = nullptr;
  return i;
}

NetReactions& reactions() {
  return *NetServices::Get().reactions;
}

// Does nothing outside debug builds. The tips can contain whole reply bodies, so the text goes
// through RedactSecrets before it is shown.
void debugTip(std::string_view text) {
  if constexpr (engine::kDebugBuild) reactions().ShowDebugTips(foundation::RedactSecrets(text));
}

// "time" as whole seconds: a JSON integer or a decimal text.
std::optional<std::int64_t> readTime(const nlohmann::json& reply) {
  auto it = reply.find("time");
  if (it == reply.end()) return std::nullopt;
  if (it->is_number_integer()) return it->get<std::int64_t>();
  // The whole text must be a number: "1700000000" is accepted, while "1700000000.5" and "12 " stop
  // the parser before the end and give nullopt, as does a value beyond 64 bits. A JSON number with
  // a fraction is refused too.
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    std::int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return v;
  }
  return std::nullopt;
}

bool isNoneOrEmpty(std::string_view s) {
  return s.empty() || s == HttpAPIManager::NONE;
}

}  // namespace

HttpAPIManager::HttpAPIManager() {
  // The first manager alive keeps the slot; a second one does not replace it, and its destructor
  // leaves the slot alone.
  if (!instance()) instance() = this;
  lua::InstallScriptApi();  // the scripts reach this manager and make their own requests
}

// Logout has to run first: the completion handlers hold a raw `this`, and a caller may still own a
// request that outlives the manager.
HttpAPIManager::~HttpAPIManager() {
  Logout();
  if (instance() == this) instance() = nullptr;
}

HttpAPIManager* HttpAPIManager::Instance() {
  return instance();
}

void HttpAPIManager::InitDeviceInfo() {
  const DeviceFacts& d = NetServices::Get().device;
  deviceInfo_ = {{"name", d.deviceName}, {"os", d.operatingSystem}};
  timezone_ = d.timeZone;
  language_ = d.language;
}

// A debug build whose server type is -1 opens the server panel first, and the upgrade check waits
// until the panel calls back. Device facts are loaded before either path, because GetDeviceInfo
// returns an empty text until then.
void HttpAPIManager::start() {
  InitDeviceInfo();
  if (!data::ConstantsTool::IsDebuger || data::GameData::ServerType() != -1) {
    UpgradeCheck();
  } else {
    reactions().OpenServerPanel([this] { UpgradeCheck(); });
  }
}

// The list holds a shared reference, so a caller may drop the returned pointer while the transfer
// runs. An entry leaves the list in OnRequestComplete or Logout. The request is not sent yet:
// callers add their parameters and then call Send themselves.
std::shared_ptr<APIRequest> HttpAPIManager::CreateRequest(std::string_view url, std::string_view method) {
  auto request = APIRequest::Create(
      url, method, [this](std::int64_t code, const std::optional<std::string>& text, APIRequest& r) {
        OnRequestComplete(code, text, r);
      });
  request->AddDefaultParam();
  listAPIRequest_.push_back(request);
  return request;
}

void HttpAPIManager::UpgradeCheck() {
  auto r = CreateRequest(API_Upgrade_Check, method_get);
  r->SetUseAuth(false);
  r->AddSuccessedHandler([](const nlohmann::json& data) { ServerExtension::ParseUpgradeData(data); });
  // An ordinary error code from the server reaches nothing but the failed handlers, so without
  // this one the start-up would stop with no reaction.
  r->AddFailedHandler([](int, const std::optional<std::string>&) {
    QVDebug::LogAlwaysConcat(">>>>>【更新】检查更新失败，弹出断网重连");
    reactions().LostConnect();
  });
  r->Send(kTimeout);
}

void HttpAPIManager::UsersCheck() {
  auto r = CreateRequest(API_User_Check, method_post);
  r->SetUseAuth(false);
  r->AddSuccessedHandler([](const nlohmann::json& data) { ServerExtension::ParseUsersData(data); });
  r->AddFailedHandler([](int, const std::optional<std::string>&) {
    QVDebug::LogAlwaysConcat(">>>>>【账号】检查账号失败，弹出断网重连");
    reactions().LostConnect();
  });
  r->Send(kTimeout);
}

// The request is already sent when it is returned; the caller attaches its own success and failed
// handlers to it.
std::shared_ptr<APIRequest> HttpAPIManager::EmailLogin(std::string_view emial, std::string_view password) {
  auto r = CreateRequest(API_Email_Login, method_post);
  r->SetUseAuth(false);
  r->AddParam("email", emial).AddParam("password", password);
  r->Send(kTimeout);
  return r;
}

std::shared_ptr<APIRequest> HttpAPIManager::PostAttributionOrganic() {
  auto r = CreateRequest(API_Set_Organic, method_post);
  r->AddParam("is_organic", IsRealOrganic() ? "1" : "0");
  r->AddParam("organic_media_source", data::GameData::MediaSource());
  r->Send(kTimeout);
  return r;
}

std::shared_ptr<APIRequest> HttpAPIManager::PostIDFA_AttributionID() {
  const DeviceFacts& d = NetServices::Get().device;
  // Both ids are needed, and the idfa defaults to "NONE" rather than empty, so both spellings
  // count as absent. Callers must expect a null result.
  if (isNoneOrEmpty(d.attributionId) || isNoneOrEmpty(d.idfa)) return nullptr;
  auto r = CreateRequest(API_idfa_attribution_id, method_post);
  r->AddParam("idfa", d.idfa).AddParam("appsflyer_id", d.attributionId);
  r->Send(kTimeout);
  return r;
}

std::shared_ptr<APIRequest> HttpAPIManager::GetAddressLocation(std::string_view latitude,
                                                               std::string_view longitude) {
  auto r = CreateRequest(API_Get_Address, method_post);
  r->AddParam("lat", latitude).AddParam("lon", longitude);
  r->Send(kTimeout);
  return r;
}

// Returns null, with nothing sent, when no invite code is stored.
std::shared_ptr<APIRequest> HttpAPIManager::InviteByFlyer() {
  const std::string code = data::GameData::InviteCode();
  if (code.empty()) return nullptr;
  auto r = CreateRequest(API_Invite_Regist, method_post);
  r->AddParam("code", code).AddParam("type", "attribution");
  r->AddSuccessedHandler([](const nlohmann::json& data) {
    // The action captures its own copy of the text, so it does not depend on the parsed reply
    // still existing. The script layer is looked up inside the action, and a missing one is
    // skipped.
    std::string text = data.dump();
    foundation::BasicEventsDispatcher::executeAction([text] {
      if (host::ScriptLayer* scripts = NetServices::Get().scripts)
        scripts->Call("InvitePanel", "RefreshInviteData", {text});
    });
  });
  r->Send(kTimeout);
  return r;
}

// For endpoints without parameters of their own; others must add theirs before Send.
std::shared_ptr<APIRequest> HttpAPIManager::sendPost(std::string_view api, int timeout, bool auth) {
  auto r = CreateRequest(api, method_post);
  r->SetUseAuth(auth);
  r->Send(timeout);
  return r;
}

std::shared_ptr<APIRequest> HttpAPIManager::BingoSlotsStartSlots() {
  return sendPost(API_BingoSlotsBegin, kSlotsTimeout, true);
}

std::shared_ptr<APIRequest> HttpAPIManager::BingoSlotsUseSkill(int id, int index) {
  auto r = CreateRequest(API_BingoSlotsSkill, method_post);
  r->AddParam("skill", id).AddParam("index", index);
  r->Send(kSlotsTimeout);
  return r;
}

std::shared_ptr<APIRequest> HttpAPIManager::BingoSlotsNext() {
  return sendPost(API_BingoSlotsNext, kSlotsTimeout, true);
}

// Failed handlers get 1000 here instead of the HTTP status, which appears only in the debug tip.
// LostConnect comes before them.
void HttpAPIManager::unreadable(APIRequest& request, std::int64_t code, const std::string& body,
                                std::string_view tip) {
  debugTip(std::string(tip) + std::to_string(code) + "->" + body + "->提示用户重登");
  reactions().LostConnect();
  request.ExecFailedHandler(1000, body);
}

void HttpAPIManager::OnRequestComplete(std::int64_t code, const std::optional<std::string>& text,
                                       APIRequest& request) {
  // The request may be the list's last owner: keep it alive through its own handlers.
  std::shared_ptr<APIRequest> keep = request.shared_from_this();
  // Removed before any handler runs, so a handler that calls Logout does not clear the request
  // being completed, and LiveRequests no longer counts it.
  listAPIRequest_.erase(std::remove(listAPIRequest_.begin(), listAPIRequest_.end(), keep),
                        listAPIRequest_.end());
  if (!text) {
    debugTip(">>>>>请求返回内容为空，提示用户重新登录: " + std::to_string(code));
    reactions().LostConnect();
    request.ExecFailedHandler(1000, std::nullopt);
    return;
  }
  if (code != 200) {
    unreadable(request, code, *text, ">>>>>请求失败: ");
    return;
  }
  std::optional<nlohmann::json> reply = JsonTool::Parse(*text);
  if (!reply || !reply->is_object()) {
    QVDebug::LogErrorConcat(">>>>>【Request】reply is not a JSON object: ", request.url());
    unreadable(request, code, *text, ">>>>>解析失败: ");
    return;
  }
  const bool hasData = reply->contains("data");
  // Read in 64 bits: cut to 32, a code such as 4294967296 would pass for success.
  const std::int64_t result = JsonTool::GetLong(&*reply, "code", 1000);
  if (!hasData || result != 0) {
    // A code outside the int range becomes 1000. Narrowed instead, 4294968396 would turn into 1100
    // and wipe the player's token.
    const bool fits = result >= std::numeric_limits<int>::min() && result <= std::numeric_limits<int>::max();
    RequestFailure(request, fits ? static_cast<int>(result) : 1000, *reply);
    return;
  }
  // Every success reply carries the server's clock; without it the reply cannot be trusted.
  if (!readTime(*reply)) {
    QVDebug::LogErrorConcat(">>>>>【Request】success reply without a whole-second time: ", request.url());
    unreadable(request, code, *text, ">>>>>解析失败: ");
    return;
  }
  // Success handlers run before the envelope is applied, so they still see the earlier server
  // clock. If one throws, the envelope is skipped and the failed handlers run too, even though
  // earlier success handlers have already finished.
  try {
    request.ExecSuccessHandler(reply->at("data"));
    applyEnvelope(*reply);
  } catch (const std::exception& e) {
    QVDebug::LogErrorConcat(">>>>>【Request】reply handling failed: ", request.url(), " ", e.what());
    unreadable(request, code, *text, ">>>>>解析失败: ");
  }
}

// The four special codes replace the request's failed handlers with an app-wide reaction; a caller
// waiting for its failed handler hears nothing for them. Every other code goes to the handlers
// with the whole reply as text.
void HttpAPIManager::RequestFailure(APIRequest& request, int code, const nlohmann::json& reply) {
  switch (code) {
    case 1100:
      debugTip(">>>>>Token失效，直接弹断网重联");
      // The token is dropped before LostConnect, so whatever that reaction starts no longer finds
      // the rejected one.
      data::GameData::SetPlayerAuth("");
      reactions().LostConnect();
      return;
    case 9997:
      debugTip(">>>>>服务器返回弹断网");
      supportDialog("key_http_code_9997", "Code9997");
      return;
    case 9998:
      debugTip(">>>>>服务器返回弹404");
      supportDialog("key_http_code_9998", "Code9998");
      return;
    case 9999:
      debugTip(">>>>>服务器返回正在维护中");
      reactions().Preserve();
      return;
    default:
      // Compact output, with invalid UTF-8 replaced: the default strict mode would throw, and this
      // call is outside the caller's try block.
      request.ExecFailedHandler(code, reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
}

void HttpAPIManager::supportDialog(std::string_view titleKey, std::string_view position) {
  NetReactions& r = reactions();
  DialogRequest d;
  d.text = r.GetString("push_request_title");
  d.title = r.GetString(titleKey);
  d.button = r.GetString("contact_us");
  std::string body = GetDeviceInfo() + "\r\nAppVersion:" + data::ConstantsTool::GetVersionCode() +
                     "\r\nID:" + data::GameData::UserID() + "\r\nPosition:" + std::string(position);
  // Copies the position and body, because the button may be pressed long after the string_view
  // arguments are gone.
  d.confirm = [pos = std::string(position), body] { reactions().ContactUS(pos, body, 0); };
  d.close = [] { reactions().ExitApplication(); };
  d.showClose = true;
  r.ShowDialog(std::move(d));
}

// Applies the envelope alone: neither "code" nor "data" is checked, so the caller must already
// know that the reply is a success.
void HttpAPIManager::SuccessDefaultAction(std::string_view json) {
  std::optional<nlohmann::json> reply = JsonTool::Parse(json);
  if (!reply || !reply->is_object()) {
    QVDebug::LogErrorConcat(">>>>>【Request】SuccessDefaultAction: not a JSON object");
    return;
  }
  applyEnvelope(*reply);
}

// Each part is optional and a missing one is skipped. Event items that are not strings are sent as
// their JSON text.
void HttpAPIManager::applyEnvelope(const nlohmann::json& reply) {
  if (auto time = readTime(reply)) {
    // Stores server time minus local time. With server 1000 and local 940 the offset is 60, so at
    // local 950 GetServerTime gives 1010. A fresh time also ends the freeze made when the app was
    // paused.
    timeDt_ = *time - TimeTool::GetTimestamp();
    if (cachedServerTime_ > 0) cachedServerTime_ = 0;
  }
  if (auto events = reply.find("event"); events != reply.end() && events->is_array()) {
    for (const auto& e : *events)
      reactions().SendFunnelEvent(e.is_string() ? e.get<std::string>() : e.dump());
  }
  if (auto tag = reply.find("tag"); tag != reply.end() && !tag->is_null())
    reactions().SetPushTags(*tag, data::GameData::UserID());
}

void HttpAPIManager::SetServerTime(std::int64_t time) {
  timeDt_ = time - TimeTool::GetTimestamp();
  cachedServerTime_ = 0;
}

std::int32_t HttpAPIManager::GetServerTime() const {
  std::int64_t t = cachedServerTime_ > 0 ? cachedServerTime_ : TimeTool::GetTimestamp() + timeDt_;
  return static_cast<std::int32_t>(t);
}

void HttpAPIManager::onApplicationPause(bool paused) {
  host::ScriptContract scripts(NetServices::Get().scripts);
  if (paused) {
    QVDebug::LogAlwaysConcat(">>>>>【App】程序进入后台");
    // Freezes the clock before the scripts hear of the pause. Coming to the foreground does not
    // release it: GetServerTime repeats this value until a reply with a time or SetServerTime
    // clears it. A second pause before that keeps the earlier moment.
    if (cachedServerTime_ <= 0) cachedServerTime_ = GetServerTime();
    scripts.AppLeave();
  } else {
    QVDebug::LogAlwaysConcat(">>>>>【App】程序进入前台");
    scripts.AppEnter();
  }
}

// Clear makes each request forget its completion handler before the list lets go, since callers
// may hold references of their own. The stored player token is not touched.
void HttpAPIManager::Logout() {
  status = none;
  for (auto& r : listAPIRequest_) r->Clear();
  listAPIRequest_.clear();
}

bool HttpAPIManager::SetUpgradeWebURL(std::string_view src) {
  if (src.empty()) return false;
  // checkLinkUrl returns the reason for a refusal, and an empty text means accepted. A refused
  // address leaves the previous one in place.
  if (std::string why = engine::checkLinkUrl(src, engine::kDebugBuild); !why.empty()) {
    QVDebug::LogAlwaysConcat(">>>>>【更新】hot-update address refused: ", why);
    return false;
  }
  str_upgrade_web_url_ = std::string(src);
  // Ends the stored address with exactly one added slash when it has none, so "host/a" becomes
  // "host/a/".
  if (str_upgrade_web_url_.back() != '/') str_upgrade_web_url_ += '/';
  return true;
}

// Type 1 is the attribution result and any other type the server's. Empty source or invite texts
// leave the stored values as they are.
void HttpAPIManager::SetOrganic(int type, std::string_view organic, std::string_view source,
                                std::string_view invite) {
  if (!source.empty()) data::GameData::SetMediaSource(source);
  if (!invite.empty()) data::GameData::SetInviteCode(invite);
  (type == 1 ? AttributionOrganic : ServerOrganic) = std::string(organic);
  // Gives a provisional result while the other source is still silent: the first answer replaces
  // "NONE", and "Non-organic" takes effect at once.
  if (data::GameData::Organic() == NONE) data::GameData::SetOrganic(organic);
  if (organic == NONORGANIC) data::GameData::SetOrganic(NONORGANIC);
  if (AttributionOrganic.empty() || ServerOrganic.empty()) return;
  const std::string before = data::GameData::Organic();
  // One "Non-organic" outweighs the other source: Organic plus Non-organic gives Non-organic. Once
  // both have answered, every further call merges again and repeats both posts below.
  const bool non = AttributionOrganic == NONORGANIC || ServerOrganic == NONORGANIC;
  data::GameData::SetOrganic(non ? NONORGANIC : ORGANIC);
  if (data::GameData::Organic() != before)
    host::ScriptContract(NetServices::Get().scripts).ChangeToLobbyPanel();
  QVDebug::LogAlwaysConcat(">>>>>【SDK】organic: attribution ", AttributionOrganic, ", server ",
                           ServerOrganic, ", channel ", data::GameData::MediaSource(), ", result ",
                           data::GameData::Organic());
  PostAttributionOrganic();
  PostIDFA_AttributionID();
}

// An undecided result, empty or "NONE", counts as organic, so the server is told "1" until a
// different value is stored.
bool HttpAPIManager::IsRealOrganic() {
  const std::string o = data::GameData::Organic();
  return o.empty() || o == ORGANIC || o == NONE;
}

std::string HttpAPIManager::GetDeviceInfo() const {
  // A null JSON value would dump as the text "null", so it is turned into an empty string.
  return deviceInfo_.is_null() ? std::string() : deviceInfo_.dump();
}

}  // namespace bingo::net
