#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bingo::engine {

using WebFields = std::vector<std::pair<std::string, std::string>>;

// One HTTP transfer to make. The body is either raw bytes or a form (sent form-encoded).
struct WebRequest {
  std::string method = "GET";
  std::string url;
  WebFields headers;
  std::string body;
  std::optional<WebFields> form;
  // Whole transfer, connect included; 0 waits without limit.
  std::int64_t timeoutMilliseconds = 0;
  // When set, the body streams into this file (written to a temporary file beside it and renamed
  // over it once complete) instead of memory.
  std::filesystem::path downloadTo;
  // With downloadTo: the MD5 (32 lower-case hex digits) the body must have; a body with another
  // digest fails and never reaches downloadTo. The file and its folder are flushed to disk
  // before the transfer completes.
  std::string expectedMd5;
  // Connecting alone; 0 waits without limit.
  std::int64_t connectTimeoutMilliseconds = 0;
  // Aborts a transfer that receives less than one byte a second for this long (reply headers
  // included); 0 never does.
  int stallSeconds = 0;
};

struct WebResponse {
  long status = 0;
  bool networkError = false;  // no HTTP answer: refused, timed out, TLS failure, ...
  bool httpError = false;     // an answer with status 400 or above
  bool timedOut = false;
  std::string error;      // empty when neither flag is set
  std::string body;       // empty when streamed to a file
  bool diskFull = false;  // a write failed for lack of space; `error` then reads "Disk full (...)"
  bool failed() const { return networkError || httpError; }
};

// Which addresses a client may reach. HTTPS always, with TLS 1.2 or newer and the peer's
// certificate and host name verified; plain HTTP only to loopback addresses, and only when
// allowed (debug builds by default).
struct WebSecurity {
  bool allowPlainLoopback;
  // Extra trust anchors (PEM file) used instead of the system's; empty for the system's.
  std::string caFile;
};
WebSecurity defaultWebSecurity();
// Empty when the client may reach url, else the reason.
std::string checkWebUrl(std::string_view url, const WebSecurity& security);
// Empty when url may be handed on (to a browser, or kept for later transfers) as an address that
// came from a reply or a script: http or https, and https only when plain http is not allowed.
std::string checkLinkUrl(std::string_view url, bool allowPlainHttp);
// The scheme, host and port of an http(s) URL, lower-cased ("https://host:443"); empty when the
// text is not one.
std::string webOrigin(std::string_view url);

// Simultaneous connections to one host for every client in the process (0: no limit). The start-up
// sets it; transfers beyond it wait for a connection to that host to be free.
void setConnectionsPerHost(int connections);
int connectionsPerHost();

// Removes what a transfer into `target` that was cut short (a crash, a kill) left beside it.
void discardPartialDownload(const std::filesystem::path& target);

class WebTransfer;

// libcurl transfers run on one worker thread, on one multi handle that keeps connections alive
// between transfers; each completion is handed to `post` on that thread, which usually queues it
// to the main thread (a `post` that runs it at once completes on the worker). Redirects are never
// followed. Destroying the client aborts and joins everything still running.
class WebClient {
 public:
  using Post = std::function<void(std::function<void()>)>;
  using Completion = std::function<void(const WebResponse&)>;

  WebClient(Post post, WebSecurity security = defaultWebSecurity());
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;
  // Aborts what is still running; their completions never run.
  ~WebClient();

  // Starts at once. A URL the security rules refuse completes (through post) as a network error.
  std::shared_ptr<WebTransfer> start(WebRequest request, Completion done);
  const WebSecurity& security() const { return security_; }
  // At most n transfers run at once (0: no limit); later ones wait in order for a free slot.
  void setMaxActive(std::size_t n);
  std::size_t active() const;

 private:
  struct Impl;
  friend class WebTransfer;

  WebSecurity security_;
  std::shared_ptr<Impl> impl_;
};

// A running or finished transfer. cancel() aborts it and drops its completion.
class WebTransfer : public std::enable_shared_from_this<WebTransfer> {
 public:
  const WebRequest& request() const { return request_; }
  bool finished() const { return finished_.load(); }
  bool cancelled() const { return cancelled_.load(); }
  void cancel();

 private:
  friend class WebClient;
  friend struct WebClient::Impl;
  WebTransfer(std::weak_ptr<WebClient::Impl> impl, WebRequest request, WebClient::Completion done)
      : impl_(std::move(impl)), request_(std::move(request)), done_(std::move(done)) {}

  std::weak_ptr<WebClient::Impl> impl_;
  WebRequest request_;
  WebClient::Completion done_;
  std::atomic<bool> finished_{false};
  std::atomic<bool> cancelled_{false};
};

}  // namespace bingo::engine
