// The actions the companion offers are the player's, by the names of the one table: a hotkey or
// a menu item whose name the table lacks would do nothing rather than something else.
#include "NamedActions.h"
#include "TrayActions.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The tray sends each with no value, so each must take none or have a default.
void ExpectMadeWithoutAValue(const std::string& name) {
    PlayerAction action;
    std::string error;
    EXPECT_TRUE(MakeNamedAction(name, nullptr, action, error)) << name << ": " << error;
}

TEST(TrayActions, EveryHotkeyMenuItemAndClickIsAnActionOfTheTable) {
    for (int i = 0; i < kHotkeyActionCount; ++i)
        ExpectMadeWithoutAValue(HotkeyActionName((HotkeyAction)i));
    for (const MenuAction& item : kMenuActions)
        ExpectMadeWithoutAValue(item.action);
    ExpectMadeWithoutAValue(kClickAction);
}

// The volume keys step from the volume the player has, as they always did, rather than set one.
TEST(TrayActions, VolumeKeysStepByFive) {
    const std::pair<HotkeyAction, int> cases[] = {{HotkeyAction::VolumeUp, 5},
                                                  {HotkeyAction::VolumeDown, -5}};
    for (const auto& c : cases) {
        PlayerAction action;
        std::string error;
        ASSERT_TRUE(MakeNamedAction(HotkeyActionName(c.first), nullptr, action, error));
        EXPECT_EQ(action.kind, ActionKind::VolumeStep);
        EXPECT_EQ(action.argument, c.second);
    }
}

TEST(TrayActions, AnUnknownNameIsRefused) {
    for (const char* name : {"shuffle", "", "Mute", "volume"}) {
        PlayerAction action;
        std::string error;
        EXPECT_FALSE(MakeNamedAction(name, nullptr, action, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

} // namespace
