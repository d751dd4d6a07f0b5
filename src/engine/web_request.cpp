/*
 * Runs HTTP and HTTPS transfers through one libcurl multi handle, driven by a worker thread. Other
 * threads put new transfers and cancellations into queues under a mutex and wake the worker, which
 * checks the address, configures the transfer and polls until it ends. Small replies gather in
 * memory, while downloads stream to a partial file that separate threads flush, verify and rename.
 * Results go back through the post function given to the client, and a cancelled transfer's
 * completion is skipped. Shutdown stops the worker first, then the file threads, and only then
 * frees the multi handle.
 */
#include "engine/web_request.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

#include "engine/build_config.h"
#include "engine/durable_file.h"
#include "engine/owner_only_files.h"

namespace bingo::engine {

namespace {

// Replies kept in memory beyond this are refused; large files stream to disk instead.
constexpr std::size_t kMaxBodyBytes = 64u << 20;

// Shared by all clients in the process; each worker compares it with the value it last applied.
// Zero is libcurl's "no limit".
std::atomic<int> connectionsPerHostSetting{0};

void initCurlOnce() {
  // A function-local static is initialised once even when several threads arrive together, so the
  // global setup is not repeated.
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)done;
}

std::string lower(std::string s) {
  // The character goes through unsigned char because tolower is undefined for negative values,
  // which plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct UrlParts {
  std::string scheme, host, port;
};

// Parses with libcurl's own URL parser, the library that also makes the request. An address
// without a scheme fails, as no flag allows guessing one. Scheme and host come back in lower case,
// and a port that is not written is filled in from the scheme, such as 443 for https.
std::optional<UrlParts> splitUrl(std::string_view url) {
  initCurlOnce();
  CURLU* h = curl_url();
  if (!h) return std::nullopt;
  std::optional<UrlParts> out;
  if (curl_url_set(h, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    if (curl_url_get(h, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(h, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(h, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
      out = UrlParts{lower(scheme), lower(host), port};
    }
    // These strings belong to libcurl's allocator; the ones never filled are still null, which
    // curl_free accepts.
    curl_free(scheme);
    curl_free(host);
    curl_free(port);
  }
  curl_url_cleanup(h);
  return out;
}

std::filesystem::path partialDownloadPath(const std::filesystem::path& target) {
  std::filesystem::path part = target;
  part += ".part";
  return part;
}

bool isLoopbackHost(const std::string& host) {
  if (host == "localhost" || host == "[::1]") return true;
  unsigned a, b, c, d;
  char extra;
  return std::sscanf(host.c_str(), "%u.%u.%u.%u%c", &a, &b, &c, &d, &extra) == 4 && a == 127 && b < 256 &&
         c < 256 && d < 256;
}

}  // namespace

WebSecurity defaultWebSecurity() {
  return WebSecurity{kDebugBuild, {}};
}

// Returns an empty string when the address is allowed, otherwise the reason to show. begin() calls
// it before any libcurl handle is created.
std::string checkWebUrl(std::string_view url, const WebSecurity& security) {
  // Only the schemes are case-blind; a URL with spaces or controls is refused whole.
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
    return "the address holds spaces or control characters";
  auto parts = splitUrl(url);
  if (!parts) return "not a valid address";
  if (parts->scheme == "https") return {};
  if (parts->scheme != "http") return "only http and https addresses are allowed";
  if (!security.allowPlainLoopback) return "plain http is not allowed in this build";
  if (!isLoopbackHost(parts->host)) return "plain http is allowed only to this machine";
  return {};
}

// Follows the same convention as checkWebUrl, but plain http, where allowed, may name any host
// rather than only this machine.
std::string checkLinkUrl(std::string_view url, bool allowPlainHttp) {
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
    return "the address holds spaces or control characters";
  auto parts = splitUrl(url);
  if (!parts || parts->host.empty()) return "not a valid address";
  if (parts->scheme == "https") return {};
  if (parts->scheme == "http")
    return allowPlainHttp ? std::string() : "plain http is not allowed in this build";
  return "only http and https addresses are allowed";
}

// The port is always spelled out, so an https address with ":443" and the same one without it give
// equal origins. Other schemes and invalid addresses give an empty string.
std::string webOrigin(std::string_view url) {
  auto parts = splitUrl(url);
  if (!parts || (parts->scheme != "http" && parts->scheme != "https")) return {};
  return parts->scheme + "://" + parts->host + ":" + parts->port;
}

void setConnectionsPerHost(int connections) {
  connectionsPerHostSetting = std::max(connections, 0);
}

int connectionsPerHost() {
  return connectionsPerHostSetting.load();
}

void discardPartialDownload(const std::filesystem::path& target) {
  // The error code is dropped on purpose: having no partial file to remove is an ordinary case.
  std::error_code ec;
  std::filesystem::remove(partialDownloadPath(target), ec);
}

// Threads that finish downloaded files (flush to disk, check, rename); flushes of different
// files overlap, which the disk's journal commits together.
class FileFinisher {
 public:
  using Job = std::function<void(bool stopping)>;
  static constexpr int kThreads = 8;

  void submit(Job job) {
    {
      std::lock_guard lock(mutex_);
      // Threads start with the first job, so a client that downloads no files never creates them.
      if (threads_.empty())
        for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { run(); });
      jobs_.push_back(std::move(job));
    }
    ready_.notify_one();
  }
  // Jobs not yet started run as stopped (their files are dropped); waits for all threads.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_) t.join();
    threads_.clear();
  }
  ~FileFinisher() { stop(); }

 private:
  void run() {
    for (;;) {
      Job job;
      bool stopping = false;
      {
        std::unique_lock lock(mutex_);
        // After a stop the queue is still drained: each remaining job runs with stopping set, so
        // it can close and delete its file, and a thread leaves only once the queue is empty.
        ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
        stopping = stopping_;
      }
      // Runs without the lock; otherwise one flush would block submit and the other threads.
      job(stopping);
    }
  }

  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<Job> jobs_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
};

struct WebClient::Impl {
  // Everything one transfer needs while it runs. It stays on the heap at a fixed address, because
  // libcurl keeps raw pointers to it, to its error buffer and to its upload bytes until the easy
  // handle is cleaned up.
  struct Running {
    std::shared_ptr<WebTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    std::string upload;
    std::FILE* file = nullptr;
    std::filesystem::path partFile;
    bool tooLarge = false;
    int writeErrno = 0;
    bool stalled = false;
    // No real byte count equals -1, so the first progress call always starts the stall clock
    // afresh.
    curl_off_t lastBytes = -1;
    std::chrono::steady_clock::time_point lastByteAt;
    EVP_MD_CTX* md5 = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
  };

  Impl(Post p, WebSecurity s) : post(std::move(p)), security(std::move(s)) {
    initCurlOnce();
    // Must exist before the worker starts, which uses it at once.
    multi = curl_multi_init();
    worker = std::thread([this] { run(); });
  }

  // The worker is joined first, so that running and the multi handle have no other user. Transfers
  // still running are released without a completion, and those still queued are dropped.
  // files.stop() then waits for file jobs that use this object, and the multi handle goes last,
  // after its easy handles were removed.
  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    worker.join();
    for (auto& [easy, r] : running) finish(std::move(r), false);
    running.clear();
    files.stop();
    curl_multi_cleanup(multi);
  }

  void submit(std::shared_ptr<WebTransfer> t) {
    {
      std::lock_guard lock(mutex);
      incoming.push_back(std::move(t));
    }
    // curl_multi_wakeup may be called from any thread, unlike the other multi functions; it ends
    // the worker's poll early.
    curl_multi_wakeup(multi);
  }

  // Holds the transfer weakly, so a queued cancellation does not keep it alive.
  void cancel(std::weak_ptr<WebTransfer> t) {
    {
      std::lock_guard lock(mutex);
      cancels.push_back(std::move(t));
    }
    curl_multi_wakeup(multi);
  }

  // Returning fewer bytes than were offered makes libcurl abort with a write error. complete()
  // then reads tooLarge or writeErrno to name the real cause.
  static std::size_t onBody(char* data, std::size_t size, std::size_t n, void* user) {
    auto* r = static_cast<Running*>(user);
    std::size_t bytes = size * n;
    if (r->file) {
      if (r->md5) EVP_DigestUpdate(r->md5, data, bytes);
      std::size_t written = std::fwrite(data, 1, bytes, r->file);
      // A short write need not set errno, so EIO stands in for it and the failure still has a
      // cause.
      if (written != bytes) r->writeErrno = errno ? errno : EIO;
      return written;
    }
    if (r->body.size() + bytes > kMaxBodyBytes) {
      r->tooLarge = true;
      return 0;
    }
    r->body.append(data, bytes);
    return bytes;
  }

  static int onProgress(void* user, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
    auto* r = static_cast<Running*>(user);
    const auto at = std::chrono::steady_clock::now();
    if (now != r->lastBytes) {
      r->lastBytes = now;
      r->lastByteAt = at;
      return 0;
    }
    // Only a change in the byte count resets the clock, so with stallSeconds at 10 the transfer
    // ends once ten seconds pass without one. A nonzero return aborts it with a general callback
    // error; the flag lets complete() report a timeout instead.
    r->stalled = at - r->lastByteAt >= std::chrono::seconds(r->transfer->request_.stallSeconds);
    return r->stalled ? 1 : 0;
  }

  // Fields a = "1 2" and b = "x&y" become a=1%202&b=x%26y; escaping keeps separators inside a
  // value from splitting it.
  std::string formEncode(CURL* easy, const WebFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
      if (!out.empty()) out += '&';
      char* n = curl_easy_escape(easy, name.c_str(), static_cast<int>(name.size()));
      char* v = curl_easy_escape(easy, value.c_str(), static_cast<int>(value.size()));
      out += n ? n : "";
      out += '=';
      out += v ? v : "";
      curl_free(n);
      curl_free(v);
    }
    return out;
  }

