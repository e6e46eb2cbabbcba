// The player's actions by name as any client takes them from its user: the value each takes,
// and the mistakes refused before anything could be sent.
#include "NamedActions.h"
#include "QuaveraProtocol.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct ActionCase {
    const char* name;
    const char* value; // null: none given
    bool made;
    int code;
    int argument;
    const char* error;
};

TEST(NamedActions, ValuesAreTakenOnlyWhereTheActionHasOne) {
    const ActionCase cases[] = {
        {"next", nullptr, true, PC_NEXT, 0, ""},
        {"next", "3", false, 0, 0, "next takes no value"},
        {"volume", nullptr, false, 0, 0, "volume needs a value"},
        {"volume", "40", true, PC_SET_VOLUME, 40, ""},
        {"volume", "101", false, 0, 0, "volume: 101 is outside 0..100"},
        {"seek", "9.5", false, 0, 0, "seek: '9.5' is not a whole number"},
        {"repeat", "All", true, PC_SET_REPEAT, 3, ""},
        {"drive", "e:", true, PC_SELECT_DRIVE, 'E', ""},
        {"mode", "disc", true, 0, PM_DISC, ""},
        {"volume-up", nullptr, true, PC_SET_VOLUME, 5, ""},
        {"volume-down", nullptr, true, PC_SET_VOLUME, -5, ""},
        {"volume-up", "10", false, 0, 0, "volume-up takes no value"},
        {"shuffle", nullptr, false, 0, 0, "unknown command 'shuffle'"},
    };
    for (const ActionCase& c : cases) {
        PlayerAction action;
        std::string error;
        const std::string value = c.value ? c.value : "";
        EXPECT_EQ(MakeNamedAction(c.name, c.value ? &value : nullptr, action, error), c.made)
            << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        if (c.made) {
            EXPECT_EQ(action.code, c.code) << c.name;
            EXPECT_EQ(action.argument, c.argument) << c.name;
        }
    }
}

// Each kind of row is carried out its own way; a step must not become an absolute volume.
TEST(NamedActions, EachRowSaysHowItReachesThePlayer) {
    const std::pair<const char*, ActionKind> cases[] = {
        {"next", ActionKind::Command},         {"mute", ActionKind::Mute},
        {"volume-up", ActionKind::VolumeStep}, {"volume-down", ActionKind::VolumeStep},
        {"volume", ActionKind::Command},       {"drive", ActionKind::Command},
    };
    for (const auto& c : cases) {
        const ActionRow* row = FindAction(c.first);
        ASSERT_NE(row, nullptr) << c.first;
        EXPECT_EQ(row->kind, c.second) << c.first;
    }
    PlayerAction action;
    std::string error;
    const std::string value = "file";
    ASSERT_TRUE(MakeNamedAction("mode", &value, action, error));
    EXPECT_EQ(action.kind, ActionKind::SetMode);
}

// Every row can be made from its name and a value of its kind: no name is listed that the
// clients would then refuse, and names are not given twice.
TEST(NamedActions, EveryRowOfTheTableIsMadeByItsName) {
    std::set<std::string> names;
    for (const ActionRow& row : PlayerActions()) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name << " is listed twice";
        std::string value = row.value == ValueKind::Number        ? std::to_string(row.minimum)
                            : row.value == ValueKind::Word        ? row.words.at(0).word
                            : row.value == ValueKind::DriveLetter ? "C"
                                                                  : "";
        PlayerAction action;
        std::string error;
        const bool needsValue = row.value != ValueKind::None && row.value != ValueKind::OnOffToggle;
        EXPECT_TRUE(MakeNamedAction(row.name, needsValue ? &value : nullptr, action, error))
            << row.name << ": " << error;
        EXPECT_EQ(action.kind, row.kind) << row.name;
        EXPECT_STRNE(row.help, "") << row.name;
    }
}

TEST(NamedActions, MuteWithoutAValueToggles) {
    PlayerAction action;
    std::string error;
    ASSERT_TRUE(MakeNamedAction("mute", nullptr, action, error));
    EXPECT_EQ(action.kind, ActionKind::Mute);
    EXPECT_EQ(action.mute, MuteChange::Toggle);
    const std::string on = "ON";
    ASSERT_TRUE(MakeNamedAction("mute", &on, action, error));
    EXPECT_EQ(action.mute, MuteChange::On);
}

} // namespace
