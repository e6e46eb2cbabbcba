/*
 * Stamps each line with the milliseconds since the start and writes it to the file; Report also
 * hands it, unstamped, to the screen callback.
 */
#include "MessageLog.h"

#include <windows.h>

MessageLog::~MessageLog() {
    if (file_ != nullptr)
        std::fclose(file_);
}

bool MessageLog::OpenFile(const std::wstring& path) {
    file_ = _wfopen(path.c_str(), L"w");
    return file_ != nullptr;
}

void MessageLog::Write(const std::string& line) {
    // Without an open file, Report still reaches the screen.
    if (file_ == nullptr)
        return;
    // The start time has to come from GetTickCount64 as well.
    std::fprintf(file_, "%llu %s\n", static_cast<unsigned long long>(GetTickCount64() - startMs_),
                 line.c_str());
    std::fflush(file_);
}

void MessageLog::Report(const std::string& line) {
    Write(line);
    if (show_)
        show_(line);
}
