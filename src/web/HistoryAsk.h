// What a request of the listening history asks, read from its query: /api/history is a
// period's listens page by page (those holding a text, when it searches), /api/history/top the
// most played of a period. A plain function of the request target, tested on its own.
#pragma once

#include "HistoryQueries.h"

#include <string>
#include <string_view>
#include <vector>

enum class HistoryView { Listens, Top };

constexpr int kDefaultHistoryListens = 50;
constexpr int kMaxHistoryListens = 500;
constexpr int kDefaultHistoryTop = 10;
constexpr int kMaxHistoryTop = 100;
constexpr int kMaxHistoryOffset = 100000000;
constexpr std::size_t kMaxHistorySearchBytes = 200;

struct HistoryAsk {
    HistoryView view = HistoryView::Listens;
    Period period;
    int limit = kDefaultHistoryListens;
    int offset = 0;               // listens only
    std::string search;           // listens only; empty: every listen of the period
    std::vector<Tallied> tallies; // top only: the lists asked for, in this order
};

// Reads since, until (UTC seconds or ISO 8601, as quavera-ctl history takes them), limit and
// offset, search (listens) or of=artists|tracks|albums (top; all three when not given). A
// parameter given empty counts as not given. False with a one-line reason for anything else:
// an unknown or repeated parameter, a value out of its range, since not before until.
bool ReadHistoryAsk(HistoryView view, std::string_view target, HistoryAsk& ask, std::string& error);
