/*
 * Drives the loading bar through one shared task: ChangeProgress stops the task before it and
 * starts ProgressTask, which raises tempProgress frame by frame and, when the loading is over,
 * hands on to StartLogin. The static entry points reach the panel through StaticUIManager and
 * leave it alone while it is absent.
 */
#include "ui/load_panel.h"

#include <algorithm>
#include <cmath>

#include "data/constants_tool.h"
#include "data/game_data.h"
#include "engine/build_config.h"
#include "engine/world.h"
#include "foundation/basic_events_dispatcher.h"
#include "host/game_manager.h"
#include "net/common_server.h"
#include "net/http_api_manager.h"
#include "net/net_services.h"
#include "ui/static_ui_manager.h"

namespace bingo::ui {

namespace {

// Without an HTTP manager the device part is empty and the body begins with the line break before
// AppVersion.
std::string contactBody(std::string_view position) {
  net::HttpAPIManager* api = net::HttpAPIManager::Instance();
  return (api ? api->GetDeviceInfo() : std::string()) + "\r\nAppVersion:" + data::ConstantsTool::GetVersionCode() +
         "\r\nID:" + data::GameData::UserID() + "\r\nPosition:" + std::string(position);
}

}  // namespace

LoadPanel* LoadPanel::Instance() {
  StaticUIManager* manager = StaticUIManager::Instance();
  return manager ? manager->panel_load : nullptr;
}

bool LoadPanel::Bind() {
  engine::SceneObject& root = object();
  loadingPanel = root.find("loading");
  processPanel = root.find("loading/process");
  progressImg = root.findComponent<engine::ui::Image>("loading/process/img_progress");
  txt_log = root.findComponent<engine::ui::Text>("loading/process/txt_log");
  log = root.find("loading/log");
  btn_contact = root.findComponent<engine::ui::Button>("loading/btn_contact");
  if (!loadingPanel || !processPanel || !progressImg || !txt_log || !log || !btn_contact) return false;
  log->setActive(engine::kDebugBuild);
  btn_contact->onClick().add([] {
    net::NetServices::Get().reactions->ContactUS(kContactPosition, contactBody(kContactPosition), 0);
  });
  return true;
}

void LoadPanel::start() {
  tempProgress = 0.0f;
  // At 0.2 per second the bar reaches this first 10% in about half a second.
  ChangeProgress(0.1f, {}, false);
}

std::string LoadPanel::PercentText(float fill) {
  return std::to_string(std::lround(fill * 100.0f)) + "%";
}

void LoadPanel::refresh() {
  // A frame's step can carry tempProgress past its target, so the fill is clamped to the bar's
  // range.
  const float fill = std::clamp(tempProgress, 0.0f, 1.0f);
  if (progressImg) progressImg->setFillAmount(fill);
  if (txt_log) txt_log->setText(PercentText(fill));
}

void LoadPanel::ChangeProgress(float maxProgress, std::string_view /*log*/, bool isOver) {
  LoadPanel* self = Instance();
  // An inactive panel ignores the request, and a task that is already running keeps its old
  // target.
  if (!self || !self->object().activeInHierarchy()) return;
  // Two tasks at once would both add to tempProgress and fight over its final value.
  self->world().tasks().stop(progressTask);
  progressTask = self->startTask(self->ProgressTask(maxProgress, isOver));
}

engine::Task LoadPanel::ProgressTask(float maxProgress, bool isOver) {
  // From 0.1 to 0.6 takes about 2.5 seconds. A target at or below the current value skips the
  // loop, and the bar then jumps straight to it.
  while (tempProgress < maxProgress) {
    co_await engine::endOfFrame();
    tempProgress += kSpeed * world().time().deltaTime();
    refresh();
  }
  tempProgress = maxProgress;
  refresh();
  if (!isOver) co_return;
  // The wait is part of this task, so another ChangeProgress within it also cancels the login.
  co_await engine::waitSeconds(kLoginDelay);
  StartLogin();
}

void LoadPanel::ResetProgressLogin() {
  if (LoadPanel* self = Instance()) {
    // Zeroed here as well because ChangeProgress returns early on an inactive panel.
    self->tempProgress = 0.0f;
    self->refresh();
  }
  ChangeProgress(0.0f, {}, false);
}

void LoadPanel::OpenLoadPanel() {
  if (LoadPanel* self = Instance(); self && self->loadingPanel) self->loadingPanel->setActive(true);
}

void LoadPanel::CloseLoadPanel() {
  if (LoadPanel* self = Instance(); self && self->loadingPanel) self->loadingPanel->setActive(false);
}

bool LoadPanel::IsLoadPanelOpen() {
  LoadPanel* self = Instance();
  return self && self->loadingPanel && self->loadingPanel->activeSelf();
}

void LoadPanel::LoginFinish() {
  CloseLoadPanel();
  net::CommonServer::Instance().SendLogin();
}

void LoadPanel::StartLogin() {
  // Decided before queueing: a token stored later does not change which login runs.
  const bool guest = data::GameData::PlayerAuth().empty();
  // Queued: the scripts' login runs in the main-thread step, outside this task.
  foundation::BasicEventsDispatcher::executeAction([guest] {
    if (guest) {
      host::GameManager::Scripts().GuestLogin();
    } else {
      host::GameManager::Scripts().AutoLogin();
    }
  });
}

}  // namespace bingo::ui
