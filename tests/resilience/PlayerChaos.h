// The simulated player's life during a monkey run: it plays, and now and then it is killed and
// restarted, or hangs for up to 2 s. A player that the panel's "Close Quavera" ended is
// started again.
#pragma once
#include "Random.h"
#include "Rig.h"

class PlayerChaos {
public:
    PlayerChaos(Rig& rig, Random& random) : m_rig(rig), m_random(random) {}

    // Called between two of the monkeys' actions; false when the player does not come back.
    bool Step();

    long Restarts() const { return m_restarts; }
    long Hangs() const { return m_hangs; }
    long ClosedByPanel() const { return m_closedByPanel; }
    // Messages outside the protocol that reached any of the players so far, as far as read.
    long UnknownMessages() const { return m_unknownBefore + m_unknownNow; }
    void ReadUnknownMessages();
    bool Hanging() const;

    static constexpr DWORD kLongestHangMs = 2000;

private:
    bool Restart();

    Rig& m_rig;
    Random& m_random;
    long m_restarts = 0;
    long m_hangs = 0;
    long m_closedByPanel = 0;
    long m_unknownBefore = 0; // at the players that ended
    long m_unknownNow = 0;    // at the current one, when last read
    double m_hangEndMs = 0;
};
