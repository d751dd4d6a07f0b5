/*
 * Makes ScrollView usable from scripts: its content and viewport, scroll position, axis switches
 * and drag events. Plain values go through M, the two linked transforms through rectGetter and
 * rectSetter, and each event through its own ListenerMethods alias. The getter and setter
 * templates take the member function as an argument, so content and viewport share the same code.
 */
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

namespace {

using engine::ui::ScrollView;
// Each alias below binds one event of this class and supplies a matching Add and Remove pair.
// Mixing two aliases in a registration would add a listener to one event and try to remove it from
// another.
const BoundClass kScrollViewClass{"ScrollView", &kComponentClass};
using ValueChanged = ListenerMethods<ScrollView, kScrollViewClass, &ScrollView::onValueChanged>;
using BeginDrag = ListenerMethods<ScrollView, kScrollViewClass, &ScrollView::onBeginDrag>;
using Drag = ListenerMethods<ScrollView, kScrollViewClass, &ScrollView::onDrag>;
using EndDrag = ListenerMethods<ScrollView, kScrollViewClass, &ScrollView::onEndDrag>;

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kScrollViewClass>::Function;

// Get must be a const member returning a RectTransform pointer. A new link of that form needs only
// another instance of the template.
template <engine::ui::RectTransform* (ScrollView::*Get)() const>
int rectGetter(lua_State* L) {
  return Protect(L, [L] {
    // The upcast gives Push a Component pointer, as in the other bindings that return components.
    Push(L, static_cast<engine::Component*>((Args(L).Self<ScrollView>(kScrollViewClass)->*Get)()));
    return 1;
  });
}

// A nil clears the link by passing a null pointer. Any other value has to be a RectTransform
// handle, checked by Instance, which names the argument rect in its error.
template <void (ScrollView::*Set)(engine::ui::RectTransform*)>
int rectSetter(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // The object is resolved before slot 2 is looked at, so a wrong self is reported first.
    ScrollView* self = a.Self<ScrollView>(kScrollViewClass);
    (self->*Set)(a.isNil(2) ? nullptr
                            : a.Instance<engine::ui::RectTransform>(2, kRectTransformClass, "rect"));
    return 0;
  });
}

}  // namespace

void RegisterScrollView(lua_State* L) {
  ClassBuilder b(L, kScrollViewClass);
  WidgetStatics<ScrollView, kScrollViewClass>::Register(b);
  // dragging has no setter because it reflects the state of the gesture. The normalized positions
  // can be written, which lets scripts scroll the view.
  b.Property("content", rectGetter<&ScrollView::content>, rectSetter<&ScrollView::setContent>)
      .Property("viewport", rectGetter<&ScrollView::viewport>, rectSetter<&ScrollView::setViewport>)
      .Property("horizontal", M<&ScrollView::horizontal>, M<&ScrollView::setHorizontal>)
      .Property("vertical", M<&ScrollView::vertical>, M<&ScrollView::setVertical>)
      .Property("horizontalNormalizedPosition", M<&ScrollView::horizontalNormalizedPosition>,
                M<&ScrollView::setHorizontalNormalizedPosition>)
      .Property("verticalNormalizedPosition", M<&ScrollView::verticalNormalizedPosition>,
                M<&ScrollView::setVerticalNormalizedPosition>)
      .Property("dragging", M<&ScrollView::dragging>)
      .Method("AddOnValueChanged", ValueChanged::Add)
      .Method("RemoveOnValueChanged", ValueChanged::Remove)
      .Method("AddOnBeginDrag", BeginDrag::Add)
      .Method("RemoveOnBeginDrag", BeginDrag::Remove)
      .Method("AddOnDrag", Drag::Add)
      .Method("RemoveOnDrag", Drag::Remove)
      .Method("AddOnEndDrag", EndDrag::Add)
      .Method("RemoveOnEndDrag", EndDrag::Remove);
}

}  // namespace bingo::host::lua
