#include "services/recording_services.h"

#include "foundation/qv_debug.h"

namespace bingo::services {

namespace {

// Holds one pointer per pair of service and recording type, created on first use. It is returned
// by reference so that setCurrent can replace it. Both functions must be given the same pair,
// since another pair would have its own pointer.
template <class Service, class Recording>
Service*& current() {
  static Recording recording;
  static Service* service = &recording;
  return service;
}

// The pointer is stored without taking ownership, so the service must live until it is replaced.
// Null is turned into the fallback, which is why Current can dereference without a check. The
// fallback is a different object from the one current starts with: web view callbacks kept in one
// are not seen in the other, though calls from both land in the same list.
template <class Service, class Recording>
void setCurrent(Service* service) {
  static Recording fallback;
  current<Service, Recording>() = service ? service : &fallback;
}

}  // namespace

// The list is built on first use, so a call made during static initialisation already finds it
// ready. Adding a call may move the entries, so references to them should not be kept across
// calls.
std::vector<RecordedCall>& CallRecord::Calls() {
  static std::vector<RecordedCall> calls;
  return calls;
}

void CallRecord::Add(std::string facility, std::string operation, std::vector<std::string> args) {
  // The line is built before the strings are moved into the record below. Sharing "hi" with the
  // title "Pick" logs ">>>>>【Share】ShareToDefault hi Pick".
  std::string line = ">>>>>【" + facility + "】" + operation;
  for (const auto& a : args) line += " " + a;
  foundation::QVDebug::LogConcat(line);
  Calls().push_back({std::move(facility), std::move(operation), std::move(args)});
}

WebViewService& WebViewService::Current() {
  return *current<WebViewService, RecordingWebViewService>();
}
void WebViewService::SetCurrent(WebViewService* service) {
  setCurrent<WebViewService, RecordingWebViewService>(service);
}
ShareService& ShareService::Current() {
  return *current<ShareService, RecordingShareService>();
}
void ShareService::SetCurrent(ShareService* service) {
  setCurrent<ShareService, RecordingShareService>(service);
}
HFiveGameService& HFiveGameService::Current() {
  return *current<HFiveGameService, RecordingHFiveGameService>();
}
void HFiveGameService::SetCurrent(HFiveGameService* service) {
  setCurrent<HFiveGameService, RecordingHFiveGameService>(service);
}
SupportChatService& SupportChatService::Current() {
  return *current<SupportChatService, RecordingSupportChatService>();
}
void SupportChatService::SetCurrent(SupportChatService* service) {
  setCurrent<SupportChatService, RecordingSupportChatService>(service);
}

void RecordingWebViewService::ShowWebViewInApp(const nlohmann::json& params, Callback closedCallback,
                                               Callback changedCallback) {
  // The callbacks are only stored, replacing those of the view before; nothing here runs them, and
  // CloseWebView does not either.
  closed = std::move(closedCallback);
  changed = std::move(changedCallback);
  CallRecord::Add("WebView", "ShowWebViewInApp", {params.dump()});
}
void RecordingWebViewService::CloseWebView() {
  CallRecord::Add("WebView", "CloseWebView");
}
void RecordingWebViewService::EvaluateJavaScript(std::string_view script) {
  // The view is copied into a string because the record outlives the caller's text.
  CallRecord::Add("WebView", "EvaluateJavaScript", {std::string(script)});
}
void RecordingWebViewService::ShowWebViewSafari(std::string_view url) {
  CallRecord::Add("WebView", "ShowWebViewSafari", {std::string(url)});
}

void RecordingShareService::ShareToWhatsApp(std::string_view content) {
  CallRecord::Add("Share", "ShareToWhatsApp", {std::string(content)});
}
void RecordingShareService::ShareToMessage(std::string_view content) {
  CallRecord::Add("Share", "ShareToMessage", {std::string(content)});
}
void RecordingShareService::ShareToDefault(std::string_view content, std::string_view chooserTitle) {
  CallRecord::Add("Share", "ShareToDefault", {std::string(content), std::string(chooserTitle)});
}
void RecordingShareService::SetPasteBoardText(std::string_view content) {
  CallRecord::Add("Share", "SetPasteBoardText", {std::string(content)});
}

void RecordingHFiveGameService::AddBaseParams(nlohmann::json& params) {
  CallRecord::Add("H5", "AddBaseParams");
  // Overwrites a platform entry that is already there, and turns a null value into an object. The
  // record above notes the call without its parameters.
  params["platform"] = "desktop";
}
void RecordingHFiveGameService::SendJavaMessage(int type, std::string_view paramsJson) {
  CallRecord::Add("H5", "SendJavaMessage", {std::to_string(type), std::string(paramsJson)});
}

void RecordingSupportChatService::SupportChatBeginInit() {
  CallRecord::Add("SupportChat", "SupportChatBeginInit");
}
void RecordingSupportChatService::ShowFAQSections() {
  CallRecord::Add("SupportChat", "ShowFAQSections");
}

}  // namespace bingo::services
