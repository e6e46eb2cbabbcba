// The usage texts: the whole one for --help, a short one after a usage error.
#pragma once

#include <string>

std::string FullUsage(unsigned defaultTimeoutMs);
std::string ShortUsage();
