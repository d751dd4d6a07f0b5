/*
 * Runs WebClient against a real HTTP server on the loopback address and checks what its responses
 * report, then tests the URL rules without any network. The server listens on its own thread, with
 * handlers that echo, delay, fail or count requests. A test starts a WebRequest and then drains
 * the queue on the test thread, because a completion is only posted there and runs when drained.
 * The connection limit is not tied to one client, so the test that changes it puts the old value
 * back.
 */
#include "engine/web_request.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/main_thread_queue.h"
#include "tests/support/temp_dir.h"

namespace bingo::engine {
namespace {

using namespace std::chrono_literals;

// A loopback port that nothing listens on.
int closedPort() {
  // Binding with sin_port left at 0 lets the system choose a free port, and getsockname then reads
  // back which one. The socket never listens and is closed before the return, so a connection to
  // that port is refused.
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// A loopback server on a free port, and a client whose completions land in a queue drained here.
class WebRequestTest : public ::testing::Test {
 protected:
  // The client gets a function that posts its completions to the queue. The first security field
  // is true, which permits plain http to the loopback address, the only scheme this server speaks.
  WebRequestTest() : client([this](std::function<void()> a) { queue.post(std::move(a)); }, {true, {}}) {
    server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + " " + req.get_param_value("q") + " " + req.get_header_value("X-Test"),
                      "text/plain");
    });
    server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      // httplib parses a urlencoded form body into parameters, so their presence tells a form from
      // a raw body. A form comes back as its decoded values joined by '|', anything else as the
      // body's own text.
      std::string form = req.has_param("a") ? req.get_param_value("a") + "|" + req.get_param_value("b") : "";
      res.set_content(req.get_header_value("Content-Type") + " " + (form.empty() ? req.body : form),
                      "text/plain");
    });
    server.Get("/status/500", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("boom", "text/plain");
    });
    server.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
      // Long enough to outlast both users of this path: the 200 ms time-out, and the cancel test,
      // which waits about 100 + 100 * 10 = 1100 ms for the transfer to vanish.
      std::this_thread::sleep_for(1500ms);
      res.set_content("late", "text/plain");
    });
    server.Get("/redirect",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/echo"); });
    server.Get("/file", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(100000, 'x') + "end", "application/octet-stream");
    });
    server.Get("/held", [this](const httplib::Request&, httplib::Response& res) {
      int now = ++held;
      // Raises maxHeld to now unless another handler has already stored more. A failed exchange
      // reloads seen: with now 3 and seen 2, a handler that stores 4 first makes seen 4, and the
      // loop ends without lowering the peak.
      for (int seen = maxHeld.load(); now > seen && !maxHeld.compare_exchange_weak(seen, now);) {
      }
      std::this_thread::sleep_for(150ms);
      --held;
      res.set_content("held", "text/plain");
    });
    // One request per connection: stopping then never waits for an idle client.
    server.set_keep_alive_max_count(1);
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    // A stop before the server listens would be lost, and the join below would wait for good.
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
  }
  // The handlers use this fixture's members, so the server thread has to be joined before any
  // member is destroyed.
  ~WebRequestTest() override {
    server.stop();
    thread.join();
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

  // Runs the request and drains the queue until it completes (or 5 s pass).
  std::optional<WebResponse> run(WebRequest r) {
    std::optional<WebResponse> out;
    // The completion writes out by reference without a lock, which works because it runs inside
    // queue.drain() on this same thread.
    auto t = client.start(std::move(r), [&](const WebResponse& resp) { out = resp; });
    for (auto end = std::chrono::steady_clock::now() + 5s; !out && std::chrono::steady_clock::now() < end;) {
      queue.drain();
      std::this_thread::sleep_for(2ms);
    }
    return out;
  }

  // Starts `count` requests to /held at once; the most the server saw running together.
  int mostAtOnce(int count) {
    maxHeld = 0;
    int done = 0;
    std::vector<std::shared_ptr<WebTransfer>> transfers;
    for (int i = 0; i < count; ++i) {
      WebRequest r;
      r.url = url("/held");
      transfers.push_back(client.start(r, [&](const WebResponse&) { ++done; }));
    }
    for (auto end = std::chrono::steady_clock::now() + 5s; done < count && std::chrono::steady_clock::now() < end;) {
      queue.drain();
      std::this_thread::sleep_for(2ms);
    }
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so cannot
    // stand in a function that returns int.
    EXPECT_EQ(done, count);
    return maxHeld.load();
  }

  std::atomic<int> held{0};
  std::atomic<int> maxHeld{0};
  // Declared before client, so it is destroyed after it and still exists for anything the client
  // posts while it shuts down.
  MainThreadQueue queue;
  WebClient client;
  httplib::Server server;
  int port = 0;
  std::thread thread;
};

TEST_F(WebRequestTest, GetAndPostWithHeadersRawBodiesAndForms) {
  WebRequest get;
  get.url = url("/echo?q=hello%20there");
  get.headers = {{"X-Test", "yes"}};
  auto r = run(get);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->failed());
  EXPECT_EQ(r->status, 200);
  EXPECT_EQ(r->body, "GET hello there yes");

  WebRequest raw;
  raw.method = "POST";
  raw.url = url("/echo");
  raw.headers = {{"Content-Type", "application/json"}};
  raw.body = R"({"k":"v"})";
  r = run(raw);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, R"(application/json {"k":"v"})");

  WebRequest form;
  form.method = "POST";
  form.url = url("/echo");
  // The values hold characters that form encoding must escape. A bare & would split the first into
  // two fields, and a bare + would be decoded as a space.
  form.form = WebFields{{"a", "x y&z=1"}, {"b", "é+"}};
  r = run(form);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->body, "application/x-www-form-urlencoded x y&z=1|é+");
}

