#include <memory>

#include "engine/input_event.h"
#include "engine/ui/pointer_input.h"
#include "engine/weak_ref.h"
#include "engine/world.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

namespace {

const BoundClass kPointerInputClass{"PointerInput"};

// Pointer input that scripts give (tests, tutorials that play a move), fed straight to the
// screens of the current world; pointers keep their state from one call to the next. It lives
// on an object of that world, so that it goes with the world.
class ScriptPointerInput final : public engine::Component {
 public:
  engine::ui::PointerInput& input() {
    if (!input_) input_ = std::make_unique<engine::ui::PointerInput>(world());
    return *input_;
  }

 private:
  std::unique_ptr<engine::ui::PointerInput> input_;
};

engine::ui::PointerInput& inputFor(engine::World& world) {
  static engine::WeakRef<ScriptPointerInput> holder;
  ScriptPointerInput* h = holder.get();
  if (!h || &h->world() != &world) {
    engine::SceneObject* o = world.createObject("ScriptPointerInput");
    o->markPersistent();
    h = o->addComponent<ScriptPointerInput>();
    holder = engine::WeakRef<ScriptPointerInput>(h);
  }
  return h->input();
}

// Pointer.Down/Move/Up(id, x, y) -> whether a widget took it; x, y in screen pixels.
template <engine::InputEvent::Kind Kind>
int send(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    engine::InputEvent e;
    e.kind = Kind;
    e.pointerId = a.Int(1, "id");
    e.x = static_cast<float>(a.Number(2, "x"));
    e.y = static_cast<float>(a.Number(3, "y"));
    Push(L, inputFor(CurrentWorld(a)).handle(e));
    return 1;
  });
}

// A tap: a touch down and up at the same point.
int Click(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    engine::InputEvent e;
    e.pointerId = 0;
    e.x = static_cast<float>(a.Number(1, "x"));
    e.y = static_cast<float>(a.Number(2, "y"));
    auto& input = inputFor(CurrentWorld(a));
    e.kind = engine::InputEvent::Kind::PointerDown;
    bool taken = input.handle(e);
    e.kind = engine::InputEvent::Kind::PointerUp;
    taken = input.handle(e) || taken;
    Push(L, taken);
    return 1;
  });
}

int ObjectAt(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    engine::ui::Vec2 p{static_cast<float>(a.Number(1, "x")), static_cast<float>(a.Number(2, "y"))};
    Push(L, inputFor(CurrentWorld(a)).objectAt(p));
    return 1;
  });
}

int TypeText(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::Text;
    e.text = std::string(a.Text(1, "text"));
    Push(L, inputFor(CurrentWorld(a)).handle(e));
    return 1;
  });
}

int Key(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::Key;
    e.key = a.Int(1, "key");
    Push(L, inputFor(CurrentWorld(a)).handle(e));
    return 1;
  });
}

}  // namespace

void RegisterPointerInput(lua_State* L) {
  ClassBuilder(L, kPointerInputClass)
      .Static("Down", send<engine::InputEvent::Kind::PointerDown>)
      .Static("Move", send<engine::InputEvent::Kind::PointerMove>)
      .Static("Up", send<engine::InputEvent::Kind::PointerUp>)
      .Static("Click", Click)
      .Static("ObjectAt", ObjectAt)
      .Static("TypeText", TypeText)
      .Static("Key", Key);
}

}  // namespace bingo::host::lua
