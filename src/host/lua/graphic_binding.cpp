/*
 * Binds the properties that drawable UI components share; ClassBuilder copies them into a class
 * that names Graphic as its parent, so RegisterGraphic has to run before such a class is
 * registered.
 */
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

const BoundClass kGraphicClass{"Graphic", &kComponentClass};

namespace {

using engine::ui::Graphic;

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kGraphicClass>::Function;

int RectTransformOf(lua_State* L) {
  return Protect(L, [L] {
    // The cast selects the Push overload for components, which gives nil for a null pointer and
    // otherwise picks the handle's class from the dynamic type.
    Push(L, static_cast<engine::Component*>(Args(L).Self<Graphic>(kGraphicClass)->rectTransform()));
    return 1;
  });
}

}  // namespace

// The base of Text, Image and RawImage: their handles answer these too.
void RegisterGraphic(lua_State* L) {
  ClassBuilder(L, kGraphicClass)
      .Property("color", M<&Graphic::color>, M<&Graphic::setColor>)
      .Property("alpha", M<&Graphic::alpha>, M<&Graphic::setAlpha>)
      .Property("raycastTarget", M<&Graphic::raycastTarget>, M<&Graphic::setRaycastTarget>)
      .Property("rectTransform", RectTransformOf);
}

}  // namespace bingo::host::lua
