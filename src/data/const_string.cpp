/*
 * Keeps the script contract and the running flag as file-wide state. A lookup needs both, so
 * binding alone still gives back ids, and clearing the flag turns lookups off without unbinding
 * the contract.
 */
#include "data/const_string.h"

#include "foundation/language_text.h"
#include "host/script_layer.h"

namespace bingo::data {

namespace {
host::ScriptContract* scriptContract = nullptr;
bool scriptsRunning = false;
}  // namespace

void ConstString::SetScripts(host::ScriptContract* scripts) {
  scriptContract = scripts;
  foundation::setLanguageLookup([](std::string_view id) { return GetString(id); });
}

void ConstString::SetScriptsRunning(bool running) {
  scriptsRunning = running;
}

std::string ConstString::GetString(std::string_view str) {
  if (!scriptsRunning || !scriptContract) return std::string(str);
  auto text = scriptContract->GetString(str);
  return text && !text->empty() ? *text : std::string(str);
}

}  // namespace bingo::data
