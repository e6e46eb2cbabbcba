#include "PlayerChaos.h"

#include "QuaveraProtocol.h"
#include "SimTestMessages.h"
#include "Clock.h"

namespace {

// Chances per step, in thousandths: about one restart and three hangs per 200 actions.
constexpr unsigned kRestartPerMille = 5;
constexpr unsigned kHangPerMille = 15;

} // namespace

bool PlayerChaos::Step() {
    ReadUnknownMessages();
    if (!m_rig.player.Running()) {
        ++m_closedByPanel;
        return Restart();
    }
    const uint64_t roll = m_random.Between(0, 999);
    if (roll < kRestartPerMille) {
        m_rig.KillSim();
        ++m_restarts;
        return Restart();
    }
    if (roll < kRestartPerMille + kHangPerMille && !Hanging()) {
        const DWORD hangMs = (DWORD)m_random.Between(1, kLongestHangMs);
        m_rig.player.PostHang(hangMs);
        m_hangEndMs = NowMs() + hangMs;
        ++m_hangs;
    }
    return true;
}

bool PlayerChaos::Hanging() const {
    return NowMs() < m_hangEndMs;
}

// Read only while the player answers, so the monkeys are not held up by a hang.
void PlayerChaos::ReadUnknownMessages() {
    if (Hanging() || !m_rig.player.Running())
        return;
    const long count = m_rig.player.State(SIM_STATE_UNKNOWN_COUNT);
    if (count != SIM_NO_ANSWER)
        m_unknownNow = count;
}

bool PlayerChaos::Restart() {
    m_unknownBefore += m_unknownNow;
    m_unknownNow = 0;
    m_hangEndMs = 0;
    if (!m_rig.StartSim())
        return false;
    m_rig.player.Command(PC_PLAY, 0);
    return true;
}
