// printf-style formatting into a std::string, for log lines and the state display.
#pragma once

#include <string>

__attribute__((format(gnu_printf, 1, 2))) std::string Format(const char* format, ...);
