// The real panel dialog, created modeless from its template beside a scripted
// player, with the refresh timer stopped so that only the test's actions reach
// the player.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "MessageLogs.h"
#include "QuaveraControlDlg.h"
#include "ScriptedPlayer.h"

class PanelFixture {
public:
    PanelFixture();
    ~PanelFixture();

    CQuaveraControlDlg& Panel() { return m_panel; }
    HWND Item(int id) const { return GetDlgItem(m_panel.GetSafeHwnd(), id); }
    ScriptedPlayer& Player() { return *m_player; }
    SentMessageLog& Sent() { return m_sent; }

    // The player closes; the panel keeps the handle it last found.
    void ClosePlayer() { m_player->Close(); }

private:
    std::unique_ptr<ScriptedPlayer> m_player;
    CQuaveraControlDlg m_panel;
    SentMessageLog m_sent;
};
