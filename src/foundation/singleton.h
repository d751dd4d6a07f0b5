#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/scene_object.h"
#include "engine/world.h"
#include "foundation/qv_debug.h"

namespace bingo::foundation {

// The short name of a type, for log lines ("bingo::ui::DialogPanel" -> "DialogPanel").
template <class T>
std::string typeShortName() {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && name ? name.get() : typeid(T).name();
  std::size_t colon = full.rfind("::");
  return colon == std::string::npos ? full : full.substr(colon + 2);
}

// Base of the components that exist once per app. The first one created registers as Instance;
// a later one destroys its own object. A persistent one marks its object to survive scene
// unloads. Concrete singletons do their start-up work in Setup().
template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance() { return instance_; }

  // Instance; when there is none, the first component of type T in the world is registered.
  static T* InstanceAwake(engine::World& world) {
    if (!instance_) instance_ = findIn(world);
    return instance_;
  }

  bool IsPersistent() const { return persistent_; }

 protected:
  explicit Singleton(bool persistent = false) : persistent_(persistent) {}

  virtual void Setup() {}

  void awake() override {
    if (instance_ && instance_ != this) {
      world().destroy(&object());
      return;
    }
    instance_ = static_cast<T*>(this);
    if (persistent_) object().markPersistent();
    Setup();
    QVDebug::LogAlwaysConcat(">>>>>【Singleton】", typeShortName<T>(), " registered");
  }

  // A destroyed instance never stays registered, persistent or not, awake or not (InstanceAwake
  // may have registered one that never woke): a pointer to it would dangle.
  ~Singleton() override {
    if (instance_ == this) instance_ = nullptr;
  }

 private:
  static T* findIn(engine::World& world) {
    for (std::size_t i = 0; i < world.rootCount(); ++i) {
      if (T* hit = findUnder(world.root(i))) return hit;
    }
    return nullptr;
  }
  static T* findUnder(engine::SceneObject* o) {
    if (o->destroyPending()) return nullptr;
    if (T* hit = o->getComponent<T>()) return hit;
    for (std::size_t i = 0; i < o->childCount(); ++i) {
      if (T* hit = findUnder(o->child(i))) return hit;
    }
    return nullptr;
  }

  static inline T* instance_ = nullptr;
  bool persistent_;
};

}  // namespace bingo::foundation
