// The status in JSON names repeat, random, mute and the media mode in the words their commands
// take: each word read back as a command's value puts the player in the state it was read from.
#include "NamedActions.h"
#include "QuaveraProtocol.h"
#include "StatusJson.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

namespace {

struct WordCase {
    const char* field;
    const char* action; // the command that takes the field's word
    std::function<void(PlayerStatus&)> state;
    const char* word;
    std::function<bool(const PlayerAction&)> restores;
};

bool Sends(const PlayerAction& action, int code, int argument) {
    return action.code == code && action.argument == argument;
}

TEST(StatusWords, EveryWordIsTakenBackByItsCommand) {
    // clang-format off
    const WordCase cases[] = {
        {"repeat", "repeat", [](PlayerStatus& s) { s.repeat = 0; }, "off",
         [](const PlayerAction& a) { return Sends(a, PC_SET_REPEAT, 1); }},
        {"repeat", "repeat", [](PlayerStatus& s) { s.repeat = 1; }, "this",
         [](const PlayerAction& a) { return Sends(a, PC_SET_REPEAT, 2); }},
        {"repeat", "repeat", [](PlayerStatus& s) { s.repeat = 2; }, "all",
         [](const PlayerAction& a) { return Sends(a, PC_SET_REPEAT, 3); }},
        {"random", "random", [](PlayerStatus& s) { s.random = 0; }, "off",
         [](const PlayerAction& a) { return Sends(a, PC_SET_RANDOM, 1); }},
        {"random", "random", [](PlayerStatus& s) { s.random = 1; }, "on",
         [](const PlayerAction& a) { return Sends(a, PC_SET_RANDOM, 2); }},
        {"random", "random", [](PlayerStatus& s) { s.random = 2; }, "program",
         [](const PlayerAction& a) { return Sends(a, PC_SET_RANDOM, 3); }},
        {"mute", "mute", [](PlayerStatus& s) { s.muted = false; }, "off",
         [](const PlayerAction& a) { return a.mute == MuteChange::Off; }},
        {"mute", "mute", [](PlayerStatus& s) { s.muted = true; }, "on",
         [](const PlayerAction& a) { return a.mute == MuteChange::On; }},
        {"media", "mode", [](PlayerStatus& s) { s.media = MEDIA_FILE; }, "file",
         [](const PlayerAction& a) { return a.kind == ActionKind::SetMode && a.argument == PM_FILE; }},
        {"media", "mode", [](PlayerStatus& s) { s.media = MEDIA_DISC; }, "disc",
         [](const PlayerAction& a) { return a.kind == ActionKind::SetMode && a.argument == PM_DISC; }},
    };
    // clang-format on
    for (const WordCase& c : cases) {
        PlayerStatus status;
        c.state(status);
        const auto json = nlohmann::json::parse(StatusJson(&status));
        const std::string word = json.at(c.field).get<std::string>();
        EXPECT_EQ(word, c.word) << c.field;
        PlayerAction action;
        std::string error;
        ASSERT_TRUE(MakeNamedAction(c.action, &word, action, error)) << c.field << ": " << error;
        EXPECT_TRUE(c.restores(action)) << c.field << " " << word;
    }
}

// A mode the player should not answer has no word, as the text formats show no text for it.
TEST(StatusWords, AnUnknownModeIsAnEmptyWord) {
    PlayerStatus status;
    status.repeat = 3;
    status.random = -1;
    const auto json = nlohmann::json::parse(StatusJson(&status));
    EXPECT_EQ(json.at("repeat"), "");
    EXPECT_EQ(json.at("random"), "");
}

} // namespace
