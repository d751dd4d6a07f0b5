#pragma once

#include <string>
#include <string_view>

#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "engine/weak_ref.h"

namespace bingo::engine::ui {

enum class InputContentType { Standard, Password, IntegerNumber, DecimalNumber, Alphanumeric };

// A one-line editable text. A click focuses it; typed text goes to the focused field; Backspace
// removes the last code point; Return or a press elsewhere ends the edit. onValueChanged runs on
// every change, onEndEdit when the edit ends. The shown text (a password as '*') goes to the
// text component; the placeholder graphic is enabled while the text is empty.
class InputField : public Selectable {
 public:
  static constexpr int kKeyBackspace = 8;
  static constexpr int kKeyReturn = 13;

  ~InputField() override;

  const std::string& text() const { return text_; }
  // Cut to the character limit and filtered by the content type.
  void setText(std::string_view text);
  int characterLimit() const { return characterLimit_; }
  // 0 = no limit.
  void setCharacterLimit(int limit);
  InputContentType contentType() const { return contentType_; }
  void setContentType(InputContentType t);
  Text* textComponent() const { return textComponent_.get(); }
  void setTextComponent(Text* t);
  Graphic* placeholder() const { return placeholder_.get(); }
  void setPlaceholder(Graphic* g);

  bool isFocused() const { return focused_; }
  void activateInputField();
  void deactivateInputField();
  // The focused field of the process, if any.
  static InputField* focusedField();

  // Input from the keyboard; ignored while not focused.
  void appendText(std::string_view typed);
  void pressKey(int key);

  UiEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UiEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

  bool handlesPointerEvent(PointerEventKind kind) const override;
  void onPointerEvent(PointerEventKind kind, PointerEventData& data) override;

 protected:
  void onDisable() override;

 private:
  std::string filtered(std::string_view text) const;
  void changeTo(std::string text);
  void refreshShown();

  std::string text_;
  int characterLimit_ = 0;
  InputContentType contentType_ = InputContentType::Standard;
  WeakRef<Text> textComponent_;
  WeakRef<Graphic> placeholder_;
  bool focused_ = false;
  UiEvent<const std::string&> onValueChanged_;
  UiEvent<const std::string&> onEndEdit_;
};

}  // namespace bingo::engine::ui
