/*
 * Binds the canvas to Lua. Members that need only self and convertible values are wrapped through
 * M, while main and ApplySafeAreaTop are written by hand, since one needs the current world and
 * the other an argument of a particular bound class.
 */
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "host/lua/bindings.h"
#include "host/lua/classes.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

namespace {

using engine::ui::Canvas;
const BoundClass kCanvasClass{"Canvas", &kComponentClass};

// Makes a Lua C function from a member function pointer at compile time, for getters, setters and
// methods alike.
template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kCanvasClass>::Function;

int Main(lua_State* L) {
  return Protect(L, [L] {
    // Push is given the component base pointer, as for the dropdown's captionText.
    Push(L, static_cast<engine::Component*>(Canvas::main(CurrentWorld(Args(L)))));
    return 1;
  });
}

int ApplySafeAreaTop(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    Canvas* self = a.Self<Canvas>(kCanvasClass);
    // Self is argument 1, so in canvas:ApplySafeAreaTop(rect) the rect is argument 2.
    self->applySafeAreaTop(*a.Instance<engine::ui::RectTransform>(2, kRectTransformClass, "rect"));
    return 0;
  });
}

}  // namespace

void RegisterCanvas(lua_State* L) {
  ClassBuilder b(L, kCanvasClass);
  WidgetStatics<Canvas, kCanvasClass>::Register(b);
  b.StaticProperty("main", Main)
      .Property("logicalSize", M<&Canvas::logicalSize>)
      .Property("scaleFactor", M<&Canvas::scaleFactor>)
      .Property("safeAreaTopInset", M<&Canvas::safeAreaTopInset>)
      .Property("sortingOrder", M<&Canvas::sortingOrder>, M<&Canvas::setSortingOrder>)
      .Property("referenceSize", M<&Canvas::referenceSize>, M<&Canvas::setReferenceSize>)
      .Method("ScreenToWorld", M<&Canvas::screenToWorld>)
      .Method("WorldToScreen", M<&Canvas::worldToScreen>)
      .Method("ApplySafeAreaTop", ApplySafeAreaTop);
}

}  // namespace bingo::host::lua
