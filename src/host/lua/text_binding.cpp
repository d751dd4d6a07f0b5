/*
 * Exposes the Text widget to scripts: its content, font settings, layout options and measured
 * results. Alignment is the one property with hand-written accessors, because scripts see it as a
 * number while the engine uses an enum. Everything else is wrapped through M.
 */
#include "engine/ui/text.h"
#include "host/lua/bindings.h"
#include "host/lua/ui_binding.h"

namespace bingo::host::lua {

const BoundClass kTextClass{"Text", &kGraphicClass};

namespace {

using engine::ui::Text;

template <auto Fn>
constexpr lua_CFunction M = WrapMethod<Fn, kTextClass>::Function;

int Alignment(lua_State* L) {
  return Protect(L, [L] {
    // Scripts receive the enum's numeric value, the same form that SetAlignment accepts.
    Push(L, static_cast<int>(Args(L).Self<Text>(kTextClass)->alignment()));
    return 1;
  });
}

int SetAlignment(lua_State* L) {
  return Protect(L, [L] {
    Args a(L);
    int v = a.Int(2, "alignment");
    // The range is tested before the cast, since casting would accept any number: 0 and 8 pass,
    // while -1 and 9 fail with the message.
    if (v < 0 || v > 8) a.failValue(2, "alignment", "an alignment from 0 (upper left) to 8 (lower right)");
    a.Self<Text>(kTextClass)->setAlignment(static_cast<engine::ui::TextAlignment>(v));
    return 0;
  });
}

}  // namespace

void RegisterText(lua_State* L) {
  ClassBuilder b(L, kTextClass);
  WidgetStatics<Text, kTextClass>::Register(b);
  // characterCount, visibleCharacterCount and preferredSize are results and have no setter. Script
  // names can differ from the engine's: supportRichText maps to richText, and SetAllDirty marks
  // only the vertices.
  b.Property("text", M<&Text::text>, M<&Text::setText>)
      .Property("font", M<&Text::font>, M<&Text::setFont>)
      .Property("fontSize", M<&Text::fontSize>, M<&Text::setFontSize>)
      .Property("alignment", Alignment, SetAlignment)
      .Property("wrap", M<&Text::wrap>, M<&Text::setWrap>)
      .Property("supportRichText", M<&Text::richText>, M<&Text::setRichText>)
      .Property("lineSpacing", M<&Text::lineSpacing>, M<&Text::setLineSpacing>)
      .Property("characterCount", M<&Text::characterCount>)
      .Property("visibleCharacterCount", M<&Text::visibleCharacterCount>)
      .Property("preferredSize", M<&Text::preferredSize>)
      .Method("SetAllDirty", M<&Text::markVerticesDirty>);
}

}  // namespace bingo::host::lua
