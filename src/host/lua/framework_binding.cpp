// Base, Manager and View: the framework bases, bound together as they are declared together.
#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/manager.h"

namespace bingo::host::lua {

// Base continues the chain from Component, and Manager and View are siblings below it.
const BoundClass kBaseClass{"Base", &kComponentClass};
const BoundClass kManagerClass{"Manager", &kBaseClass};
const BoundClass kViewClass{"View", &kBaseClass};

namespace {

int OnMessage(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    View* view = a.Self<View>(kViewClass);
    // The text is copied into a std::string for the Message, which lives only until this statement
    // ends.
    view->OnMessage(Message(std::string(a.Text(2, "message"))));
    return 0;
  });
}

}  // namespace

void RegisterFramework(lua_State* L) {
  // Ties each C++ type to its bound class before the classes are built. Base and Manager add no
  // members here, but their builders still run, parent first, ahead of View.
  RegisterComponentClass(typeid(Base), kBaseClass);
  RegisterComponentClass(typeid(Manager), kManagerClass);
  RegisterComponentClass(typeid(View), kViewClass);
  { ClassBuilder base(L, kBaseClass); }
  { ClassBuilder manager(L, kManagerClass); }
  ClassBuilder(L, kViewClass).Method("OnMessage", OnMessage);
}

}  // namespace bingo::host::lua
