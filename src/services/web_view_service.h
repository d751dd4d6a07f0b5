#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace bingo::services {

// The in-app web view and the system browser view.
class WebViewService {
 public:
  using Callback = std::function<void(const std::string&)>;
  virtual ~WebViewService() = default;
  // Opens the in-app view with its parameters (an object); the callbacks hear its closing and
  // its page changes.
  virtual void ShowWebViewInApp(const nlohmann::json& params, Callback closed, Callback changed) = 0;
  virtual void CloseWebView() = 0;
  virtual void EvaluateJavaScript(std::string_view script) = 0;
  virtual void ShowWebViewSafari(std::string_view url) = 0;

  // The process's web view (a recording one until the app sets another). Not owned.
  static WebViewService& Current();
  static void SetCurrent(WebViewService* service);
};

}  // namespace bingo::services
