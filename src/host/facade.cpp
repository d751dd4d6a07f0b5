/*
 * Routes named messages to handlers and keeps a table of named managers. Facade forwards command
 * calls to the one Controller, so InitFramework must run first to set that pointer. Sending builds
 * a Message, which the controller gives to the command registered under its name or, failing that,
 * to the views that listed the name. Managers are held by weak reference, so the table does not
 * keep them alive.
 */
#include "host/facade.h"

#include <algorithm>

#include "engine/log.h"

namespace bingo::host {

std::string Message::ToString() const {
  return "Message: " + m_name + " (" + m_type + ")";
}

Controller& Controller::Instance() {
  static Controller instance;  // created once, thread-safe
  return instance;
}

void Controller::RegisterCommand(const std::string& messageName, CommandType commandType) {
  std::lock_guard lock(m_syncRoot);
  // A second registration under the same name replaces the first.
  m_commandMap[messageName] = std::move(commandType);
}

// Views are stored as plain pointers, so a view has to withdraw its names before it is destroyed.
void Controller::RegisterViewCommand(IView* view, const std::vector<std::string>& commandNames) {
  std::lock_guard lock(m_syncRoot);
  auto& names = m_viewCmdMap[view];
  for (const auto& n : commandNames) {
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  }
}

// Handlers are copied under the lock and run after it is released. A command may therefore remove
// its own name while running, as the copy keeps its factory alive.
void Controller::ExecuteCommand(const IMessage& message) {
  CommandType type;
  std::vector<IView*> views;
  {
    std::lock_guard lock(m_syncRoot);
    auto it = m_commandMap.find(message.Name());
    if (it != m_commandMap.end()) {
      type = it->second;
    } else {
      // Views are searched only when no command has the name, so a registered command hides them.
      for (const auto& [view, names] : m_viewCmdMap) {
        if (std::find(names.begin(), names.end(), message.Name()) != names.end()) views.push_back(view);
      }
    }
  }
  if (type) {
    // Each message gets a fresh command object, destroyed right after it runs; a factory that
    // returns null does nothing.
    if (std::unique_ptr<ICommand> command = type()) command->Execute(message);
  }
  for (IView* v : views) v->OnMessage(message);
}

void Controller::RemoveCommand(const std::string& messageName) {
  std::lock_guard lock(m_syncRoot);
  m_commandMap.erase(messageName);
}

void Controller::RemoveViewCommand(IView* view, const std::vector<std::string>& commandNames) {
  std::lock_guard lock(m_syncRoot);
  auto it = m_viewCmdMap.find(view);
  if (it == m_viewCmdMap.end()) return;
  auto& names = it->second;
  for (const auto& n : commandNames) std::erase(names, n);
  // Dropping the entry with its last name leaves no pointer to the view behind.
  if (names.empty()) m_viewCmdMap.erase(it);
}

bool Controller::HasCommand(const std::string& messageName) {
  std::lock_guard lock(m_syncRoot);
  return m_commandMap.count(messageName) != 0;
}

void Facade::InitFramework() {
  m_controller = &Controller::Instance();
}

void Facade::RegisterCommand(const std::string& commandName, CommandType commandType) {
  m_controller->RegisterCommand(commandName, std::move(commandType));
}

void Facade::RemoveCommand(const std::string& commandName) {
  m_controller->RemoveCommand(commandName);
}

bool Facade::HasCommand(const std::string& commandName) {
  return m_controller->HasCommand(commandName);
}

void Facade::RegisterMultiCommand(const CommandType& commandType,
                                  const std::vector<std::string>& commandNames) {
  for (const auto& n : commandNames) RegisterCommand(n, commandType);
}

void Facade::RemoveMultiCommand(const std::vector<std::string>& commandNames) {
  for (const auto& n : commandNames) RemoveCommand(n);
}

void Facade::SendMessageCommand(const std::string& message, std::any body) {
  m_controller->ExecuteCommand(Message(message, std::move(body)));
}

void Facade::AddManager(const std::string& typeName, engine::Component* obj) {
  // The first live manager under a name wins. FindManager clears a dead entry on the way, so that
  // name can be taken again.
  if (!obj || FindManager(typeName)) return;
  m_Managers[typeName] = engine::WeakRef<engine::Component>(obj);
  // Every change to the table takes a new number, so a result remembered under an older one can be
  // recognised as stale.
  generation_ = ++lastGeneration_;
}

engine::Component* Facade::FindManager(std::string_view typeName) {
  auto it = m_Managers.find(typeName);
  if (it == m_Managers.end()) return nullptr;
  engine::Component* c = it->second.get();
  // A manager whose world has gone is no longer registered.
  if (!c) {
    m_Managers.erase(it);
    generation_ = ++lastGeneration_;
  }
  return c;
}

void Facade::RemoveManager(std::string_view typeName) {
  auto it = m_Managers.find(typeName);
  if (it == m_Managers.end()) return;
  // Removal destroys the component too, not just its entry; if it has already gone, only the entry
  // is dropped.
  if (engine::Component* c = it->second.get()) c->world().destroy(c);
  m_Managers.erase(it);
  generation_ = ++lastGeneration_;
}

engine::SceneObject* Facade::AppGameManager() {
  // The stored cell is used only while it still points at an object that is not about to be
  // destroyed.
  if (m_GameManager && *m_GameManager && !(*m_GameManager)->destroyPending()) return *m_GameManager;
  engine::World* world = engine::World::current();
  if (!world) return nullptr;
  engine::SceneObject* found = world->find(kGameMainName);
  // An object awaiting destruction is replaced, because managers attached to it would go with it.
  if (!found || found->destroyPending()) found = world->createObject(kGameMainName);
  m_GameManager = found->aliveCell();
  return found;
}

void Facade::logWrongType(std::string_view typeName) {
  engine::logLine(engine::LogLevel::Error,
                  ">>>>>【App】manager '" + std::string(typeName) + "' is not of the type asked for");
}

}  // namespace bingo::host
