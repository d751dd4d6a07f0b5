// The hot update's two costs against the standard tools on the same input: the digest check of
// the local files against `md5sum`, and fetching small files against
// `curl --parallel --parallel-max 4`. Each benchmark reports its ratio to the tool.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/world.h"
#include "foundation/basic_events_dispatcher.h"
#include "host/app_facade.h"
#include "host/game_manager.h"
#include "host/util.h"
#include "tools/devserver/dev_server.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A temporary directory that lives as long as the object. Benchmarks declare it first, so it is
// removed after the other locals, such as the server, are gone.
struct ScratchDir {
  ScratchDir() {
    // mkdtemp overwrites the X characters in place, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "bingo-bench-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // destructor.
    fs::remove_all(path, ec);
  }
  fs::path path;
};

// Wall time of a shell command, including starting the shell and the tool. A nonzero exit gives -1
// instead of a time.
double secondsOf(const std::string& command) {
  auto start = Clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Fills the file with the low byte of each generator value. The callers use fixed seeds, so every
// run sees the same contents. The temporary stream closes at the end of its statement, so the file
// is complete on return.
void writeFile(const fs::path& file, std::size_t size, std::mt19937& random) {
  fs::create_directories(file.parent_path());
  std::string bytes(size, '\0');
  for (auto& c : bytes) c = static_cast<char>(random());
  std::ofstream(file, std::ios::binary) << bytes;
}

// 2,000 files of 4 KB to 1 MB (sizes spread evenly on a log scale), read warm from the cache.
void BM_DigestCheckAgainstMd5sum(benchmark::State& state) {
  ScratchDir dir;
  std::mt19937 random(7);
  std::vector<std::string> files;
  std::string list;
  for (int i = 0; i < 2000; ++i) {
    // From 4096 * 256^0 = 4 KB at i = 0 to 4096 * 256 = 1 MB at i = 1999; i = 1000, halfway, gives
    // about 64 KB.
    auto size = static_cast<std::size_t>(4096.0 * std::pow(256.0, i / 1999.0));
    fs::path file = dir.path / ("d" + std::to_string(i % 20)) / ("f" + std::to_string(i));
    writeFile(file, size, random);
    files.push_back(file.string());
    // xargs splits this list at whitespace, so the paths must contain none.
    list += file.string() + "\n";
  }
  std::ofstream(dir.path / "list") << list;
  const std::string md5sum = "xargs -a " + (dir.path / "list").string() + " md5sum > /dev/null";
  secondsOf(md5sum);  // warm the cache
  double ours = 0, tool = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    for (const auto& f : files) benchmark::DoNotOptimize(bingo::host::Util::Md5file(f));
    double s = std::chrono::duration<double>(Clock::now() - start).count();
    // Only our pass counts as the iteration's time. The tool runs in the same iteration, so both
    // totals cover the same number of passes over the same files.
    state.SetIterationTime(s);
    ours += s;
    tool += secondsOf(md5sum);
  }
  // Speed relative to md5sum: 1 is as fast, above 1 faster.
  state.counters["speed_vs_md5sum"] = tool / ours;
}
// The fixed count also bounds the md5sum runs, whose time the library is never told about.
BENCHMARK(BM_DigestCheckAgainstMd5sum)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// 500 files of 1 to 8 KB fetched by one pass of the hot update from the stand-in on loopback.
void BM_FetchSmallFilesAgainstCurl(benchmark::State& state) {
  using namespace bingo;
  ScratchDir dir;
  std::mt19937 random(11);
  const fs::path served = dir.path / "served";
  std::vector<std::string> lines;
  std::string curlConfig;
  for (int i = 0; i < 500; ++i) {
    std::string path = "res/" + std::to_string(i % 10) + "/f" + std::to_string(i) + ".bin";
    // Sizes run from 1024 to 8191 bytes: i = 10 gives 1024 + 7330 % 7168 = 1186.
    writeFile(served / path, 1024 + (static_cast<std::size_t>(i) * 733) % 7168, random);
    // Each line is "path|md5"; the path is cut out again at the bar when the curl list is built.
    lines.push_back(path + "|" + host::Util::Md5file((served / path).string()));
  }
  devserver::DevServerOptions options;
  // Port 0 is the usual request for any free port, so the base URL is read only after the server
  // has started.
  options.port = 0;
  options.dataDir = served;
  options.hotfixDir = served;
  options.log = [](const std::string&) {};
  devserver::DevServer server(options);
  std::string error;
  if (!server.start(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::string base = server.baseUrl() + "hotfix/";
  for (const auto& line : lines) {
    std::string path = line.substr(0, line.find('|'));
    // One url and output pair per file. curl writes to its own folder, apart from the client's
    // data path.
    curlConfig += "url = \"" + base + path + "\"\noutput = \"" + (dir.path / "curl" / path).string() + "\"\n";
  }
  std::ofstream(dir.path / "curl.cfg") << curlConfig;
  const std::string curl = "curl -s --no-progress-meter --create-dirs --parallel --parallel-max 4 -K " +
                           (dir.path / "curl.cfg").string() + " 2>/dev/null";

  host::Util::SetFolders((dir.path / "client").string(), (dir.path / "app").string());
  host::AppFacade::Restart();
  host::HotUpdatePorts ports;
  ports.security = engine::WebSecurity{true, {}};
  // The ports are set before the manager is created below.
  host::GameManager::SetHotUpdatePorts(ports);
  engine::World world;
  world.createObject("GameMain")->addComponent<foundation::BasicEventsDispatcher>();
  auto* game = host::AppFacade::Instance().AddManager<host::GameManager>("GameManager");
  const std::string dataPath = host::Util::DataPath();

  double ours = 0, tool = 0;
  for (auto _ : state) {
    // Both download folders are emptied before the clock starts, so each pass begins with no files
    // from the last one and the removal is not timed.
    fs::remove_all(dataPath);
    fs::remove_all(dir.path / "curl");
    auto start = Clock::now();
    game->CheckUpdateRes(lines, base, "1", dataPath);
    game->BeginDownloadFile();
    // Frames run back to back rather than at 60 per second, so no frame wait is added to the
    // download time. The yield lets other threads, such as the server's, use the core.
    while (!game->IsHttpDownloadCompleted()) {
      world.tick(1.0f / 60.0f);
      std::this_thread::yield();
    }
    double s = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(s);
    ours += s;
    tool += secondsOf(curl);
  }
  // Time relative to curl: 1 is as fast, above 1 slower.
  state.counters["time_vs_curl"] = ours / tool;
  // The destroy is followed by one zero-length frame and only then by the facade restart, all
  // while the world and the server still exist.
  world.destroy(world.find("GameMain"));
  world.tick(0.0f);
  host::AppFacade::Restart();
}
BENCHMARK(BM_FetchSmallFilesAgainstCurl)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
