// The one form of a check or a read that fails with a reason: `return Refuse("why", error);`.
#pragma once

#include <string>

// Sets the one-line reason and answers false.
inline bool Refuse(const std::string& reason, std::string& error) {
    error = reason;
    return false;
}
