/*
 * Gives scripts access to RectTransform: anchors, offsets, scale, positions, sibling order and
 * lookup by path. Accessors whose types convert directly are wrapped through M, while the
 * hand-written functions handle index conversion and results that are other transforms.
 * RegisterRectTransform must run for a Lua state before its scripts can use these names; it adds
 * the shared widget statics first and then the class's own members.
 */
#include "engine/ui/rect_transform.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

const BoundClass kRectTransformClass{"RectTransform", &kComponentClass};

namespace {

using engine::ui::RectTransform;
using engine::ui::Vec2;

// Ties WrapMethod to this class, so each entry in the table below names only the member function.
template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kRectTransformClass>::Function;

int SiblingIndex(lua_State* L) {
  return Protect(L, [L] {
    // The index is pushed as a double, Lua's plain number type, so no integer overload of Push has
    // to be chosen.
    Push(L, static_cast<double>(Args(L).Self<RectTransform>(kRectTransformClass)->siblingIndex()));
    return 1;
  });
}

int SetSiblingIndex(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // Slot 1 holds the object itself, so the new index is read from slot 2. Whole takes the target
    // type, which leaves the range of the index to the argument reader instead of a cast here.
    a.Self<RectTransform>(kRectTransformClass)->setSiblingIndex(a.Whole<std::uint32_t>(2, "index"));
    return 0;
  });
}

int ParentRect(lua_State* L) {
  return Protect(L, [L] {
    // The upcast hands Push a Component pointer, the form the other bindings also use for
    // component results.
    Push(L, static_cast<engine::Component*>(Args(L).Self<RectTransform>(kRectTransformClass)->parentRect()));
    return 1;
  });
}

int Find(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    // The path is resolved by findRect on this transform, and the result is upcast like
    // parentRect.
    Push(L, static_cast<engine::Component*>(
                a.Self<RectTransform>(kRectTransformClass)->findRect(a.Text(2, "path"))));
    return 1;
  });
}

}  // namespace

void RegisterRectTransform(lua_State* L) {
  ClassBuilder b(L, kRectTransformClass);
  WidgetStatics<RectTransform, kRectTransformClass>::Register(b);
  // The cast on setLocalScale names the version taking a Vec2, because a template argument cannot
  // be deduced from an overloaded name. The script name position maps to the world position, while
  // localPosition stays relative. rect, size and parentRect are registered without a setter.
  b.Property("anchorMin", M<&RectTransform::anchorMin>, M<&RectTransform::setAnchorMin>)
      .Property("anchorMax", M<&RectTransform::anchorMax>, M<&RectTransform::setAnchorMax>)
      .Property("pivot", M<&RectTransform::pivot>, M<&RectTransform::setPivot>)
      .Property("anchoredPosition", M<&RectTransform::anchoredPosition>,
                M<&RectTransform::setAnchoredPosition>)
      .Property("sizeDelta", M<&RectTransform::sizeDelta>, M<&RectTransform::setSizeDelta>)
      .Property("offsetMin", M<&RectTransform::offsetMin>, M<&RectTransform::setOffsetMin>)
      .Property("offsetMax", M<&RectTransform::offsetMax>, M<&RectTransform::setOffsetMax>)
      .Property("localScale", M<&RectTransform::localScale>,
                M<static_cast<void (RectTransform::*)(Vec2)>(&RectTransform::setLocalScale)>)
      .Property("rotation", M<&RectTransform::rotation>, M<&RectTransform::setRotation>)
      .Property("localPosition", M<&RectTransform::localPosition>, M<&RectTransform::setLocalPosition>)
      .Property("position", M<&RectTransform::worldPosition>, M<&RectTransform::setWorldPosition>)
      .Property("rect", M<&RectTransform::rect>)
      .Property("size", M<&RectTransform::size>)
      .Property("siblingIndex", SiblingIndex, SetSiblingIndex)
      .Property("parentRect", ParentRect)
      .Method("SetLocalPositionX", M<&RectTransform::setLocalPositionX>)
      .Method("SetLocalPositionY", M<&RectTransform::setLocalPositionY>)
      .Method("SetLocalScaleY", M<&RectTransform::setLocalScaleY>)
      .Method("SetAsFirstSibling", M<&RectTransform::setAsFirstSibling>)
      .Method("SetAsLastSibling", M<&RectTransform::setAsLastSibling>)
      .Method("ScreenToLocalPoint", M<&RectTransform::screenToLocalPoint>)
      .Method("ForceRebuildLayout", M<&RectTransform::forceRebuildLayout>)
      .Method("Find", Find);
}

}  // namespace bingo::host::lua
