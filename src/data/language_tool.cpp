/*
 * Localises through the first LocalizableText among its object's components; without one, enabling
 * changes nothing.
 */
#include "data/language_tool.h"

#include "data/const_string.h"

namespace bingo::data {

void LanguageTool::awake() {
  for (std::size_t i = 0; i < object().componentCount() && !txt_main; ++i) {
    txt_main = dynamic_cast<LocalizableText*>(object().componentAt(i));
  }
  // The id must be taken before onEnable overwrites the widget's text.
  if (txt_main) str_id = txt_main->Text();
}

void LanguageTool::onEnable() {
  if (txt_main) txt_main->SetText(ConstString::GetString(str_id));
}

}  // namespace bingo::data
