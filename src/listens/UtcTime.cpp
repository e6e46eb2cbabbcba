/*
 * Converts between seconds since 1970 and UTC text with calendar arithmetic of its own. UtcText
 * splits the seconds into days and a rest and has CivilFromDays make the date. ReadUtcTime walks
 * the text with one index, which Digits and Expect move only on success, checks the ranges and
 * returns through DaysFromCivil. Both calendar functions count years from 1 March, which puts the
 * leap day at a year's end.
 */
#include "UtcTime.h"

#include <cstdio>

namespace {

constexpr std::int64_t kDaySeconds = 86400;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    // An era is 400 years or 146097 days. Taking off 399 first makes negative years round down: -1
    // belongs to era -1, not 0.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // Days since 1 March, with March as month 0: 1 March gives 2 / 5 = 0, and 1 January gives (153
    // * 10 + 2) / 5 = 306.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Moves the origin from 0000-03-01 to 1970-01-01, which is era 4 and day 135080 of it: 4 *
    // 146097 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month, day;
};

Civil CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    // Takes the leap days out before dividing by 365. The last day of an era, 146096, gives
    // (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
    const unsigned yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shifted = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shifted + 2) / 5 + 1;
    const unsigned month = shifted < 10 ? shifted + 3 : shifted - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

bool IsLeap(unsigned year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned DaysIn(unsigned year, unsigned month) {
    static const unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `count` digits at `at`.
bool Digits(const std::string& text, size_t& at, size_t count, unsigned& value) {
    if (at + count > text.size())
        return false;
    value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[at + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    at += count;
    return true;
}

bool Expect(const std::string& text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c)
        return false;
    ++at;
    return true;
}

bool ReadSeconds(const std::string& text, std::int64_t& seconds) {
    // Twelve digits stay far within 64 bits. No sign is accepted, so a time before 1970 can be
    // given only as a date.
    if (text.empty() || text.size() > 12)
        return false;
    seconds = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        seconds = seconds * 10 + (c - '0');
    }
    return true;
}

} // namespace

std::string UtcText(std::int64_t seconds) {
    std::int64_t days = seconds / kDaySeconds;
    std::int64_t rest = seconds % kDaySeconds;
    // Division rounds towards zero, so -1 gives day 0 and rest -1; this makes it day -1 and rest
    // 86399, which prints as 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += kDaySeconds;
        --days;
    }
    const Civil date = CivilFromDays(days);
    char text[40];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02d:%02d:%02dZ",
                  static_cast<long long>(date.year), date.month, date.day,
                  static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                  static_cast<int>(rest % 60));
    return text;
}

bool ReadUtcTime(const std::string& text, std::int64_t& seconds) {
    // A hyphen decides the form: text without one has to be plain seconds.
    if (text.find('-') == std::string::npos)
        return ReadSeconds(text, seconds);
    size_t at = 0;
    unsigned year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!Digits(text, at, 4, year) || !Expect(text, at, '-') || !Digits(text, at, 2, month) ||
        !Expect(text, at, '-') || !Digits(text, at, 2, day))
        return false;
    // The month is checked before DaysIn uses it as an index. 2028-02-29 passes, 2026-02-29 does
    // not.
    if (month < 1 || month > 12 || day < 1 || day > DaysIn(year, month))
        return false;
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
        ++at;
        if (!Digits(text, at, 2, hour) || !Expect(text, at, ':') || !Digits(text, at, 2, minute))
            return false;
        // The comma steps over the colon before two digits are demanded; without a colon the
        // seconds stay 0.
        if (at < text.size() && text[at] == ':' && !(++at, Digits(text, at, 2, second)))
            return false;
        if (hour > 23 || minute > 59 || second > 59)
            return false;
    }
    if (at < text.size() && text[at] == 'Z')
        ++at;
    // Text left over after a valid time makes the whole of it invalid.
    if (at != text.size())
        return false;
    seconds = DaysFromCivil(year, month, day) * kDaySeconds + hour * 3600 + minute * 60 + second;
    return true;
}
