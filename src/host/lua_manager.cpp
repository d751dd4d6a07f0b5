/*
 * Runs the life of the Lua state: creation, start of the scripts, calls from the host, and
 * closing. createState builds the state with its loader and tasks, and InitStart then loads the
 * bundle, runs Main and attaches the per-frame pump. Close moves all three out of the manager, so
 * later calls find no state. If a script is still running, they wait in retired_ until update
 * finds it finished.
 */
#include "host/lua_manager.h"

#include <lua.hpp>

#include "engine/log.h"
#include "engine/world.h"
#include "foundation/basic_events_dispatcher.h"
#include "host/lua/bindings.h"
#include "host/util.h"

namespace bingo::host {

void LuaLooper::update() {
  if (tasks_) tasks_->Pump(world().time().deltaTime(), world().time().unscaledDeltaTime());
}

void LuaManager::awake() {
  instance = this;
  createState();
}

void LuaManager::createState() {
  // The state comes first because the loader and the tasks are constructed with a reference to it.
  lua_ = std::make_unique<LuaState>();
  loader_ = std::make_unique<LuaLoader>(*lua_);
  tasks_ = std::make_unique<ScriptTasks>(*lua_);
  lua_->SetTasks(tasks_.get());
  lua_settop(lua_->L(), 0);
  lua::RegisterScriptApi(lua_->L());
}

void LuaManager::InitStart() {
  if (!lua_) return;
  loader_->AddSearchPath(Util::DataPath() + "lua");
  loader_->AddBundle("lua/lua.vbund");
  // The global Main is called only when its file ran without failing.
  if (DoFile("Main.lua")) lua_->CallDotted("Main", {});
  // The check keeps a repeated InitStart from adding a second pump.
  if (!loop_) loop_ = engine::WeakRef<LuaLooper>(object().addComponent<LuaLooper>(*tasks_));
}

bool LuaManager::DoFile(std::string_view filename) {
  if (!lua_) return false;
  auto code = loader_->ReadFile(filename);
  if (!code) {
    engine::logLine(engine::LogLevel::Error,
                    ">>>>>【Lua】script not found in the script bundle: " + LuaLoader::EntryName(filename));
    return false;
  }
  return lua_->Run(*code, LuaLoader::EntryName(filename));
}

ScriptResults LuaManager::CallFunction(std::string_view funcName, std::span<const ScriptValue> args) {
  if (!lua_) return {};
  return lua_->CallDotted(funcName, args);
}

void LuaManager::CallFunction(std::string fname, std::function<void(std::vector<ScriptValue>)> func,
                              std::vector<ScriptValue> args) {
  engine::WeakRef<LuaManager> self(this);
  foundation::BasicEventsDispatcher::executeAction(
      [self, fname = std::move(fname), func = std::move(func), args = std::move(args)] {
        std::vector<ScriptValue> results;
        // The manager may be gone by the time this runs; func is then still called, with empty
        // results.
        if (LuaManager* live = self.get()) results = live->CallFunction(fname, args);
        if (func) func(std::move(results));
      });
}

void LuaManager::CallFunctionTS1(std::string fname, std::function<void(std::string)> func, std::string arg) {
  CallFunction(std::move(fname), Util::TextAnswer(std::move(func)), {std::move(arg)});
}

void LuaManager::LuaGC() {
  if (lua_) lua_->FullGC();
}

void LuaManager::Close() {
  if (LuaLooper* loop = loop_.get()) {
    // Cleared before the tasks are moved away, so an update of the pump finds null instead of a
    // dangling pointer.
    loop->tasks_ = nullptr;
    world().destroy(loop);
  }
  loop_ = {};
  Retired old{std::move(loader_), std::move(tasks_), std::move(lua_)};
  if (!old.lua) return;
  // Finalizers run by the close may start tasks: they find none.
  old.lua->SetTasks(nullptr);
  old.lua->MarkClosing();
  if (old.lua->Running()) {
    retired_.push_back(std::move(old));
  } else {
    dispose(old);
  }
}

// The state first: its finalizers may still reach the loader, and the tasks' references are
// released only while it lives.
void LuaManager::dispose(Retired& r) {
  r.lua.reset();
  r.tasks.reset();
  r.loader.reset();
}

void LuaManager::freeRetired() {
  for (auto it = retired_.begin(); it != retired_.end();) {
    if (it->lua->Running()) {
      ++it;
    } else {
      dispose(*it);
      // erase returns the next element, so the loop advances only for entries that stay.
      it = retired_.erase(it);
    }
  }
}

void LuaManager::update() {
  if (!retired_.empty()) freeRetired();
}

void LuaManager::Restart() {
  // Leaves a state without scripts or pump; InitStart has to run again to load them.
  Close();
  createState();
}

void LuaManager::onDestroy() {
  Close();
  freeRetired();
  // Another manager may have taken over the instance since; its pointer is left alone.
  if (instance == this) instance = nullptr;
}

}  // namespace bingo::host
