// Each control of the panel, used as a user would, sends exactly its message;
// with no player it still reacts on screen and sends nothing, silently.
#include <gtest/gtest.h>

#include "CommandCases.h"
#include "QuaveraProtocol.h"

namespace {

std::vector<RecordedMessage> Expected(const CommandCase& c, PanelFixture& f) {
    switch (c.sends) {
    case Sends::Once:
        return {c.expected};
    case Sends::PerScrollNotification: {
        const size_t notifications =
            f.Sent().ScrollsFrom(f.Panel().GetSafeHwnd(), f.Item(c.notifier)).size();
        EXPECT_GE(notifications, 1u) << "the control sent no scroll notification";
        return std::vector<RecordedMessage>(notifications, c.expected);
    }
    case Sends::Nothing:
        break;
    }
    return {};
}

class CommandTable : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandTable, UserActionSendsExactlyItsMessage) {
    PanelFixture f;
    const CommandCase& c = GetParam();
    c.act(f);
    const std::vector<RecordedMessage> expected = Expected(c, f);
    EXPECT_TRUE(SameSequence(expected, f.Player().Messages()));
    if (c.shows) {
        EXPECT_TRUE(c.shows(f)) << "the control does not show the user's action";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryControl, CommandTable, ::testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// How the panel's handle looks once the player has gone: the handle of the
// closed window until the next lookup, null after it.
enum class Gone { StaleHandle, NullHandle };

const char* NameOf(Gone gone) {
    return gone == Gone::StaleHandle ? "StaleHandle" : "NullHandle";
}
std::ostream& operator<<(std::ostream& out, Gone gone) {
    return out << NameOf(gone);
}

class CommandWithoutPlayer : public ::testing::TestWithParam<Gone> {};

// A user tries every control in turn while no player runs.
TEST_P(CommandWithoutPlayer, EveryControlReactsOnScreenAndNothingIsSentOrShown) {
    PanelFixture f;
    f.ClosePlayer();
    if (GetParam() == Gone::NullHandle)
        f.Panel().m_hPlayerWnd = nullptr;
    f.Sent().Clear();
    TopLevelWindowWatch windows;

    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.name);
        c.act(f);
        if (c.shows) {
            EXPECT_TRUE(c.shows(f)) << "the control does not show the user's action";
        }
    }

    EXPECT_TRUE(f.Sent().PlayerMessages().empty()) << Describe(f.Sent().PlayerMessages());
    EXPECT_TRUE(windows.Opened().empty()) << "a window opened: " << windows.Opened().front();
}

INSTANTIATE_TEST_SUITE_P(PlayerGone, CommandWithoutPlayer,
                         ::testing::Values(Gone::StaleHandle, Gone::NullHandle),
                         [](const auto& info) { return std::string(NameOf(info.param)); });

} // namespace
