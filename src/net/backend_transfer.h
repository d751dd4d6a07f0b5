#pragma once

#include <functional>
#include <string>

#include "engine/web_request.h"
#include "net/request_signing.h"

namespace bingo::net {

// One transfer of the backends other than the game server: a form POST or a GET, completed on
// the main thread. Kept alive until it completes.
void StartBackendTransfer(engine::WebRequest request, std::function<void(const engine::WebResponse&)> done);
engine::WebRequest FormPost(std::string url, const Params& fields);

// A fresh random text of min to max characters from "0"-"9" and "a"-"z", from the system's
// secure random source.
std::string SecureRandomString(int min, int max);

}  // namespace bingo::net
