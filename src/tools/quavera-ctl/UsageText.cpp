/*
 * Assembles the help texts from fixed blocks and from tables. The action lines, the field names
 * and the timeout limit come from the data the program itself uses, so they follow changes there;
 * the fixed blocks must be edited by hand when the behaviour they describe changes. FullUsage
 * joins everything in reading order, and the blocks carry their own line breaks, so their order
 * and their first and last newlines decide the layout.
 */
#include "UsageText.h"

#include "ActionTable.h"
#include "CtlCommandLine.h"
#include "StatusFields.h"

namespace {

const char kSynopsis[] = "usage: quavera-ctl [--timeout MS] COMMAND [ARGUMENTS]\n";

// The newline right after the opening parenthesis is part of the text and gives the blank line
// above the heading. The block ends with a single newline, so the action lines follow as part of
// the same list.
const char kStatusCommand[] = R"(
commands:
  status [--format FMT | --json] [--follow] [--output FILE] [--encoding utf-8|utf-16]
                          the player's status (see below)
)";

// Starts on the line of the opening parenthesis, unlike the other blocks: it continues the command
// list after the action lines, and a leading newline would split that list.
const char kQueryCommands[] =
    R"(  tracks                  the track list, one numbered line per entry
  drives                  the drive letters, the current one marked with *
  version                 the player's version, as major.minor.build
  launch                  start the player's program (quavera.exe) through the shell
  cover --output FILE     write the playing file's cover picture (JPEG or PNG) to FILE
  history [--json | --csv | --listenbrainz-json] [--since TIME] [--until TIME] [--limit N]
                          the listening history the tray keeps (see below)
  listenbrainz sign-in [--base URL]
                          check the token read from standard input, keep it and send listens
  listenbrainz sign-out   forget the token and stop sending; the queue stays
  lastfm sign-in [--no-browser]
                          allow this program at Last.fm's page, keep the session, send listens
  lastfm sign-out         forget the session and stop sending; the queue stays
  listens status          each scrobbling service's state and how many listens wait
)";

// Characters before the help text begins, the same width the hand-aligned command blocks use;
// changing it means realigning those too.
constexpr size_t kHelpColumn = 26;

// What follows the action's name: its value as the user writes it.
std::string ValueSynopsis(const ActionRow& row) {
    // Each non-empty result begins with its own space, so the caller can append it straight to the
    // name and an action without a value gets no trailing blank.
    switch (row.value) {
    case ValueKind::None:
        return "";
    case ValueKind::Number:
    case ValueKind::DriveLetter:
        return std::string(" ") + row.valueName;
    case ValueKind::OnOffToggle:
        return " [on|off|toggle]";
    case ValueKind::Word:
        break;
    }
    std::string words;
    // The first word gets a space before it and later ones a bar: the words a, b and c give "
    // a|b|c". A row without words gives an empty text.
    for (const ActionWord& word : row.words)
        words += (words.empty() ? " " : "|") + std::string(word.word);
    return words;
}

std::string HelpText(const ActionRow& row) {
    // Only number rows show a range: with minimum 0 and maximum 100, ", 0..100" follows the help.
    if (row.value != ValueKind::Number)
        return row.help;
    return std::string(row.help) + ", " + std::to_string(row.minimum) + ".." +
           std::to_string(row.maximum);
}

// One line per action of the table, its help from the same column on.
std::string ActionLines() {
    std::string lines;
    for (const ActionRow& row : PlayerActions()) {
        std::string line = "  " + std::string(row.name) + ValueSynopsis(row);
        // A four-letter name with " [on|off|toggle]" makes 22 characters, so 4 spaces follow. From
        // 26 characters on, two spaces keep the help apart and it starts further right; the test
        // also keeps the unsigned subtraction from wrapping.
        line += line.size() < kHelpColumn ? std::string(kHelpColumn - line.size(), ' ') : "  ";
        lines += line + HelpText(row) + "\n";
    }
    return lines;
}

