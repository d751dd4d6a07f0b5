#pragma once

#include <string>
#include <vector>

#include "services/h5_game_service.h"
#include "services/share_service.h"
#include "services/support_chat_service.h"
#include "services/web_view_service.h"

namespace bingo::services {

// One call that reached a recording backend: the facility, the operation and its arguments.
struct RecordedCall {
  std::string facility;
  std::string operation;
  std::vector<std::string> args;
};

// Where the recording backends write, shared by all four, in call order.
class CallRecord {
 public:
  static std::vector<RecordedCall>& Calls();
  static void Add(std::string facility, std::string operation, std::vector<std::string> args = {});
  static void Clear() { Calls().clear(); }
};

// The backends of the device facilities this build has no real one for: every call is logged
// with its arguments and recorded; nothing reaches a device.
class RecordingWebViewService final : public WebViewService {
 public:
  void ShowWebViewInApp(const nlohmann::json& params, Callback closed, Callback changed) override;
  void CloseWebView() override;
  void EvaluateJavaScript(std::string_view script) override;
  void ShowWebViewSafari(std::string_view url) override;
  // The callbacks of the open view (a test or a later view answers through them).
  Callback closed;
  Callback changed;
};

class RecordingShareService final : public ShareService {
 public:
  void ShareToWhatsApp(std::string_view content) override;
  void ShareToMessage(std::string_view content) override;
  void ShareToDefault(std::string_view content, std::string_view chooserTitle) override;
  void SetPasteBoardText(std::string_view content) override;
};

class RecordingHFiveGameService final : public HFiveGameService {
 public:
  void AddBaseParams(nlohmann::json& params) override;
  void SendJavaMessage(int type, std::string_view paramsJson) override;
};

class RecordingSupportChatService final : public SupportChatService {
 public:
  void SupportChatBeginInit() override;
  void ShowFAQSections() override;
};

}  // namespace bingo::services
