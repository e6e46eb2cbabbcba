// One GET on the local machine through WinHTTP, for the suites that read a web front's answer.
#pragma once

#include <string>

// The body of http://127.0.0.1:<port><path> when it answers 200; false otherwise.
bool GetLocal(unsigned short port, const std::wstring& path, std::string& body);
