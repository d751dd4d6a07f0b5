/*
 * Binds the text input widget for scripts: its text, limits, content type, linked Text component
 * and focus, plus methods to add, remove and clear listeners for value changes and the end of
 * editing. The listener methods are generated from the two event members, while the content type
 * and the linked component need hand-written accessors for range and nil handling.
 */
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

namespace {

using engine::ui::InputField;
const BoundClass kInputFieldClass{"InputField", &kSelectableClass};
using ValueChanged = ListenerMethods<InputField, kInputFieldClass, &InputField::onValueChanged>;
using EndEdit = ListenerMethods<InputField, kInputFieldClass, &InputField::onEndEdit>;

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kInputFieldClass>::Function;

int ContentType(lua_State* L) {
  return Protect(L, [L] {
    Push(L, static_cast<int>(Args(L).Self<InputField>(kInputFieldClass)->contentType()));
    return 1;
  });
}

int SetContentType(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    int v = a.Int(2, "contentType");
    // So 4 passes and 5 is refused before the cast. The handle is checked only afterwards, so a
    // bad value is reported first.
    if (v < 0 || v > 4) a.failValue(2, "contentType", "a content type from 0 to 4");
    a.Self<InputField>(kInputFieldClass)->setContentType(static_cast<engine::ui::InputContentType>(v));
    return 0;
  });
}

int TextComponent(lua_State* L) {
  return Protect(L, [L] {
    // With no linked component the script reads nil.
    Push(L, static_cast<engine::Component*>(Args(L).Self<InputField>(kInputFieldClass)->textComponent()));
    return 1;
  });
}

int SetTextComponent(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    InputField* self = a.Self<InputField>(kInputFieldClass);
    // Nil or a missing value clears the link; anything else has to be a live handle of Text or of
    // a class derived from it.
    self->setTextComponent(a.isNil(2) ? nullptr
                                      : a.Instance<engine::ui::Text>(2, kTextClass, "textComponent"));
    return 0;
  });
}

}  // namespace

void RegisterInputField(lua_State* L) {
  // The parent's members are copied when the builder is constructed, so Selectable has to be
  // registered before this runs.
  ClassBuilder b(L, kInputFieldClass);
  WidgetStatics<InputField, kInputFieldClass>::Register(b);
  // These five numbers cover the range SetContentType accepts and have to agree with the enum's
  // values. isFocused below has no setter, so assigning to it raises an error from
  // instanceNewIndex.
  b.Constant("Standard", 0.0)
      .Constant("Password", 1.0)
      .Constant("IntegerNumber", 2.0)
      .Constant("DecimalNumber", 3.0)
      .Constant("Alphanumeric", 4.0)
      .Property("text", M<&InputField::text>, M<&InputField::setText>)
      .Property("characterLimit", M<&InputField::characterLimit>, M<&InputField::setCharacterLimit>)
      .Property("contentType", ContentType, SetContentType)
      .Property("textComponent", TextComponent, SetTextComponent)
      .Property("isFocused", M<&InputField::isFocused>)
      .Method("ActivateInputField", M<&InputField::activateInputField>)
      .Method("DeactivateInputField", M<&InputField::deactivateInputField>)
      .Method("AddOnValueChanged", ValueChanged::Add)
      .Method("RemoveOnValueChanged", ValueChanged::Remove)
      .Method("ClearOnValueChanged", ValueChanged::Clear)
      .Method("AddOnEndEdit", EndEdit::Add)
      .Method("RemoveOnEndEdit", EndEdit::Remove)
      .Method("ClearOnEndEdit", EndEdit::Clear);
}

}  // namespace bingo::host::lua
