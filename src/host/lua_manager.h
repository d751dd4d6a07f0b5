#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/weak_ref.h"
#include "host/lua_loader.h"
#include "host/lua_state.h"
#include "host/manager.h"
#include "host/script_tasks.h"

namespace bingo::host {

class LuaManager;

// The per-frame script pump: resumes the script tasks whose wait is over.
class LuaLooper final : public engine::Component {
 public:
  explicit LuaLooper(ScriptTasks& tasks) : tasks_(&tasks) {}

 protected:
  void update() override;

 private:
  friend class LuaManager;
  ScriptTasks* tasks_;
};

// Owns the script state: creates it with the script API registered, loads the scripts from the
// script bundle, starts them and calls into them by name.
class LuaManager final : public Manager {
 public:
  static inline LuaManager* instance = nullptr;
  ~LuaManager() override {
    if (instance == this) instance = nullptr;
  }

  LuaState* GetLuaState() const { return lua_.get(); }
  LuaLoader* Loader() const { return loader_.get(); }
  ScriptTasks* Tasks() const { return tasks_.get(); }

  // Adds the search path and the script bundle, runs "Main.lua" and its global "Main", and
  // attaches the per-frame pump.
  void InitStart();
  // Runs a script file from the bundle ("Logic/Game"); false (logged) when missing or failing.
  bool DoFile(std::string_view filename);
  // A global function by its dotted name; none when it is missing (logged) or fails.
  ScriptResults CallFunction(std::string_view funcName, std::span<const ScriptValue> args = {});
  // The arguments by reference: by value they would be the seventh and eighth argument words,
  // passed on the stack and copied again at each layer of this often-used call.
  ScriptResults CallFunction(std::string_view module, std::string_view func,
                             const std::span<const ScriptValue>& args) {
    if (!lua_) return {};
    return lua_->Call(module, func, args);
  }
  // Queued to the main thread: looks the function up when the action runs and hands its results
  // (none when missing) to `func` when set.
  void CallFunction(std::string fname, std::function<void(std::vector<ScriptValue>)> func,
                    std::vector<ScriptValue> args);
  void CallFunctionTS1(std::string fname, std::function<void(std::string)> func, std::string arg);
  void LuaGC();
  // Destroys the pump and disposes the state; later calls find no functions. Called while a
  // script runs (the script closing its own host), the state is freed once that script frame
  // has returned: until then it runs nothing more.
  void Close();
  // A fresh state with the script API (after a hot update): closes the old one first.
  void Restart();

 protected:
  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  void createState();

  // A closed state that a script frame still runs in, with what it refers to, freed in that
  // order once no frame runs in it.
  // (Members are destroyed last first.)
  struct Retired {
    std::unique_ptr<LuaLoader> loader;
    std::unique_ptr<ScriptTasks> tasks;
    std::unique_ptr<LuaState> lua;
  };
  static void dispose(Retired& r);
  void freeRetired();

  std::vector<Retired> retired_;
  std::unique_ptr<LuaLoader> loader_;
  std::unique_ptr<ScriptTasks> tasks_;
  std::unique_ptr<LuaState> lua_;
  engine::WeakRef<LuaLooper> loop_;
};

}  // namespace bingo::host
