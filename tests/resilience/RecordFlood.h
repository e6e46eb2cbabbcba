// Another program's records, a small one of a kind the panel ignores every 20 ms, sent from a
// thread of their own so they arrive while the panel waits for its player.
#pragma once
#include <windows.h>

#include <atomic>
#include <thread>

#include "QuaveraProtocol.h"

class RecordFlood {
public:
    explicit RecordFlood(HWND panel)
        : m_thread([this, panel] {
              while (!m_stop) {
                  const char byte = 'x';
                  COPYDATASTRUCT record{CD_FILENAME - 1, 1, (void*)&byte};
                  DWORD_PTR result = 0;
                  SendMessageTimeoutA(panel, WM_COPYDATA, 0, (LPARAM)&record, SMTO_NORMAL, 5000,
                                      &result);
                  Sleep(20);
              }
          }) {}
    ~RecordFlood() {
        m_stop = true;
        m_thread.join();
    }
    RecordFlood(const RecordFlood&) = delete;
    RecordFlood& operator=(const RecordFlood&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
