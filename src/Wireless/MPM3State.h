// A state of the networked-match session (lobby, side choice, team choice,
// the networked match ...). This version holds what the screens read of the
// current state: the side chosen by this phone's player and the host flag.
#pragma once

class CMPM3State {
public:
    CMPM3State() : m_nTeamID(-1), m_bIsParent(0) {}
    virtual ~CMPM3State() {}

    // The side (0 or 1) chosen by this phone's player, -1 for none.
    int GetTeamID() const { return m_nTeamID; }
    // True when this phone is the host.
    bool IsParent() const { return m_bIsParent != 0; }

    int m_nTeamID;
    signed char m_bIsParent;
};
