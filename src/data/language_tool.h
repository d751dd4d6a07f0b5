#pragma once

#include <string>

#include "engine/component.h"
#include "engine/scene_object.h"

namespace bingo::data {

// A text that can be localised: the text widget of the UI toolkit implements it.
class LocalizableText {
 public:
  virtual ~LocalizableText() = default;
  virtual std::string Text() const = 0;
  virtual void SetText(const std::string& text) = 0;
};

// Localises the text widget of its object: the widget's text at creation is the language id;
// each time the component is enabled the widget shows that id's language text.
class LanguageTool final : public engine::Component {
 public:
  const std::string& StrId() const { return str_id; }

 protected:
  void awake() override;
  void onEnable() override;

 private:
  LocalizableText* txt_main = nullptr;
  std::string str_id;
};

}  // namespace bingo::data