  // Configures and adds one transfer; false (with the reason) when it cannot even start.
  bool begin(std::unique_ptr<Running>& r, std::string& reason) {
    const WebRequest& q = r->transfer->request_;
    reason = checkWebUrl(q.url, security);
    if (!reason.empty()) return false;
    CURL* e = curl_easy_init();
    if (!e) {
      reason = "cannot create a transfer";
      return false;
    }
    r->easy = e;
    curl_easy_setopt(e, CURLOPT_URL, q.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed, since only the original address went through checkWebUrl; a 3xx
    // reply comes back with its own status.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which does not suit a process with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!security.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, security.caFile.c_str());
    // Zero sets no limit on the whole transfer.
    if (q.timeoutMilliseconds > 0)
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(q.timeoutMilliseconds));
    if (q.connectTimeoutMilliseconds > 0)
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(q.connectTimeoutMilliseconds));
    if (q.stallSeconds > 0) {
      // libcurl's own low-speed check averages over several seconds, so a body that stops after
      // a fast start would run on; this one counts from the last byte received.
      r->lastByteAt = std::chrono::steady_clock::now();
      curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
      curl_easy_setopt(e, CURLOPT_XFERINFODATA, r.get());
      curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    }
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, r.get());
    // No "Expect: 100-continue" round trip for large bodies.
    r->headers = curl_slist_append(r->headers, "Expect:");
    for (const auto& [name, value] : q.headers) {
      // libcurl reads "Name:" with nothing after it as a request to leave that header out; "Name;"
      // sends it with an empty value.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      r->headers = curl_slist_append(r->headers, line.c_str());
    }
    std::string method = lower(q.method);
    if (q.form) {
      r->upload = formEncode(e, *q.form);
      r->headers = curl_slist_append(r->headers, "Content-Type: application/x-www-form-urlencoded");
    } else {
      r->upload = q.body;
    }
    if (method == "get") {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
      // libcurl does not copy these bytes, so they live in Running. The explicit size on the next
      // line lets a body contain zero bytes.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->upload.c_str());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->upload.size()));
      // Other methods are sent as a POST with its verb replaced, spelled as the caller wrote it.
      if (method != "post") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, q.method.c_str());
    }
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, r->headers);
    if (!q.downloadTo.empty()) {
      r->partFile = partialDownloadPath(q.downloadTo);
      // Downloads land in the client's own folders: for its owner only.
      const int fd = ::open(r->partFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      r->file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
      // A failed fdopen leaves the descriptor open, so it is closed here.
      if (fd >= 0 && !r->file) ::close(fd);
      if (!r->file) {
        r->writeErrno = errno;
        reason = "cannot write " + q.downloadTo.string() + ": " + writeErrorText(errno);
        return false;
      }
      if (!q.expectedMd5.empty()) {
        r->md5 = EVP_MD_CTX_new();
        if (!r->md5 || EVP_DigestInit_ex(r->md5, EVP_md5(), nullptr) != 1) {
          reason = "cannot compute digests";
          return false;
        }
      }
    }
    curl_multi_add_handle(multi, e);
    return true;
  }

  // Releases the transfer's resources; completes it unless it was cancelled or the client stops.
  // A body streamed to a file is flushed to disk and moved into place by the file threads, so
  // that the next transfer need not wait for the disk.
  void finish(std::unique_ptr<Running> r, bool deliver, CURLcode code = CURLE_OK,
              std::string startError = {}) {
    long status = 0;
    if (r->easy) {
      // The status has to be read before the cleanup below frees the handle.
      curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
      curl_multi_remove_handle(multi, r->easy);
      curl_easy_cleanup(r->easy);
      r->easy = nullptr;
    }
    // The easy handle refers to this list without copying it, so the list is freed after the
    // handle.
    curl_slist_free_all(r->headers);
    r->headers = nullptr;
    if (r->file && deliver) {
      // std::function needs a copyable callable, which a captured unique_ptr would prevent; hence
      // the shared pointer.
      std::shared_ptr<Running> shared(std::move(r));
      files.submit([this, shared, code, startError, status](bool shuttingDown) {
        complete(*shared, !shuttingDown, code, startError, status);
      });
      return;
    }
    complete(*r, deliver, code, std::move(startError), status);
  }

  // Runs on a file thread for finished downloads, otherwise on the thread that called finish.
  // Causes are tested in order: failure to start, transfer or file error, HTTP status, digest. An
  // error page is therefore reported by its status and not as a wrong digest.
  void complete(Running& r, bool deliver, CURLcode code, std::string startError, long status) {
    WebResponse resp;
    resp.status = status;
    bool fileOk = true;
    if (r.file) {
      // Flushed to disk before it may replace the target, so a crash leaves the old or the new.
      fileOk = std::fflush(r.file) == 0 && ::fsync(::fileno(r.file)) == 0;
      if (!fileOk && !r.writeErrno) r.writeErrno = errno;
      // fclose stands first so that it runs even after a failed flush; the other order would leak
      // the file.
      fileOk = std::fclose(r.file) == 0 && fileOk;
      if (!fileOk && !r.writeErrno) r.writeErrno = errno;
    }
    r.file = nullptr;
    std::string digest;
    if (r.md5) {
      unsigned char raw[EVP_MAX_MD_SIZE];
      unsigned int length = 0;
      EVP_DigestFinal_ex(r.md5, raw, &length);
      EVP_MD_CTX_free(r.md5);
      r.md5 = nullptr;
      static const char* hex = "0123456789abcdef";
      // Two lower-case digits per byte, so 0xa7 adds "a7". The expected digest is compared as text
      // and must be in lower case too.
      for (unsigned int i = 0; i < length; ++i) digest += {hex[raw[i] >> 4], hex[raw[i] & 15]};
    }
    if (!startError.empty()) {
      resp.networkError = true;
      resp.error = std::move(startError);
    } else if (code != CURLE_OK || !fileOk) {
      resp.networkError = true;
      resp.timedOut = code == CURLE_OPERATION_TIMEDOUT || r.stalled;
      resp.diskFull = r.writeErrno == ENOSPC || r.writeErrno == EDQUOT;
      resp.error = r.tooLarge ? "the reply is too large"
                   : r.writeErrno || !fileOk
                       ? "cannot write the downloaded file: " + writeErrorText(r.writeErrno)
                   : r.errorText[0] ? std::string(r.errorText)
                                    : std::string(curl_easy_strerror(code));
      // A status may have arrived before the timeout; it is cleared because the reply is
      // incomplete.
      resp.status = resp.timedOut ? 0 : resp.status;
    } else if (resp.status >= 400) {
      resp.httpError = true;
      resp.error = "HTTP/1.1 " + std::to_string(resp.status);
    } else if (!r.transfer->request_.expectedMd5.empty() && digest != r.transfer->request_.expectedMd5) {
      resp.networkError = true;
      resp.error = "the downloaded file has digest " + digest + ", not " + r.transfer->request_.expectedMd5;
    }
    if (!r.partFile.empty()) {
      std::error_code ec;
      // The target is replaced only by a complete download that is still wanted; in any other case
      // it stays as it was.
      if (!resp.failed() && deliver && !r.transfer->cancelled()) {
        const auto& target = r.transfer->request_.downloadTo;
        std::filesystem::rename(r.partFile, target, ec);
        if (ec) {
          resp.networkError = true;
          resp.error = "cannot move the downloaded file into place";
        } else {
          // The rename is recorded in the folder, which flushing the file itself does not cover.
          syncFolder(target.parent_path());
        }
      }
      // After a successful rename there is nothing left under this name, and the error code
      // absorbs that.
      std::filesystem::remove(r.partFile, ec);
    }
    if (!resp.failed()) resp.body = std::move(r.body);
    auto transfer = r.transfer;
    transfer->finished_ = true;
    if (!deliver || transfer->cancelled()) return;
    post([transfer, resp = std::move(resp)] {
      // Checked again when the posted call runs, because the owner may cancel between the post and
      // this moment.
      if (!transfer->cancelled() && transfer->done_) transfer->done_(resp);
    });
  }

  void run() {
    // The limit is never negative, so -1 makes the first pass apply it.
    long appliedConnectionsPerHost = -1;
    for (;;) {
      if (const long limit = connectionsPerHost(); limit != appliedConnectionsPerHost) {
        curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, limit);
        appliedConnectionsPerHost = limit;
      }
      std::deque<std::shared_ptr<WebTransfer>> starting;
      std::vector<std::weak_ptr<WebTransfer>> stopping_now;
      {
        std::lock_guard lock(mutex);
        if (stopping) return;
        // A maxActive of zero means no limit. With a limit of 4 and 3 running, one waiting
        // transfer starts. Downloads handed to the file threads have left running and take no
        // place.
        std::size_t room = maxActive.load() == 0                ? incoming.size()
                           : running.size() >= maxActive.load() ? 0
                                                                : maxActive.load() - running.size();
        while (room-- > 0 && !incoming.empty()) {
          starting.push_back(std::move(incoming.front()));
          incoming.pop_front();
        }
        stopping_now.swap(cancels);
      }
      for (auto& t : starting) {
        auto r = std::make_unique<Running>();
        r->transfer = t;
        std::string reason;
        if (!begin(r, reason)) {
          finish(std::move(r), true, CURLE_OK, reason);
          continue;
        }
        CURL* easy = r->easy;
        running.emplace(easy, std::move(r));
      }
      // Comes after the start loop, so a transfer taken from the queue in this same pass is
      // already in running and can be found there. One still waiting is simply removed from the
      // queue.
      for (auto& weak : stopping_now) {
        auto t = weak.lock();
        if (t) {
          std::lock_guard lock(mutex);
          std::erase(incoming, t);
        }
        for (auto it = running.begin(); t && it != running.end(); ++it) {
          if (it->second->transfer == t) {
            auto owned = std::move(it->second);
            running.erase(it);
            finish(std::move(owned), false);
            break;
          }
        }
      }
      int still = 0;
      curl_multi_perform(multi, &still);
      int left = 0;
      bool ended = false;
      while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        auto it = running.find(m->easy_handle);
        if (it == running.end()) continue;
        // The message belongs to libcurl and becomes invalid once finish removes the handle, so
        // the result is copied first.
        CURLcode result = m->data.result;
        auto owned = std::move(it->second);
        running.erase(it);
        finish(std::move(owned), true, result);
        ended = true;
      }
      activeCount = running.size();
      bool waiting = false;
      {
        std::lock_guard lock(mutex);
        waiting = !incoming.empty();
      }
      // A freed slot takes the next waiting transfer at once.
      if (!(ended && waiting)) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
  }

  Post post;
  WebSecurity security;
  CURLM* multi = nullptr;
  // Guards incoming, cancels and stopping. The running map needs no lock: only the worker uses it,
  // and the destructor after joining the worker.
  std::mutex mutex;
  std::deque<std::shared_ptr<WebTransfer>> incoming;
  std::vector<std::weak_ptr<WebTransfer>> cancels;
  bool stopping = false;
  std::map<CURL*, std::unique_ptr<Running>> running;
  std::atomic<std::size_t> activeCount{0};
  std::atomic<std::size_t> maxActive{0};
  FileFinisher files;
  std::thread worker;
};

WebClient::WebClient(Post post, WebSecurity security)
    : security_(security), impl_(std::make_shared<Impl>(std::move(post), std::move(security))) {}

WebClient::~WebClient() = default;

std::shared_ptr<WebTransfer> WebClient::start(WebRequest request, Completion done) {
  std::shared_ptr<WebTransfer> t(new WebTransfer(impl_, std::move(request), std::move(done)));
  impl_->submit(t);
  return t;
}

// Waking the worker lets a higher limit start waiting transfers without waiting out the poll. A
// lower one stops nothing already running; it only holds back new starts.
void WebClient::setMaxActive(std::size_t n) {
  impl_->maxActive = n;
  curl_multi_wakeup(impl_->multi);
}

std::size_t WebClient::active() const {
  return impl_->activeCount.load();
}

void WebTransfer::cancel() {
  // Only the first call goes on. The flag by itself suppresses the completion; the message to the
  // worker frees the connection early.
  if (cancelled_.exchange(true)) return;
  if (auto impl = impl_.lock(); impl && !finished_) impl->cancel(weak_from_this());
}

}  // namespace bingo::engine
