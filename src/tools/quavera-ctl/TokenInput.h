// A secret read from standard input, never from the command line (where the shell's history
// and the process list would show it): typed at a console without being shown, or piped in.
#pragma once

#include <string>

// The first line of standard input, without surrounding blanks; false with the reason when it
// is empty or cannot be read.
bool ReadSecretLine(const std::string& prompt, std::string& secret, std::string& error);
