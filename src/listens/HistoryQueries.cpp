/*
 * Builds SELECT statements over the listens table and turns their rows into StoredListen or Tally
 * values. The page and the count of a period share one WHERE clause and one binding helper, so
 * they agree on which listens they cover. Search text reaches SQL as a bound value, not as part of
 * the statement. In the period queries the parameter numbers are fixed: ?1 and ?2 hold the period,
 * ?3 the limit, ?4 the offset and ?5 the pattern.
 */
#include "HistoryQueries.h"

#include "ListenColumns.h"

namespace {

std::vector<StoredListen> ReadAll(Statement& select) {
    std::vector<StoredListen> listens;
    while (select.Step())
        listens.push_back(ReadListen(select));
    return listens;
}

std::string SelectListens(const std::string& rest) {
    return std::string("SELECT ") + kListenColumns + " FROM listens " + rest;
}

// A LIKE pattern that finds the text as it is: its own % and _ are no wildcards.
std::string Containing(const std::string& text) {
    // The backslash is escaped too, being the ESCAPE character of the queries: 50%_a becomes
    // %50\%\_a%. An empty text gives %%, which matches any text.
    std::string pattern = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

// The period's listens, and of those the ones holding ?5 when a text is given (counting a
// period alone reads nothing but the time index).
std::string PeriodHolding(const std::string& text) {
    // Half-open, so adjoining periods neither share nor miss a listen: with 100 to 200 and 200 to
    // 300, one at 200 falls in the second alone.
    std::string where = "WHERE listened_at >= ?1 AND listened_at < ?2 ";
    if (!text.empty())
        where += "AND (artist LIKE ?5 ESCAPE '\\' OR title LIKE ?5 ESCAPE '\\' OR album LIKE ?5 "
                 "ESCAPE '\\') ";
    return where;
}

void BindPeriodHolding(Statement& statement, const Period& period, const std::string& text) {
    statement.Bind(1, period.since).Bind(2, period.until);
    // The same test as in PeriodHolding: ?5 is in the statement just when the text is not empty,
    // and SQLite refuses to bind a parameter the statement lacks.
    if (!text.empty())
        statement.Bind(5, Containing(text));
}

// The columns read here are all in the index listens_by_time, so SQLite can answer without the
// table; a column outside it would cost a lookup per row.
const char* TallySql(Tallied what) {
    switch (what) {
    case Tallied::Artists:
        return "SELECT artist, '', count(*) AS n, max(listened_at) AS latest FROM listens "
               "WHERE listened_at >= ?1 AND listened_at < ?2 AND artist <> '' "
               "GROUP BY artist ORDER BY n DESC, latest DESC LIMIT ?3";
    case Tallied::Tracks:
        return "SELECT artist, title, count(*) AS n, max(listened_at) AS latest FROM listens "
               "WHERE listened_at >= ?1 AND listened_at < ?2 AND title <> '' "
               "GROUP BY artist, title ORDER BY n DESC, latest DESC LIMIT ?3";
    case Tallied::Albums:
        break;
    }
    // Grouping by the album artist keeps a compilation whole: ten tracks by ten artists under one
    // album artist make one row, not ten.
    return "SELECT coalesce(nullif(album_artist, ''), artist) AS by, album, count(*) AS n, "
           "max(listened_at) AS latest FROM listens "
           "WHERE listened_at >= ?1 AND listened_at < ?2 AND album <> '' "
           "GROUP BY by, album ORDER BY n DESC, latest DESC LIMIT ?3";
}

} // namespace

std::vector<StoredListen> RecentListens(const Database& db, int limit) {
    return ListensIn(db, Period{}, limit, 0);
}

std::vector<StoredListen> ListensIn(const Database& db, const Period& period, int limit, int offset,
                                    const std::string& containing) {
    // The id settles ties, so that listens with the same start keep their order from page to page
    // and none shows twice or gets lost between two. Limit 50 with offset 100 gives rows 101 to
    // 150.
    Statement select(db, SelectListens(PeriodHolding(containing) +
                                       "ORDER BY listened_at DESC, id DESC LIMIT ?3 OFFSET ?4")
                             .c_str());
    BindPeriodHolding(select, period, containing);
    select.Bind(3, limit).Bind(4, offset);
    return ReadAll(select);
}

std::int64_t CountListensIn(const Database& db, const Period& period,
                            const std::string& containing) {
    Statement count(db, ("SELECT count(*) FROM listens " + PeriodHolding(containing)).c_str());
    BindPeriodHolding(count, period, containing);
    return count.Step() ? count.Integer(0) : 0;
}

std::vector<Tally> TopOf(const Database& db, Tallied what, const Period& period, int limit) {
    Statement select(db, TallySql(what));
    select.Bind(1, period.since).Bind(2, period.until).Bind(3, limit);
    std::vector<Tally> tallies;
    while (select.Step())
        tallies.push_back({select.Text(0), select.Text(1), select.Integer(2)});
    return tallies;
}

std::vector<StoredListen> SearchListens(const Database& db, const std::string& text, int limit) {
    // No period here, so the pattern is ?1 and the limit ?2. The pattern's leading % rules out an
    // index search: the cost grows with the whole history.
    Statement select(db, SelectListens("WHERE artist LIKE ?1 ESCAPE '\\' OR title LIKE ?1 "
                                       "ESCAPE '\\' OR album LIKE ?1 ESCAPE '\\' "
                                       "ORDER BY listened_at DESC, id DESC LIMIT ?2")
                             .c_str());
    select.Bind(1, Containing(text)).Bind(2, limit);
    return ReadAll(select);
}
