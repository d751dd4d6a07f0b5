#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/scene_object.h"
#include "engine/weak_ref.h"
#include "engine/world.h"

namespace bingo::host {

class IMessage {
 public:
  virtual ~IMessage() = default;
  virtual const std::string& Name() const = 0;
  virtual const std::any& Body() const = 0;
  virtual void SetBody(std::any body) = 0;
  virtual const std::string& Type() const = 0;
  virtual void SetType(std::string type) = 0;
  virtual std::string ToString() const = 0;
};

class Message final : public IMessage {
 public:
  explicit Message(std::string name) : m_name(std::move(name)) {}
  Message(std::string name, std::any body) : m_name(std::move(name)), m_body(std::move(body)) {}
  Message(std::string name, std::any body, std::string type)
      : m_name(std::move(name)), m_type(std::move(type)), m_body(std::move(body)) {}

  const std::string& Name() const override { return m_name; }
  const std::any& Body() const override { return m_body; }
  void SetBody(std::any body) override { m_body = std::move(body); }
  const std::string& Type() const override { return m_type; }
  void SetType(std::string type) override { m_type = std::move(type); }
  std::string ToString() const override;

 private:
  std::string m_name;
  std::string m_type;
  std::any m_body;
};

class ICommand {
 public:
  virtual ~ICommand() = default;
  virtual void Execute(const IMessage& message) = 0;
};

class ControllerCommand : public ICommand {
 public:
  void Execute(const IMessage&) override {}
};

class IView {
 public:
  virtual ~IView() = default;
  virtual void OnMessage(const IMessage& message) = 0;
};

// Makes a fresh command for each message.
using CommandType = std::function<std::unique_ptr<ICommand>()>;
template <class T>
CommandType CommandOf() {
  return [] { return std::make_unique<T>(); };
}

class IController {
 public:
  virtual ~IController() = default;
  virtual void RegisterCommand(const std::string& messageName, CommandType commandType) = 0;
  virtual void RegisterViewCommand(IView* view, const std::vector<std::string>& commandNames) = 0;
  virtual void ExecuteCommand(const IMessage& message) = 0;
  virtual void RemoveCommand(const std::string& messageName) = 0;
  virtual void RemoveViewCommand(IView* view, const std::vector<std::string>& commandNames) = 0;
  virtual bool HasCommand(const std::string& messageName) = 0;
};

// Message names to command types and to the views that listen. Messages may be sent from any
// thread; the command and the views run on the sending thread, outside the lock.
class Controller final : public IController {
 public:
  static Controller& Instance();

  void RegisterCommand(const std::string& messageName, CommandType commandType) override;
  void RegisterViewCommand(IView* view, const std::vector<std::string>& commandNames) override;
  void ExecuteCommand(const IMessage& message) override;
  void RemoveCommand(const std::string& messageName) override;
  void RemoveViewCommand(IView* view, const std::vector<std::string>& commandNames) override;
  bool HasCommand(const std::string& messageName) override;

 private:
  Controller() = default;

  std::mutex m_syncRoot;
  std::map<std::string, CommandType, std::less<>> m_commandMap;
  std::map<IView*, std::vector<std::string>> m_viewCmdMap;
};

// The registry of managers by name and the front of the command framework. Managers are
// components of the persistent "GameMain" object.
class Facade {
 public:
  static constexpr const char* kGameMainName = "GameMain";

  virtual ~Facade() = default;

  virtual void InitFramework();
  virtual void RegisterCommand(const std::string& commandName, CommandType commandType);
  virtual void RemoveCommand(const std::string& commandName);
  virtual bool HasCommand(const std::string& commandName);
  void RegisterMultiCommand(const CommandType& commandType, const std::vector<std::string>& commandNames);
  void RemoveMultiCommand(const std::vector<std::string>& commandNames);
  void SendMessageCommand(const std::string& message, std::any body = {});

  // Attaches a new T to "GameMain" and registers it, unless the name is taken (then nothing is
  // attached). The component's creation step runs before this returns.
  template <class T>
  T* AddManager(const std::string& typeName) {
    if (FindManager(typeName)) return nullptr;
    engine::SceneObject* host = AppGameManager();
    if (!host) return nullptr;
    T* created = host->addComponent<T>();
    AddManager(typeName, created);
    return created;
  }
  // Registers an existing component unless the name is taken.
  void AddManager(const std::string& typeName, engine::Component* obj);
  // The registered manager as T; null when the name is not registered, the manager is gone, or
  // it is of another type (logged: that is a programming error).
  template <class T>
  T* GetManager(std::string_view typeName) {
    engine::Component* c = FindManager(typeName);
    if (!c) return nullptr;
    T* t = dynamic_cast<T*>(c);
    if (!t) logWrongType(typeName);
    return t;
  }
  engine::Component* FindManager(std::string_view typeName);
  void RemoveManager(std::string_view typeName);
  // Changes whenever a manager is added or removed, so that callers may cache a look-up.
  std::uint64_t RegistryGeneration() const { return generation_; }

  // The "GameMain" object, looked up again when it is gone; made (persistent) when the world
  // has none.
  engine::SceneObject* AppGameManager();

 protected:
  Facade() = default;
  IController* m_controller = nullptr;

 private:
  void logWrongType(std::string_view typeName);

  std::map<std::string, engine::WeakRef<engine::Component>, std::less<>> m_Managers;
  std::shared_ptr<engine::SceneObject* const> m_GameManager;
  // Shared by all facades, so that a look-up cached for an earlier facade never matches a later one.
  static inline std::uint64_t lastGeneration_ = 0;
  std::uint64_t generation_ = ++lastGeneration_;
};

}  // namespace bingo::host
