#include "host/game_manager.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <future>
#include <system_error>
#include <unordered_map>

#include "data/constants_tool.h"
#include "data/game_data.h"
#include "engine/durable_file.h"
#include "engine/log.h"
#include "engine/owner_only_files.h"
#include "engine/world.h"
#include "foundation/basic_events_dispatcher.h"
#include "foundation/language_text.h"
#include "foundation/qv_debug.h"
#include "host/app_const.h"
#include "host/app_facade.h"
#include "host/lua_manager.h"
#include "host/lua_script_layer.h"
#include "host/resource_manager.h"
#include "host/util.h"

namespace bingo::host {

namespace {

namespace fs = std::filesystem;
using foundation::QVDebug;

constexpr const char* kTag = ">>>>>【热更】";
constexpr const char* kLoading = "Loading resource";

// A function-local static is built on first use, so the handler can be set before any GameManager
// exists.
std::function<void()>& lostConnectHandler() {
  static std::function<void()> handler;
  return handler;
}

HotUpdatePorts& ports() {
  static HotUpdatePorts p;
  return p;
}

void logError(const std::string& text) {
  engine::logLine(engine::LogLevel::Error, kTag + text);
}

void logRefusals(const FileList& list) {
  for (const std::string& refusal : list.refused) logError("refused listed path " + refusal);
}

std::string folderOf(const std::string& path) {
  return fs::path(path).parent_path().string();
}

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

// The client goes first, while the counters that its completions touch are still alive.
GameManager::~GameManager() {
  web_.reset();
}

void GameManager::Init() {
  object().markPersistent();
  world().settings().sleepTimeout = engine::AppSettings::kSystemSleep;
  world().settings().targetFrameRate = AppConst::GameFrameRate;
  engine::setConnectionsPerHost(httpConnectionLimitPerHost);
}

// Builds the client on first use and again after each ClearAllRequest. The security settings are
// read at that moment, so changed ports take effect only with the next client.
engine::WebClient& GameManager::client() {
  if (!web_) {
    // Completions run on the transfer thread: they only touch the atomic counters and queue
    // everything else to the main thread.
    web_ =
        std::make_unique<engine::WebClient>([](std::function<void()> action) { action(); }, Ports().security);
    web_->setMaxActive(download_http_client_count);
  }
  return *web_;
}

// The generation goes up before the abort, so a completion that runs during it sees a foreign
// number and returns without counting. The count is zeroed last, when no completion is left to
// change it.
void GameManager::ClearAllRequest() {
  ++generation_;
  web_.reset();  // aborts and joins: no transfer writes into the data folder afterwards
  current_http_count = 0;
}

void GameManager::CheckExtractResource() {
  stopAllTasks();
  ClearAllRequest();
  download_status_ = DownloadStatus::None;
  fetched_.clear();
  passes_ = 0;
  passesWithoutProgress_ = 0;
  progress_ = 0.3f;
  if (Ports().changeProgress) Ports().changeProgress(0.3f, kLoading);
  if (IsCopyFinish()) {
    QVDebug::LogConcat(kTag, "资源已解压");
    startTask(ListStep());
  } else {
    QVDebug::LogConcat(kTag, "资源未解压");
    startTask(CopyStep());
  }
}

// Compares the version in tag.txt with the app's. CopyStep writes that file last, so a missing tag
// means that the copy never finished. An empty app has nothing to copy and counts as finished.
bool GameManager::IsCopyFinish() const {
  if (LuaConst::isEmptyApp) return true;
  auto text = Util::GetFileText(Util::DataPath() + "tag.txt");
  if (!text) return false;
  std::string trimmed = HotUpdateList::Trim(*text);
  int version = 0;
  auto [end, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), version);
  // from_chars stops at the first non-digit, so "12a" would pass as 12 without the end check; here
  // it becomes version 0.
  if (ec != std::errc() || end != trimmed.data() + trimmed.size()) version = 0;
  bool same = version == data::ConstantsTool::GetAppVersion();
  QVDebug::LogConcat(kTag, "tag ", version, " app ", data::ConstantsTool::GetAppVersion(),
                     same ? " same" : " differ");
  return same;
}

engine::Task GameManager::CopyStep() {
  const std::string dataPath = Util::DataPath();
  const std::string content = Util::AppContentPath();
  std::error_code ec;
  if (fs::exists(dataPath, ec)) {
    QVDebug::LogConcat(kTag, "删除目录 ", dataPath);
    fs::remove_all(dataPath, ec);
  }
  if (!OpenDataFolder(dataPath) || !FileCopy(content + "files.txt", dataPath + "files.txt")) {
    WWWDownloadFailed();
    co_return;
  }
  co_await engine::endOfFrame();
  auto text = Util::GetFileText(dataPath + "files.txt");
  const FileList list = HotUpdateList::Parse(HotUpdateList::SplitLines(text.value_or("")));
  logRefusals(list);
  for (const FileListEntry& entry : list.entries) {
    if (!Reported(engine::copyFileDurably(content + entry.relative, *data_, entry.relative))) {
      WWWDownloadFailed();
      co_return;
    }
    co_await engine::endOfFrame();
  }
  co_await engine::waitUnscaledSeconds(0.1f);
  const std::string tag = dataPath + "tag.txt";
  if (!FileWriteText(tag, std::to_string(data::ConstantsTool::GetAppVersion()))) {
    WWWDownloadFailed();
    co_return;
  }
  QVDebug::LogConcat(kTag, "解压完成 ", tag);
  startTask(ListStep());
}

engine::Task GameManager::ListStep() {
  const int type = Ports().hotFixType ? Ports().hotFixType() : data::ConstantsTool::GetHotFixdType();
  if (type == 1) {
    QVDebug::LogConcat(kTag, "不进行热更");
    OnResourceInited();
    co_return;
  }
  QVDebug::LogConcat(kTag, data::ConstantsTool::IsDebuger ? "Debuger" : "Release");
  std::string url;
  if (type == 2) {
    std::string local = Ports().localServer ? Ports().localServer() : data::GameData::Serverip();
    url = "http://" + local + "/Android/StreamingAssets/";
  } else if (Ports().upgradeWebUrl) {
    url = Ports().upgradeWebUrl();
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::string stamp = HotUpdateList::Stamp(local);
  const std::string listUrl = url + "files.txt?v=" + stamp;
  QVDebug::LogConcat(kTag, "请求文件列表 ", listUrl);

  struct Reply {
    std::atomic<bool> done{false};
    engine::WebResponse response;
  };
  auto reply = std::make_shared<Reply>();
  engine::WebRequest request;
  request.url = listUrl;
  request.timeoutMilliseconds = std::int64_t{Ports().timeoutSeconds} * 1000;
  request.headers = {{"Connection", "keep-alive"}};
  client().start(std::move(request), [reply](const engine::WebResponse& r) {
    reply->response = r;
    reply->done = true;
  });
  while (!reply->done.load()) co_await engine::nextFrame();

  const std::string dataPath = Util::DataPath();
  if (!OpenDataFolder(dataPath)) {
    WWWDownloadFailed();
    co_return;
  }
  if (reply->response.failed()) {
    logError("file list request failed: " + reply->response.error);
    WWWDownloadFailed();
    co_return;
  }
  // The list reaches the disk with the first pass's files, in the same flush.
  batch_ = std::make_shared<engine::DownloadBatch>(data_);
  if (!Reported(batch_->WritePart("files.txt", reply->response.body))) {
    WWWDownloadFailed();
    co_return;
  }
  std::vector<std::string> lines = HotUpdateList::SplitLines(reply->response.body);
  startTask(LoadStep(std::move(lines), url, stamp, dataPath));
}

engine::Task GameManager::LoadStep(std::vector<std::string> files, std::string url, std::string stamp,
                                   std::string dataPath) {
  for (;;) {
    const bool differs = CheckUpdateRes(files, url, stamp, dataPath);
    if (!differs && download_status_ == DownloadStatus::Fail) co_return;
    if (differs) {
      download_status_ = DownloadStatus::Doing;
      lastSuccessMs_ = nowMs();
      while (!IsHttpDownloadCompleted()) {
        if (PassStalled()) {
          logError("pass ended early: downloads keep failing and none succeeded for " +
                   std::to_string(Ports().passStallSeconds) + " s");
          ClearAllRequest();
          break;
        }
        BeginDownloadFile();
        co_await engine::endOfFrame();
      }
    }
    // What arrived goes to disk together, off the main thread.
    if (batch_->Waiting() > 0) {
      auto batch = batch_;
      auto commit = std::async(std::launch::async, [batch] { return batch->Commit(); });
      while (commit.wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_await engine::nextFrame();
      NoteCommitted(commit.get());
    }
    if (!differs) {
      QVDebug::LogConcat(kTag, "检查完成，启动脚本环境");
      download_status_ = DownloadStatus::None;
      ClearAllRequest();
      OnResourceInited();
      co_return;
    }
    ++passes_;
    passesWithoutProgress_ = passSucceeded_.load() > 0 ? 0 : passesWithoutProgress_ + 1;
    const bool tooLarge = passTooLarge_.load();
    if (tooLarge || passesWithoutProgress_ >= kMaxPassesWithoutProgress || passes_ >= kMaxPasses) {
      logError(tooLarge ? std::string("update given up: a listed file is larger than ") +
                              std::to_string(Ports().maxFileBytes) + " bytes"
                        : "update given up after " + std::to_string(passes_) + " passes (" +
                              std::to_string(passesWithoutProgress_) + " without progress)");
      download_status_ = DownloadStatus::Fail;
      ClearAllRequest();
      WWWDownloadFailed();
      co_return;
    }
  }
}

void GameManager::NoteCommitted(const engine::DownloadBatch::Committed& committed) {
  for (const auto& failure : committed.failures) {
    logError(failure.error);
    --passSucceeded_;
    if (failure.diskFull) ShowExceptionError(failure.error);
  }
  std::unordered_map<std::string, std::size_t> indexOf;
  for (std::size_t i = 0; i < list_need_update_target.size(); ++i) indexOf[list_need_update_target[i]] = i;
  for (const std::string& target : committed.targets)
    if (auto at = indexOf.find(target); at != indexOf.end()) fetched_[target] = list_need_update_md5[at->second];
}

bool GameManager::PassStalled() const {
  return failuresSinceSuccess_.load() > 0 &&
         nowMs() - lastSuccessMs_.load() >= std::int64_t{Ports().passStallSeconds} * 1000;
}

bool GameManager::OpenDataFolder(const std::string& dataPath) {
  std::string error;
  data_ = engine::ConfinedFolder::Open(dataPath, error);
  if (data_) return true;
  logError(error);
  return false;
}

bool GameManager::CheckUpdateRes(const std::vector<std::string>& files, const std::string& url,
                                 const std::string& random, const std::string& dataPath) {
  if (download_status_ == DownloadStatus::Fail) return false;
  ClearAllRequest();
  current_http_count = 0;
  current_file_index = 0;
  current_down_count = 0;
  passSucceeded_ = 0;
  failuresSinceSuccess_ = 0;
  passTooLarge_ = false;
  list_need_update_urls.clear();
  list_need_update_path.clear();
  list_need_update_target.clear();
  list_need_update_md5.clear();
  if (!data_ && !OpenDataFolder(dataPath)) return false;
  // A batch with the list still waiting takes the pass's files too.
  if (!batch_ || batch_->Waiting() == 0) batch_ = std::make_shared<engine::DownloadBatch>(data_);
  const FileList list = HotUpdateList::Parse(files);
  logRefusals(list);
  std::error_code ec;
  for (const FileListEntry& entry : list.entries) {
    const std::string local = dataPath + entry.relative;
    // The data folder takes the listed shape: a file or link where a folder goes is removed.
    auto [folderPart, name] = engine::ConfinedFolder::SplitName(entry.relative);
    const int folder = batch_->Folder(folderPart, ec);
    if (folder < 0) logError("cannot make the folder of " + local + ": " + ec.message());
    batch_->DiscardPart(entry.relative);
    using Entry = engine::ConfinedFolder::Entry;
    const Entry present = folder >= 0 ? engine::ConfinedFolder::EntryAt(folder, name) : Entry::None;
    if (present == Entry::File) {
      // A file this update fetched and checked as it arrived need not be read again.
      auto fetched = fetched_.find(entry.relative);
      if (fetched != fetched_.end() && fetched->second == entry.digest) continue;
      if (Util::Md5file(local) == entry.digest) continue;
    }
    if (present != Entry::None) {
      QVDebug::LogConcat(kTag, "删除文件 ", local);
      if (std::error_code removed = engine::ConfinedFolder::RemoveAt(folder, name))
        logError("cannot remove " + local + ": " + removed.message());
    }
    list_need_update_urls.push_back(url + entry.path + "?v=" + random);
    list_need_update_path.push_back(local);
    list_need_update_target.push_back(entry.relative);
    list_need_update_md5.push_back(entry.digest);
  }
  QVDebug::LogConcat(kTag, "需要下载的文件数 ", list_need_update_urls.size());
  progress_ = list_need_update_urls.empty() ? 0.8f : 0.3f;
  return !list_need_update_urls.empty();
}

// Failed transfers count as finished too, so true does not mean that the files arrived; the next
// CheckUpdateRes finds that out. Fail also gives true, which releases waiting loops.
bool GameManager::IsHttpDownloadCompleted() const {
  return download_status_ == DownloadStatus::Fail ||
         current_down_count.load() >= static_cast<int>(list_need_update_urls.size());
}

void GameManager::BeginDownloadFile() {
  if (IsHttpDownloadCompleted()) return;
  while (current_file_index < static_cast<int>(list_need_update_urls.size())) {
    const auto i = static_cast<std::size_t>(current_file_index++);
    DownloadAndSaveFile(list_need_update_urls[i], list_need_update_path[i], list_need_update_target[i],
                        list_need_update_md5[i]);
  }
}

void GameManager::DownloadAndSaveFile(const std::string& url, const std::string& file, const std::string& target,
                                      const std::string& digest) {
  if (url.empty() || file.empty() || folderOf(file).empty() || !batch_) return;
  QVDebug::LogConcat(kTag, "开始下载 ", url);
  engine::WebRequest request;
  request.url = url;
  request.headers = {{"Connection", "keep-alive"}};
  request.downloadTo = target;
  request.batch = batch_;
  request.expectedMd5 = digest;
  request.maxBytes = Ports().maxFileBytes;
  request.connectTimeoutMilliseconds = std::int64_t{Ports().timeoutSeconds} * 1000;
  request.stallSeconds = Ports().timeoutSeconds;
  ++current_http_count;
  const std::uint64_t generation = generation_.load();
  client().start(std::move(request), [this, generation, url](const engine::WebResponse& r) {
    if (generation != generation_.load()) return;
    --current_http_count;
    if (r.failed()) {
      ++failuresSinceSuccess_;
      if (r.tooLarge) passTooLarge_ = true;
      logFromWorker("download failed " + url + ": " + r.error, true);
      if (r.diskFull) {
        engine::WeakRef<GameManager> self(this);
        std::string message = r.error;
        foundation::BasicEventsDispatcher::executeAction([self, message] {
          if (GameManager* live = self.get()) live->ShowExceptionError(message);
        });
      }
    } else {
      ++passSucceeded_;
      failuresSinceSuccess_ = 0;
      lastSuccessMs_ = nowMs();
      logFromWorker("下载完成 " + url, false);
    }
    ++current_down_count;
  });
}

// The queued action holds the text but not `this`, so it may run after the manager is gone.
void GameManager::logFromWorker(std::string line, bool error) {
  foundation::BasicEventsDispatcher::executeAction([line = std::move(line), error] {
    if (error) {
      logError(line);
    } else {
      QVDebug::LogConcat(kTag, line);
    }
  });
}

void GameManager::update() {
  if (download_status_ == DownloadStatus::Doing) RefreshProgress();
}

// Downloads fill the range from 0.3 to 0.8: 3 of 10 finished files give 0.3 + 0.5 * 0.3 = 0.45.
// Each pass starts again at 0.3, and an empty list gives 0.8.
void GameManager::RefreshProgress() {
  const auto n = list_need_update_urls.size();
  float value = 0.8f;
  if (n >= 1) {
    value = 0.3f + 0.5f * static_cast<float>(current_down_count.load()) / static_cast<float>(n);
    value = std::clamp(value, 0.3f, 0.8f);
  }
  progress_ = value;
  if (Ports().changeProgress) Ports().changeProgress(value, kLoading);
}

bool GameManager::FileWrite(const std::string& fileOut, std::string_view bytes) {
  return Reported(engine::writeFileDurably(fileOut, bytes));
}

bool GameManager::FileCopy(const std::string& fileIn, const std::string& fileOut) {
  return Reported(engine::copyFileDurably(fileIn, fileOut));
}

bool GameManager::Reported(const std::string& error) {
  if (error.empty()) return true;
  logError(error);
  ShowExceptionError(error);
  return false;
}

// Recognises a full disk by the exact text "Disk full" in the message, so it depends on the
// engine's wording. Other errors show nothing here.
void GameManager::ShowExceptionError(std::string_view message) {
  if (message.empty() || message.find("Disk full") == std::string_view::npos) return;
  if (Ports().showTips) Ports().showTips("Disk full, failed to start game.");
}

// Only reports the failure; it neither stops tasks nor changes the status, so each caller has to
// end its own step.
void GameManager::WWWDownloadFailed() {
  QVDebug::LogAlwaysConcat(kTag, "下载失败，弹出断网重连");
  LostConnect();
}

void GameManager::LostConnect() {
  if (lostConnectHandler()) {
    lostConnectHandler()();
  } else {
    engine::logLine(engine::LogLevel::Error, ">>>>>【App】lost connection (no handler in this build)");
  }
}

// The weak reference covers the case that this manager is destroyed before the resource manager
// calls back. Without a resource manager the scripts are not started, and it ends as a failed
// download.
void GameManager::OnResourceInited() {
  if (Ports().finished) Ports().finished();
  if (Ports().changeProgress) Ports().changeProgress(0.8f, kLoading);
  if (auto* resources = AppFacade::Instance().GetManager<ResourceManager>(ManagerName::Resource)) {
    engine::WeakRef<GameManager> self(this);
    resources->Initialize(AppConst::AssetPath, [self] {
      QVDebug::LogConcat(kTag, "热更新完成，开始登录");
      if (GameManager* live = self.get()) live->OnInitialize();
    });
    return;
  }
  logError("热更新出错: no ResourceManager");
  WWWDownloadFailed();
}

void GameManager::OnInitialize() {
  if (host::LuaManager* lua = LuaManager()) {
    // The state that ran before the update read the old scripts: start from a fresh one.
    lua->Restart();
    lua->InitStart();
    lua->DoFile("Logic/Game");
  }
  Util::CallFunction("Game", "OnInitOK");
  initialize = true;
  foundation::setLanguageLookup([](std::string_view id) { return Scripts().LanguageText(id); });
}

void GameManager::SetLostConnectHandler(std::function<void()> handler) {
  lostConnectHandler() = std::move(handler);
}

// Replaces the whole set, so entries left unset in `p` lose their earlier values.
void GameManager::SetHotUpdatePorts(HotUpdatePorts p) {
  ports() = std::move(p);
}

const HotUpdatePorts& GameManager::Ports() {
  return ports();
}

ScriptContract& GameManager::Scripts() {
  // The layer is declared first because the contract keeps a pointer to it; statics are destroyed
  // in reverse order, so it also outlives the contract.
  static LuaScriptLayer layer;
  static ScriptContract contract(&layer);
  return contract;
}

void GameManager::onDestroy() {
  stopAllTasks();
  ClearAllRequest();
  foundation::setLanguageLookup(nullptr);
  if (host::LuaManager* lua = AppFacade::Instance().GetManager<host::LuaManager>(ManagerName::Lua))
    lua->Close();
  initialize = false;
  QVDebug::LogAlwaysConcat(">>>>>【App】GameManager destroyed");
}

}  // namespace bingo::host
