// Networked-match manager. This version holds the session fields and entry
// points that the game object drives; the transports and the networked
// match states are added to it later.
#pragma once

class CAIManager;
class CMPM3State;

struct _Network_Discover_ParentInfo {
    int reserved;
};

class CGameNetwork {
public:
    CGameNetwork() {}
    virtual ~CGameNetwork() {}

    // 0 no session, 1 LAN over IP, 2 Bluetooth, 3 direct IP.
    static int m_iNetworkMode;

    virtual void OnHostsInfoEnumBegin(int) {}
    virtual void OnHostsInfoEnum(_Network_Discover_ParentInfo, int) {}
    virtual void OnHostsInfoEnumEnd() {}
};

enum MPMANAGER3_STATE {
    MPM3_STATE_NONE = 0,
    MPM3_STATE_LOBBY = 1,
    MPM3_STATE_CHOOSE_SIDE = 2,
    MPM3_STATE_TEAM_SELECT = 3,
};

class CMultiPlayerManager3 : public CGameNetwork {
public:
    CMultiPlayerManager3();
    ~CMultiPlayerManager3() override;

    // The session singleton, null when none exists.
    static CMultiPlayerManager3* GetMultiPlayerManager3();

    void EnterMPState(MPMANAGER3_STATE state, int a, int b, int c);
    int GetTeamLeader(int team);
    int GetValidPlayerCount();
    void ResetPlayerInfoWhenRestartMatch();
    void SetPauseByParent(signed char pause);
    void SetPauseByChild(signed char pause);
    void SetupAIManager(CAIManager* aiManager);
    void UpdateMPManager();

    // Notifications of the session; the game object overrides the first three.
    virtual void OnMsg_RestartMatch() {}
    virtual void OnMsg_ChildDisconnect(unsigned short) {}
    virtual void OnMsg_ParentDisconnect() {}
    virtual void OnMsg_ConnectParent(signed char) {}
    virtual void OnMsg_ChildConnect(unsigned short) {}

    int m_nCurState;            // current networked state id
    signed char m_bIsParent;    // non-zero on the host
    int m_nPauseRequest;        // 2 while the client asked for a pause
    int m_nPausingPlayerId;     // -1 when nobody paused
    CMPM3State* m_pCurState;    // null when none
    CAIManager* m_pAIManager;
    int m_nTeamLeader[2];
    int m_nValidPlayerCount;

private:
    static CMultiPlayerManager3* s_pInstance;
};
