/*
 * Builds a PlayerAction from a name and an optional value, both given as text. MakeNamedAction
 * finds the row in the action table, checks whether a value must, may or must not be there, copies
 * the row's fixed parts and lets MakeValue parse the rest by the row's value kind. FindNamedAction
 * answers only the question about the value, so a caller can ask it before it has one.
 */
#include "NamedActions.h"

#include "Refuse.h"
#include "TextHelpers.h"

#include <cctype>

namespace {

// Number, Word and DriveLetter share the default branch, so a new value kind counts as required
// unless it gets its own case.
ValueUse UseOf(const ActionRow& row) {
    switch (row.value) {
    case ValueKind::None:
        return ValueUse::None;
    case ValueKind::OnOffToggle:
        return ValueUse::Optional;
    default:
        return ValueUse::Required;
    }
}

bool MakeNumber(const ActionRow& row, const std::string& text, PlayerAction& action,
                std::string& error) {
    long value = 0;
    const std::string name = row.name;
    if (!ReadInteger(text, value))
        return Refuse(name + ": '" + text + "' is not a whole number", error);
    // Checked while the value is still a long, before the cast to int below.
    if (value < row.minimum || value > row.maximum)
        return Refuse(name + ": " + text + " is outside " + std::to_string(row.minimum) + ".." +
                          std::to_string(row.maximum),
                      error);
    action.argument = static_cast<int>(value);
    return true;
}

// Joins the words for the refusal text, as in "off, this, all".
std::string WordList(const ActionRow& row) {
    std::string list;
    for (const ActionWord& word : row.words)
        list += (list.empty() ? "" : ", ") + std::string(word.word);
    return list;
}

bool MakeWord(const ActionRow& row, const std::string& word, PlayerAction& action,
              std::string& error) {
    // Only the user's word is lowered, so the words in the table must be lower case to match.
    for (const ActionWord& known : row.words)
        if (Lowered(word) == known.word) {
            action.argument = known.argument;
            return true;
        }
    return Refuse(std::string(row.name) + ": '" + word + "' is not one of " + WordList(row), error);
}

// A null word stands for toggle. That case never reaches the refusal, so the pointer is read there
// only when a word was given.
bool MakeMute(const std::string* word, PlayerAction& action, std::string& error) {
    const std::string lowered = word ? Lowered(*word) : "toggle";
    if (lowered == "on")
        action.mute = MuteChange::On;
    else if (lowered == "off")
        action.mute = MuteChange::Off;
    else if (lowered != "toggle")
        return Refuse("mute: '" + *word + "' is not one of on, off, toggle", error);
    return true;
}

// One letter, either case, with or without the colon the drive list shows.
bool MakeDrive(const std::string& word, PlayerAction& action, std::string& error) {
    // An empty word becomes the null character, which the range test below refuses.
    const char letter = word.empty() ? '\0' : static_cast<char>(std::toupper(word[0]));
    const bool withColon = word.size() == 2 && word[1] == ':';
    if (letter < 'A' || letter > 'Z' || (word.size() != 1 && !withColon))
        return Refuse("drive: '" + word + "' is not a drive letter A..Z", error);
    // The argument is the upper-case letter's character code, so "d" and "D:" both send 68.
    action.argument = letter;
    return true;
}

// Number, Word and DriveLetter read the value without a null test; MakeNamedAction has refused a
// missing one before it calls this.
bool MakeValue(const ActionRow& row, const std::string* value, PlayerAction& action,
               std::string& error) {
    switch (row.value) {
    case ValueKind::None:
        return true;
    case ValueKind::Number:
        return MakeNumber(row, *value, action, error);
    case ValueKind::Word:
        return MakeWord(row, *value, action, error);
    case ValueKind::DriveLetter:
        return MakeDrive(*value, action, error);
    case ValueKind::OnOffToggle:
        return MakeMute(value, action, error);
    }
    return false;
}

} // namespace

// For an unknown name, use is left as it was, so read it only when this returns true.
bool FindNamedAction(const std::string& name, ValueUse& use) {
    const ActionRow* row = FindAction(name);
    if (row)
        use = UseOf(*row);
    return row != nullptr;
}

bool MakeNamedAction(const std::string& name, const std::string* value, PlayerAction& action,
                     std::string& error) {
    const ActionRow* row = FindAction(name);
    if (!row)
        return Refuse("unknown command '" + name + "'", error);
    const ValueUse use = UseOf(*row);
    // An optional value passes both tests, so mute is accepted with a word or without.
    if (use == ValueUse::None && value)
        return Refuse(name + " takes no value", error);
    if (use == ValueUse::Required && !value)
        return Refuse(name + " needs a value", error);
    // Replaces whatever the caller had in action, with mute back at Toggle. The value is parsed
    // only afterwards, so after a refusal action may hold a half-made result and must not be sent.
    action = PlayerAction{row->kind, row->code, row->argument};
    return MakeValue(*row, value, action, error);
}
