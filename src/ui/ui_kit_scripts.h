#pragma once

#include "host/script_layer.h"

namespace bingo::ui {

// The scripts the UI kit's widgets ask (the red points' counts). The app sets them once its
// script host runs; until then every question gets the "no answer" result.
void SetUiKitScripts(host::ScriptContract* scripts);
host::ScriptContract& UiKitScripts();

}  // namespace bingo::ui
