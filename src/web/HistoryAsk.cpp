/*
 * Turns the query of a request target into a checked HistoryAsk. ReadHistoryAsk first sets the
 * defaults of the view, then hands each decoded parameter to an AskReader, which overwrites the
 * default it names; the first refusal ends the reading. The readers return what Refuse returns, so
 * a refusal travels up as the false result with its reason in error. By then ask can be partly
 * filled, so use it only after true.
 */
#include "HistoryAsk.h"

#include "Refuse.h"
#include "TextHelpers.h"
#include "UtcTime.h"

#include <boost/url/params_view.hpp>
#include <boost/url/parse_query.hpp>

#include <set>

namespace {

struct TallyName {
    std::string_view name;
    Tallied tallied;
};
constexpr TallyName kTallyNames[] = {
    {"artists", Tallied::Artists}, {"tracks", Tallied::Tracks}, {"albums", Tallied::Albums}};

bool ReadCount(const std::string& name, const std::string& text, int minimum, int maximum,
               int& count, std::string& error) {
    // The range is checked on the long, before the cast, so a number too large for an int is
    // refused rather than cut short; count is written only on success.
    long value = 0;
    if (!ReadInteger(text, value))
        return Refuse(name + ": '" + text + "' is not a whole number", error);
    if (value < minimum || value > maximum)
        return Refuse(name + ": " + text + " is outside " + std::to_string(minimum) + ".." +
                          std::to_string(maximum),
                      error);
    count = static_cast<int>(value);
    return true;
}

bool ReadTime(const std::string& name, const std::string& text, std::int64_t& seconds,
              std::string& error) {
    return ReadUtcTime(text, seconds) ||
           Refuse(name + ": '" + text +
                      "' is no time (seconds since 1970 or ISO 8601 UTC, as 2026-01-01T12:00Z)",
                  error);
}

bool ReadTallies(const std::string& text, std::vector<Tallied>& tallies, std::string& error) {
    for (const TallyName& tally : kTallyNames)
        if (tally.name == text) {
            tallies = {tally.tallied};
            return true;
        }
    return Refuse("of: '" + text + "' is none of artists, tracks, albums", error);
}

class AskReader {
public:
    AskReader(HistoryAsk& ask, std::string& error) : ask_(ask), error_(error) {}

    bool Read(const std::string& name, const std::string& value) {
        // The name is noted before the value is looked at, so limit=&limit=5 is refused as a
        // repeat although the first one is empty.
        if (!seen_.insert(name).second)
            return Refuse(name + " is given more than once", error_);
        if (value.empty())
            return true;
        if (name == "since")
            return ReadTime(name, value, ask_.period.since, error_);
        if (name == "until")
            return ReadTime(name, value, ask_.period.until, error_);
        if (name == "limit")
            return ReadCount(name, value, 1, LimitBound(), ask_.limit, error_);
        if (ask_.view == HistoryView::Listens && name == "offset")
            return ReadCount(name, value, 0, kMaxHistoryOffset, ask_.offset, error_);
        if (ask_.view == HistoryView::Listens && name == "search")
            return ReadSearch(value);
        if (ask_.view == HistoryView::Top && name == "of")
            return ReadTallies(value, ask_.tallies, error_);
        return Refuse("unknown parameter '" + name.substr(0, 40) + "'", error_);
    }

private:
    int LimitBound() const {
        return ask_.view == HistoryView::Listens ? kMaxHistoryListens : kMaxHistoryTop;
    }

    bool ReadSearch(const std::string& value) {
        // Measured in bytes of the decoded value, not in characters: 100 two-byte UTF-8 letters
        // just fit, and %20 counts as one byte.
        if (value.size() > kMaxHistorySearchBytes)
            return Refuse(
                "search: longer than " + std::to_string(kMaxHistorySearchBytes) + " bytes", error_);
        ask_.search = value;
        return true;
    }

    HistoryAsk& ask_;
    std::string& error_;
    std::set<std::string> seen_;
};

} // namespace

bool ReadHistoryAsk(HistoryView view, std::string_view target, HistoryAsk& ask,
                    std::string& error) {
    ask = HistoryAsk();
    ask.view = view;
    if (view == HistoryView::Top) {
        ask.limit = kDefaultHistoryTop;
        ask.tallies = {Tallied::Artists, Tallied::Tracks, Tallied::Albums};
    }
    const size_t question = target.find('?');
    if (question == std::string_view::npos)
        return true;
    // A string of its own: Boost.URL 1.81's parse_query measures its text up to a NUL byte
    // rather than by the view's size.
    const std::string query(target.substr(question + 1));
    // Checked first because params_view throws on a malformed query, such as one with a lone %
    // sign.
    if (!boost::urls::parse_query(query))
        return Refuse("the query is not well formed", error);
    AskReader reader(ask, error);
    // A plus is read as a space, as HTML forms send it: search=a+b looks for "a b", and a real
    // plus must come as %2B.
    const boost::urls::encoding_opts plusIsSpace(true);
    for (const boost::urls::param& param : boost::urls::params_view(query, plusIsSpace))
        if (!param.key.empty() && !reader.Read(param.key, param.value))
            return false;
    // Compared only after the loop, as the two can come in either order; equal times are refused
    // too.
    return ask.period.since < ask.period.until || Refuse("since must come before until", error);
}