TEST_F(WebRequestTest, ErrorFlagsRedirectsAndTimeOuts) {
  WebRequest bad;
  bad.url = url("/status/500");
  auto r = run(bad);
  ASSERT_TRUE(r);
  // An answer with an error status sets httpError alone; networkError marks the requests that time
  // out or are refused further down.
  EXPECT_TRUE(r->httpError);
  EXPECT_FALSE(r->networkError);
  EXPECT_EQ(r->status, 500);
  EXPECT_FALSE(r->error.empty());

  WebRequest redirect;
  redirect.url = url("/redirect");
  r = run(redirect);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 302) << "redirects are never followed";

  WebRequest slow;
  slow.url = url("/slow");
  slow.timeoutMilliseconds = 200;
  r = run(slow);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->networkError);
  EXPECT_TRUE(r->timedOut);
  EXPECT_TRUE(r->body.empty());

  WebRequest refused;
  refused.url = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
  r = run(refused);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->networkError);
  EXPECT_EQ(r->status, 0);
}

TEST_F(WebRequestTest, TheConnectionLimitPerHostHoldsForEveryClient) {
  // The limit outlives this test, so the old value is kept for the last line to restore.
  const int before = connectionsPerHost();
  setConnectionsPerHost(2);
  // Six requests of 150 ms each pass in three rounds of two, about 450 ms, well inside the 5 s
  // wait.
  EXPECT_EQ(mostAtOnce(6), 2);
  setConnectionsPerHost(0);
  // Zero lifts the cap of two. How many of the six overlap depends on scheduling, so only a lower
  // bound is checked.
  EXPECT_GT(mostAtOnce(6), 2);
  setConnectionsPerHost(before);
}

TEST_F(WebRequestTest, CancelAbortsTheTransferAndDropsItsCompletion) {
  bool completed = false;
  WebRequest slow;
  slow.url = url("/slow");
  auto t = client.start(slow, [&](const WebResponse&) { completed = true; });
  std::this_thread::sleep_for(100ms);
  t->cancel();
  for (int i = 0; i < 100 && client.active() > 0; ++i) std::this_thread::sleep_for(10ms);
  EXPECT_EQ(client.active(), 0u) << "the transfer is gone before the server answers";
  // Waits past the moment the server would have answered, then drains, so a completion that was
  // merely late would show up.
  std::this_thread::sleep_for(1600ms);
  queue.drain();
  EXPECT_FALSE(completed);
  EXPECT_TRUE(t->cancelled());
}

TEST_F(WebRequestTest, StreamsToAFileOnlyWhenComplete) {
  bingo::testing::TempDir dir;
  WebRequest download;
  download.url = url("/file");
  download.downloadTo = dir / "file.bin";
  auto r = run(download);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->failed());
  EXPECT_TRUE(r->body.empty());
  std::ifstream in(dir / "file.bin", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str().size(), 100003u);
  EXPECT_EQ(s.str().substr(100000), "end");

  // A failed download leaves the old file as it was and no partial file behind.
  download.url = url("/status/500");
  r = run(download);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->failed());
  EXPECT_EQ(std::filesystem::file_size(dir / "file.bin"), 100003u);
  EXPECT_FALSE(std::filesystem::exists(dir / "file.bin.part"));
}

TEST(WebUrlPolicy, HttpsEverywherePlainHttpOnlyToThisMachine) {
  const WebSecurity debug{true, {}};
  const WebSecurity release{false, {}};
  // checkWebUrl returns an empty text for an accepted URL and a reason otherwise. The case of the
  // scheme does not matter, and a host that merely begins with the loopback address is not this
  // machine.
  struct Case {
    const char* url;
    bool debugOk, releaseOk;
  } cases[] = {
      {"https://example.com/api/", true, true},
      {"HTTPS://Example.com/", true, true},
      {"http://127.0.0.1:8780/api/", true, false},
      {"http://localhost/", true, false},
      {"http://[::1]:80/", true, false},
      {"http://example.com/", false, false},
      {"http://127.0.0.1.evil.com/", false, false},
      {"ftp://127.0.0.1/", false, false},
      {"file:///etc/passwd", false, false},
      {"javascript:alert(1)", false, false},
      {"https://exa mple.com/", false, false},
      {"not a url", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(checkWebUrl(c.url, debug).empty(), c.debugOk);
    EXPECT_EQ(checkWebUrl(c.url, release).empty(), c.releaseOk);
  }
  // An origin is made comparable: the host in lower case, path and query cut, and the port written
  // out, so https without a port becomes :443.
  EXPECT_EQ(webOrigin("https://Host.example:8443/a/b?c"), "https://host.example:8443");
  EXPECT_EQ(webOrigin("https://host.example/"), "https://host.example:443");
  EXPECT_EQ(webOrigin("ftp://host/"), "");
}

TEST_F(WebRequestTest, RefusedAddressesCompleteAsNetworkErrors) {
  WebClient strict([this](std::function<void()> a) { queue.post(std::move(a)); }, {false, {}});
  std::optional<WebResponse> out;
  WebRequest r;
  r.url = url("/echo");
  auto t = strict.start(r, [&](const WebResponse& resp) { out = resp; });
  // The refusal comes back as a completion, so it needs the same draining; 500 rounds of 2 ms
  // allow it about one second.
  for (int i = 0; i < 500 && !out; ++i) {
    queue.drain();
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_TRUE(out);
  EXPECT_TRUE(out->networkError);
  EXPECT_NE(out->error.find("plain http"), std::string::npos);
}

}  // namespace
}  // namespace bingo::engine
