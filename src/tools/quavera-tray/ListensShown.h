// What the menu shows of the history and the services, read when it opens: the latest listens
// and each queue, through a reader of its own that gives up at once rather than wait for the
// writer. A history not there yet reads as empty.
#pragma once

#include "Services.h"

#include <cstdint>
#include <string>
#include <vector>

// "Artist – Title" of the latest listens, newest first.
std::vector<std::wstring> RecentListenLines(const std::string& historyPath, int limit);

// How many listens wait for that service; -1 when the history cannot be read.
std::int64_t WaitingFor(const std::string& historyPath, Service service);

// When a service's last error came: "at 14:02" today, "on 2027-01-02 at 14:02" before, in
// local time.
std::wstring WhenText(std::int64_t utcSeconds);
