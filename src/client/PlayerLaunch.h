// Starts the player's own program through the shell, as a user's double-click would.
#pragma once

#include <string>

// True once the shell took it; otherwise false with a one-line reason.
bool LaunchPlayerProgram(std::string& error);
