/*
 * The player exists before the panel is created, and both logs are emptied last to drop the
 * startup messages.
 */
#include "PanelFixture.h"

#include "resource.h"

PanelFixture::PanelFixture() : m_player(std::make_unique<ScriptedPlayer>()) {
    EXPECT_TRUE(m_panel.Create());
    KillTimer(m_panel.GetSafeHwnd(), REFRESH_TIMER_ID);
    m_player->ClearMessages();
    m_sent.Clear();
}

PanelFixture::~PanelFixture() {
    if (m_panel.GetSafeHwnd())
        m_panel.DestroyWindow();
}
