#pragma once

#include <string>

namespace bingo::engine {

// The device's operating-system text, as the phone reports it ("Android OS 5.0 / API-21") or,
// on the desktop, the kernel's name and release ("Linux 6.1.0").
std::string OperatingSystemText();
// Replaces the text (a phone backend, tests); an empty one goes back to the device's own.
void SetOperatingSystemText(std::string text);

}  // namespace bingo::engine
