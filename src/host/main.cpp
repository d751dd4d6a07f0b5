/*
 * Hands control to the shared AppFacade's UpgradeCheck when the component starts.
 */
#include "host/main.h"

#include "host/app_facade.h"

namespace bingo::host {

void Main::start() {
  AppFacade::Instance().UpgradeCheck();
}

}  // namespace bingo::host
