#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tools/devserver/dev_server.h"

namespace bingo::testing {

// The local stand-in on a free loopback port, quiet, serving `hotfixDir` as its hot-update and
// picture files; started when made (a failed start fails the test) and stopped when it goes.
// The test that uses it defines BINGO_DEVSERVER_DATA, the stand-in's data folder.
class StandInServer {
 public:
  explicit StandInServer(const std::filesystem::path& hotfixDir) : server_(options(hotfixDir)) {
    std::filesystem::create_directories(hotfixDir);
    std::string error;
    EXPECT_TRUE(server_.start(error)) << error;
  }
  ~StandInServer() { server_.stop(); }
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;

  devserver::DevServer* operator->() { return &server_; }

 private:
  static devserver::DevServerOptions options(const std::filesystem::path& hotfixDir) {
    devserver::DevServerOptions o;
    o.port = 0;
    o.dataDir = BINGO_DEVSERVER_DATA;
    o.hotfixDir = hotfixDir;
    o.log = [](const std::string&) {};
    return o;
  }
  devserver::DevServer server_;
};

}  // namespace bingo::testing
