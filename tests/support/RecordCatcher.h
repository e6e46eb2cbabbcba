// A real window of the test that receives WM_COPYDATA records (the player's answers, or any
// other program's) and keeps a copy of each, in arrival order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct CaughtRecord {
    ULONG_PTR kind;
    std::string payload;
};

class RecordCatcher {
public:
    RecordCatcher();
    ~RecordCatcher();
    RecordCatcher(const RecordCatcher&) = delete;
    RecordCatcher& operator=(const RecordCatcher&) = delete;

    HWND Handle() const { return hwnd_; }
    const std::vector<CaughtRecord>& Records() const { return records_; }
    // The payload of the last record of that kind, or null when none came.
    const std::string* Last(ULONG_PTR kind) const;
    void Clear() { records_.clear(); }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    std::vector<CaughtRecord> records_;
};
