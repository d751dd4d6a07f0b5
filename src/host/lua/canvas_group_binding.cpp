/*
 * Binds the canvas group to Lua as a child of Component. It has no handwritten functions: each
 * property is a getter and setter pair of the widget, so reads and writes go straight to the C++
 * object.
 */
#include "engine/ui/graphic.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

namespace {

using engine::ui::CanvasGroup;
const BoundClass kCanvasGroupClass{"CanvasGroup", &kComponentClass};

// Serves both directions: alpha is read through M<&CanvasGroup::alpha> and written through
// M<&CanvasGroup::setAlpha>.
template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kCanvasGroupClass>::Function;

}  // namespace

void RegisterCanvasGroup(lua_State* L) {
  ClassBuilder b(L, kCanvasGroupClass);
  WidgetStatics<CanvasGroup, kCanvasGroupClass>::Register(b);
  b.Property("alpha", M<&CanvasGroup::alpha>, M<&CanvasGroup::setAlpha>)
      .Property("interactable", M<&CanvasGroup::interactable>, M<&CanvasGroup::setInteractable>)
      .Property("blocksRaycasts", M<&CanvasGroup::blocksRaycasts>, M<&CanvasGroup::setBlocksRaycasts>)
      .Property("ignoreParentGroups", M<&CanvasGroup::ignoreParentGroups>,
                M<&CanvasGroup::setIgnoreParentGroups>);
}

}  // namespace bingo::host::lua