// Printed as it stands, so the doubled braces appear doubled, just as a template needs them. The
// 500 ms is written out here, while the follow loop takes its period from
// PlayerFacts::kRefreshPeriodMs; change both together.
const char kStatus[] = R"(
status:
  Without options, one "name: value" line per field. --json prints one JSON object with the
  same names (numbers as numbers). --format FMT prints FMT with each {name} replaced by the
  field's value; {{ and }} give braces.
  --follow keeps running and prints the status again each time it changes (checked every
  500 ms) until Ctrl+C. While no player answers it prints the status once with every field
  empty (null in JSON), and goes on when the player is back.
  --output FILE writes the status to FILE instead, replacing the whole file at once, so that a
  reader never sees half a text.
  --encoding utf-16 writes the file or redirected output as UTF-16LE with a byte-order mark;
  the default is utf-8. A console always shows the text as Unicode.
)";

// Being a raw string, it takes the path's backslashes singly. %APPDATA% is shown to the user as
// written, not expanded.
const char kHistory[] = R"(
history:
  The newest listens first, 20 unless --limit N (1..1000000) says otherwise, read from
  %APPDATA%\QuaveraControl\listens.sqlite3 without changing it, also while the tray runs.
  --since and --until keep the listens that began at or after, and before, a time given as
  YYYY-MM-DD, YYYY-MM-DDTHH:MM[:SS] (UTC) or seconds since 1970. Times print in UTC.
  --json prints one JSON array of objects; --csv prints comma-separated values, a header first.
  --listenbrainz-json exports every listen of the period (unless --limit N) as the import
  requests of ListenBrainz's API, one JSON body a line of at most 1000 listens, to send to
  <base>/1/submit-listens one by one: a history moves to another account or server that way.
  A listen the service would refuse is left out and named on the error stream.
)";

// Holds two sections in one block, so the blank line between them is part of the text.
const char kScrobbling[] = R"(
listenbrainz:
  sign-in reads the token (listenbrainz.org's settings page) from standard input, never from
  the command line: typed at a console it is not shown. It is checked with the server, kept
  sealed for this Windows user in %APPDATA%\QuaveraControl\listenbrainz.token (never in
  tray.ini), and [listenbrainz] enabled=yes is written to tray.ini. --base sends to another
  server that speaks ListenBrainz's API (with or without the trailing /1); plain http only for
  this computer or the local network.

lastfm:
  sign-in opens Last.fm's page that allows this program (--no-browser only prints its
  address) and waits, up to 15 minutes or until Ctrl+C, until it was allowed there. The
  session is kept sealed for this Windows user in %APPDATA%\QuaveraControl\lastfm.session
  (never in tray.ini), and [lastfm] enabled=yes is written to tray.ini. It needs the
  program's Last.fm API key and secret: from this build, or tray.ini's [lastfm] key= and
  secret= for a build made without them.
)";

// The numbers are typed here, not taken from constants such as kExitDone and kExitOutputFailed, so
// a new or changed exit code needs its line here as well.
const char kExitCodes[] = R"(
exit codes:
  0  done
  1  no player is running, or it did not answer in time; for cover: there is no picture
  2  usage error; nothing was sent
  3  the output could not be written
  4  the listening history could not be read
  5  a sign-in or sign-out did not happen (the token refused, the server unreachable, or the
     token or tray.ini not written)
)";

} // namespace

// The default timeout comes from the caller and the upper limit from kMaxTimeoutMs. The first
// operand is made a std::string because two character arrays cannot be joined with +.
std::string FullUsage(unsigned defaultTimeoutMs) {
    return std::string(kSynopsis) +
           "\n  --timeout MS  how long each message may wait for the player (default " +
           std::to_string(defaultTimeoutMs) + ", at most " + std::to_string(kMaxTimeoutMs) + ")\n" +
           kStatusCommand + ActionLines() + kQueryCommands + kStatus +
           "\nfields: " + StatusFieldNames() + "\n" + kHistory + kScrobbling + kExitCodes;
}

// Shares the synopsis with the full text, so both show the same call form.
std::string ShortUsage() {
    return std::string(kSynopsis) + "Try 'quavera-ctl --help' for the commands and fields.\n";
}
