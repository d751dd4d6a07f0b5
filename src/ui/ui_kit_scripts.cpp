/*
 * Keeps one shared pointer to the scripts, which it does not own, and answers from a default
 * contract while that is null.
 */
#include "ui/ui_kit_scripts.h"

namespace bingo::ui {

namespace {
host::ScriptContract*& current() {
  static host::ScriptContract* scripts = nullptr;
  return scripts;
}
}  // namespace

void SetUiKitScripts(host::ScriptContract* scripts) {
  current() = scripts;
}

host::ScriptContract& UiKitScripts() {
  static host::ScriptContract none;
  host::ScriptContract* s = current();
  return s ? *s : none;
}

}  // namespace bingo::ui
