/*
 * Edits one line of text for at most one focused field in the process. Text that is set or typed
 * runs through the same filter and then through one change step, which updates the shown text and
 * raises the change event only if something differs. Focus is kept twice, as a flag in the field
 * and as a shared pointer, and both must change together.
 */
#include "engine/ui/input_field.h"

#include <algorithm>

#include "engine/scene_object.h"
#include "engine/ui/text.h"

namespace bingo::engine::ui {

namespace {
// Not an owning pointer; the destructor and deactivation clear it so that it does not dangle.
InputField* gFocused = nullptr;

bool allowed(InputContentType type, char32_t c, bool first, bool hasDot) {
  bool digit = c >= U'0' && c <= U'9';
  switch (type) {
    case InputContentType::IntegerNumber:
      return digit || (first && c == U'-');
    case InputContentType::DecimalNumber:
      return digit || (first && c == U'-') || (c == U'.' && !hasDot);
    case InputContentType::Alphanumeric:
      return digit || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    default:
      return c >= 0x20 && c != 0x7F;  // no control characters in a one-line field
  }
}
}  // namespace

InputField::~InputField() {
  if (gFocused == this) gFocused = nullptr;
}

InputField* InputField::focusedField() {
  return gFocused;
}

std::string InputField::filtered(std::string_view text) const {
  std::u32string out;
  bool hasDot = false;
  for (char32_t c : decodeUtf8(text)) {
    // The limit counts accepted code points, not bytes: an integer field with limit 3 turns
    // "1a2b3c4" into "123".
    if (characterLimit_ > 0 && out.size() >= static_cast<std::size_t>(characterLimit_)) break;
    // "First" means that nothing has been accepted yet, so "a-5" gives "-5" in a number field.
    if (!allowed(contentType_, c, out.empty(), hasDot)) continue;
    hasDot = hasDot || c == U'.';
    out.push_back(c);
  }
  return encodeUtf8(out);
}

void InputField::setText(std::string_view text) {
  changeTo(filtered(text));
}

void InputField::changeTo(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  // The shown text is updated before the event, so listeners find the display in step with the
  // value.
  refreshShown();
  onValueChanged_.invoke(text_);
}

void InputField::setCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // A lower limit can cut the present text, which then raises the change event.
  changeTo(filtered(text_));
}

void InputField::setContentType(InputContentType t) {
  contentType_ = t;
  refreshShown();
}

void InputField::setTextComponent(Text* t) {
  textComponent_ = WeakRef<Text>(t);
  refreshShown();
}

void InputField::setPlaceholder(Graphic* g) {
  placeholder_ = WeakRef<Graphic>(g);
  refreshShown();
}

void InputField::refreshShown() {
  if (Text* t = textComponent_.get()) {
    if (contentType_ == InputContentType::Password) {
      // One star per code point, so a multi-byte character does not show as several.
      t->setText(std::string(decodeUtf8(text_).size(), '*'));
    } else {
      t->setText(text_);
    }
  }
  if (Graphic* p = placeholder_.get()) p->setEnabled(text_.empty());
}

void InputField::activateInputField() {
  if (!activeAndEnabled() || !isInteractable() || focused_) return;
  // The other field ends its edit, and raises its end event, before this one takes the focus.
  if (gFocused && gFocused != this) gFocused->deactivateInputField();
  gFocused = this;
  focused_ = true;
}

void InputField::deactivateInputField() {
  if (!focused_) return;
  // Focus is dropped before the event runs, so a listener that calls this again returns at once
  // and one that focuses another field is not undone.
  focused_ = false;
  if (gFocused == this) gFocused = nullptr;
  onEndEdit_.invoke(text_);
}

void InputField::appendText(std::string_view typed) {
  if (!focused_) return;
  // The joined text is filtered as a whole because the rules depend on what came before: in a
  // decimal field "1.5" plus ".2" gives "1.52".
  changeTo(filtered(text_ + std::string(typed)));
}

void InputField::pressKey(int key) {
  if (!focused_) return;
  if (key == kKeyBackspace) {
    // Decoded first so that a multi-byte character is removed whole, not by its last byte.
    std::u32string cps = decodeUtf8(text_);
    if (cps.empty()) return;
    cps.pop_back();
    changeTo(encodeUtf8(cps));
  } else if (key == kKeyReturn) {
    deactivateInputField();
  }
}

bool InputField::handlesPointerEvent(PointerEventKind kind) const {
  return kind == PointerEventKind::Click || Selectable::handlesPointerEvent(kind);
}

void InputField::onPointerEvent(PointerEventKind kind, PointerEventData& data) {
  if (kind == PointerEventKind::Click) {
    activateInputField();
    return;
  }
  Selectable::onPointerEvent(kind, data);
}

void InputField::onDisable() {
  Selectable::onDisable();
  deactivateInputField();
}

}  // namespace bingo::engine::ui
