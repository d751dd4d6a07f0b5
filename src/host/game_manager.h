#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/task.h"
#include "engine/web_request.h"
#include "host/hot_update_list.h"
#include "host/manager.h"
#include "host/script_layer.h"

namespace bingo::host {

enum class DownloadStatus : std::int32_t { None = 0, Fail = 1, Doing = 2 };

// What the hot update needs from the rest of the app. Unset entries fall back to the build's
// settings (hot-update type, local address) or do nothing.
struct HotUpdatePorts {
  std::function<std::string()> upgradeWebUrl;  // the upgrade check's base URL, ending in "/"
  std::function<int()> hotFixType;             // 1 none, 2 local server, 3 game server
  std::function<std::string()> localServer;    // "HOST:PORT" of the local hot-update server
  std::function<void(float, std::string_view)> changeProgress;
  std::function<void(std::string_view)> showTips;
  std::function<void()> finished;  // the update is through; the bundle loader starts next
  engine::WebSecurity security = engine::defaultWebSecurity();
  // The list request's and every transfer's time-outs (connect, reply headers, stalled body).
  int timeoutSeconds = 30;
};

// Brings the scripts and resources up to date (the hot update), then starts the bundle loader
// and the scripts; at quit it closes the script environment and aborts every transfer.
class GameManager final : public Manager {
 public:
  static inline bool initialize = false;
  // Every web client of the process keeps to this many connections per host.
  static constexpr int httpConnectionLimitPerHost = 4;
  static constexpr int download_http_client_count = 4;
  // A file that never arrives intact ends the update instead of looping for good.
  static constexpr int kMaxPasses = 8;
  static constexpr int kMaxPassesWithoutProgress = 3;

  ~GameManager() override;

  // The creation step: survive scene changes, system sleep setting, 60 frames per second,
  // 4 connections per host.
  void Init();
  // Starts (or restarts) the hot update: copy step when needed, list step, load passes.
  void CheckExtractResource();
  bool IsCopyFinish() const;
  // Builds the download lists of a pass; true when something differs from the list.
  bool CheckUpdateRes(const std::vector<std::string>& files, const std::string& url,
                      const std::string& random, const std::string& dataPath);
  // Hands the pass's files to the transfer layer, which keeps four running.
  void BeginDownloadFile();
  bool IsHttpDownloadCompleted() const;
  void RefreshProgress();
  // Cancels every transfer and waits until none runs any more.
  void ClearAllRequest();
  bool FileWrite(const std::string& fileOut, std::string_view bytes);
  bool FileWriteText(const std::string& fileOut, std::string_view text) { return FileWrite(fileOut, text); }
  bool FileCopy(const std::string& fileIn, const std::string& fileOut);
  void ShowExceptionError(std::string_view message);
  void WWWDownloadFailed();
  void OnResourceInited();
  // Starts the scripts in a fresh state: InitStart, "Logic/Game", Game.OnInitOK; then
  // `initialize` is true.
  void OnInitialize();

  DownloadStatus download_status() const { return download_status_; }
  const std::vector<std::string>& UrlsOfPass() const { return list_need_update_urls; }
  int CurrentDownCount() const { return current_down_count.load(); }
  int Passes() const { return passes_; }
  float Progress() const { return progress_; }

  static void SetLostConnectHandler(std::function<void()> handler);
  // The lost-connection handling (logged when the app set none).
  static void LostConnect();
  static void SetHotUpdatePorts(HotUpdatePorts ports);
  static const HotUpdatePorts& Ports();
  static ScriptContract& Scripts();

 protected:
  void awake() override { Init(); }
  void update() override;
  void onDestroy() override;

 private:
  engine::Task CopyStep();
  engine::Task ListStep();
  engine::Task LoadStep(std::vector<std::string> files, std::string url, std::string stamp,
                        std::string dataPath);
  void DownloadAndSaveFile(const std::string& url, const std::string& file, const std::string& digest);
  void logFromWorker(std::string line, bool error);
  engine::WebClient& client();

  std::vector<std::string> list_need_update_urls;
  std::vector<std::string> list_need_update_path;
  std::vector<std::string> list_need_update_md5;
  std::atomic<int> current_http_count{0};
  int current_file_index = 0;
  std::atomic<int> current_down_count{0};
  DownloadStatus download_status_ = DownloadStatus::None;

  // Every pass and every restart has its own number: a completion of an older one counts nothing.
  std::atomic<std::uint64_t> generation_{0};
  std::atomic<int> passSucceeded_{0};
  int passes_ = 0;
  int passesWithoutProgress_ = 0;
  float progress_ = 0.0f;
  std::unique_ptr<engine::WebClient> web_;
};

}  // namespace bingo::host
