/*
 * Plays the player's part for the benchmarks with canned data. The window procedure hands each
 * query to one switch: number queries are answered by the return value, while text queries send a
 * WM_COPYDATA record to the window named in wParam before they return. So the asker has handled
 * the record by the time its own send comes back.
 */
#include "BenchPlayer.h"

#include <cstring>

#include "QuaveraProtocol.h"

namespace {

void SendText(HWND to, ULONG_PTR kind, const char* text) {
    // The length counts the terminating zero. The record can sit on the stack, since SendMessageA
    // returns only once the receiver is done with it.
    COPYDATASTRUCT record{kind, (DWORD)strlen(text) + 1, (void*)text};
    SendMessageA(to, WM_COPYDATA, 0, (LPARAM)&record);
}

LRESULT Answer(HWND reply, LPARAM code) {
    switch (code) {
    case PQ_SEND_FILENAME:
        SendText(reply, CD_FILENAME, "C:\\Music\\bench.mp3");
        return 0;
    case PQ_SEND_TITLE:
        SendText(reply, CD_TITLE, "Bench Title");
        return 0;
    case PQ_SEND_ARTIST:
        SendText(reply, CD_ARTIST, "Bench Artist");
        return 0;
    case PQ_SEND_LISTKEY:
        SendText(reply, CD_LISTKEY, "bench-list");
        return 0;
    case PQ_SEND_TRACKLIST: {
        // The literal's own terminator is the second closing zero, so sizeof gives 9 bytes: two
        // items of 4 and the end mark.
        static const char tracks[] = "one\0two\0";
        COPYDATASTRUCT record{CD_TRACKLIST, sizeof tracks, (void*)tracks};
        SendMessageA(reply, WM_COPYDATA, 0, (LPARAM)&record);
        return 0;
    }
    case PQ_TRACK_NUMBER:
        return 3;
    case PQ_TRACK_COUNT:
        return 12;
    case PQ_VOLUME:
        return 40;
    case PQ_MUTE:
        return 0;
    case PQ_LENGTH:
        return 245000;
    case PQ_POSITION:
        return 65000;
    case PQ_PLAY_STATE:
        return PS_PLAYING;
    case PQ_REPEAT_MODE:
        return 2;
    case PQ_RANDOM_MODE:
        return 1;
    case PQ_MEDIA_MODE:
        return MEDIA_FILE;
    // The three parts make 5.1.10, the lowest version the panel accepts without its modal warning,
    // which would hold up a benchmark.
    case PQ_VERSION_MAJOR:
        return 5;
    case PQ_VERSION_MINOR:
        return 1;
    case PQ_VERSION_BUILD:
        return 10;
    default:
        return 0;
    }
}

LRESULT CALLBACK PlayerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PLAYER_QUERY)
        return Answer((HWND)wParam, lParam);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

HWND CreateBenchPlayerWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlayerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = PLAYER_WINDOW_CLASS;
    RegisterClassA(&wc);
    return CreateWindowExA(0, PLAYER_WINDOW_CLASS, PLAYER_WINDOW_TITLE, WS_OVERLAPPED, 0, 0, 10, 10,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}
