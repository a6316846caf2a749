// The multiplayer manager: one two-phone game on top of the network
// transport. It keeps the two players' records, moves both phones through
// the networked states (MPMANAGER3_STATE), carries the six manager messages
// (state change, player switch, client exit, restart, pause, pause request),
// puts every received message through the receive queue in package order and
// hands what is not its own to the current state object.
//
// The host ("parent", AID 0) decides and announces every state change six
// times; the client (AID 1) follows. The manager reaches the game only
// through the virtual operations under "Game side" below, which the game's
// subclass overrides; their defaults keep what a test needs to look at.
//
// Per-session values that the protocol keeps in globals (package indices,
// the receive pool) live in the object, so two managers can play host and
// client in one test program.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "src/Wireless/GameNetwork.h"
#include "src/Wireless/MPM3State.h"
#include "src/Wireless/OpenPlayMeter.h"
#include "src/Wireless/ReceiveQueue.h"

class CAIManager;

enum MPMANAGER3_STATE {
    MPM3_STATE_NONE = 0,
    MPM3_STATE_LOBBY = 1,  // no object; nothing enters it
    MPM3_STATE_CHOOSE_SIDE = 2,
    MPM3_STATE_TEAM_SELECT = 3,
    MPM3_STATE_SELECT_STADIUM = 4,
    MPM3_STATE_MATCH_SETTING = 5,
    MPM3_STATE_SELECT_STRIP = 6,
    MPM3_STATE_SUB_MAIN = 7,
    MPM3_STATE_LOADING = 8,
    MPM3_STATE_ENTRANCE = 9,
    MPM3_STATE_UNUSED_10 = 10,
    MPM3_STATE_KICK_OFF = 11,
    MPM3_STATE_PLACEMENT = 12,
    MPM3_STATE_PENALTY = 13,
    MPM3_STATE_HALF_END = 14,
    MPM3_STATE_RESULT = 15,
    MPM3_STATE_CARD = 16,
    MPM3_STATE_PLAYING = 17,
    MPM3_STATE_COUNT = 18,
};

// The manager's own message types.
enum {
    MPM3_MSG_STATE = 1,
    MPM3_MSG_PLAYER_SWITCH = 2,
    MPM3_MSG_CLIENT_EXIT = 3,
    MPM3_MSG_RESTART = 4,
    MPM3_MSG_PAUSE = 5,
    MPM3_MSG_PAUSE_REQUEST = 6,
    MPM3_MSG_LEAVE = 7,  // either phone: its player leaves the game on purpose
};

// Receive time-outs (ms).
enum { kMPTimeOutDefault = 10000, kMPTimeOutPause = 15000, kMPTimeOutLoading = 30000 };
// Host updates between repeated announcements of the result state.
enum { kResultAnnounceEvery = 30 };

class CMultiPlayerManager3 : public CGameNetwork {
public:
    CMultiPlayerManager3();
    ~CMultiPlayerManager3() override;

    // The session singleton (the manager made last), null when none exists.
    static CMultiPlayerManager3* GetMultiPlayerManager3();

    void SetupAIManager(CAIManager* aiManager);
    void Release();

    // Starting a game.
    int StartHost();
    int StartConnect(int index);
    int StartConnect(const char* address, int port = 7890);
    int StartClient(const char* address, int port);
    // Direct IP between two phones, as the local network's game: the host
    // listens on address:port (TCP hand-shake, then UDP datagrams on the
    // same port) for one client; the client connects to the host's
    // address:port. Each returns 1 once started (the side lobby entered),
    // 0 when it could not start (nothing changed).
    int StartServer(const char* address, int port);
    int StartDirectConnect(const char* address, int port);
    int StartBluetoothHost();
    int StartBluetoothConnect();

    // Per frame and state.
    void UpdateMPManager();
    void EnterMPState(MPMANAGER3_STATE state, int a, int b, int c);
    void EnterMPState(int state, int a, int b, int c) { EnterMPState((MPMANAGER3_STATE)state, a, b, c); }
    bool IsCurrentMPState(MPMANAGER3_STATE state) const;

    // Messages.
    bool SetMPData(const void* data, unsigned short size);
    void SendPlayerSwitchInfo();
    void SendClientExitInfo();
    void SendRestartMatchInfo();
    void SendPauseMessage(int value, int kind);
    void SendPauseReq(bool pause);
    // Tells the other phone that this player leaves the game on purpose (a
    // few copies at once: the phone stops sending right after).
    void SendLeave();
    // Whether the other phone said that its player left.
    bool PeerLeft() const { return m_nPeerLeft != 0; }
    // The client: the host's stadium block that its stadium state took last
    // (null before one), kept past the state, since a slow phone may pass
    // through stadium choice within one frame, before any screen saw it.
    const uint8_t* GetHostStadiumBlock() const { return m_bHostStadiumKept ? m_HostStadiumBlock : nullptr; }
    // Keeps a copy of the block (null forgets it).
    void KeepHostStadiumBlock(const uint8_t* block)
    {
        m_bHostStadiumKept = block != nullptr;
        if (block)
            std::memcpy(m_HostStadiumBlock, block, sizeof(m_HostStadiumBlock));
    }
    // The kits (0 or 1 for each side) the kit choice agreed on last, kept
    // past that state for the same reason as the stadium block; null while
    // no kit choice has run since the last one started.
    const int16_t* GetAgreedKits() const { return m_bAgreedKitsKept ? m_AgreedKits : nullptr; }
    void KeepAgreedKits(const int16_t* kits)
    {
        m_bAgreedKitsKept = kits != nullptr;
        if (kits) {
            m_AgreedKits[0] = kits[0];
            m_AgreedKits[1] = kits[1];
        }
    }
    void HandleReceivedData(int aid, void* data, int size);

    // Pause.
    void SetPauseByParent(signed char pause);
    void SetPauseByChild(signed char pause);

    // Players.
    void SetPlayerInfo(const char* name, int aid);
    void ResetPlayerInfo(int k);
    void ResetPlayerInfoWhenRestartMatch();
    _MPM3PlayerInfo* GetPlayerInfoByAID(int aid);
    _MPM3PlayerInfo* GetPlayerRecord(int k) { return (k == 0 || k == 1) ? &m_PlayerInfo[k] : nullptr; }
    int GetPlayerNumberByAID(int aid);
    int GetTeamLeader(int team);
    int GetValidPlayerCount();
    int GetAIDFromValidChildByIndex(int i);
    int GetAIDForAI() const { return m_iNetworkMode == 3 ? m_nAID - 1 : m_nAID; }
    int GetAID() const { return m_nAID; }
    // A direct-IP parent numbered this phone: own AID, the transport's too.
    void SetDirectAID(int aid)
    {
        m_nAID = aid;
        m_nOwnAID = aid;
    }

    // Transport callbacks.
    void OnChildConnected(int aid, const char* name) override;
    void OnDataReceived(int aid, void* data, int size) override;
    // A message the other phone sends: the keep-alive, a manager message of
    // its size, or a state's message (types 9 to 24). Only these keep the
    // link alive; anything else from the peer's address is not heard.
    bool IsMessageOfPeer(const void* data, int size) const override;
    void OnDisconnected(int aid) override;
    void BluetoochError(int code) override;
    void OnBluetoothConnected() override { StartBluetoothConnect(); }

    // Notifications of the session; the game object overrides the first three.
    virtual void OnMsg_RestartMatch() {}
    virtual void OnMsg_ConnectParent(signed char) {}
    virtual void OnMsg_ChildDisconnect(unsigned short) {}
    virtual void OnMsg_ChildConnect(unsigned short) {}
    virtual void OnMsg_ParentDisconnect() {}

    // --- Game side: what the manager and its states change in the game ----
    // The game's multiplayer frame-rate value (20 while a session exists).
    virtual void SetMPFrameRate(int value) { m_nMPFrameRate = value; }
    // The version word: game version in the high 16 bits, database version in the low.
    virtual unsigned GetVersionWord() { return m_uVersionWord; }
    // The frame rate both phones agreed on in team choice.
    virtual void SetAgreedFrameRate(int fps) { m_nAgreedFrameRate = fps; }
    // The device's weather (0 fine, 1 rain, 2 snow) and its ball type.
    virtual int GetDeviceWeather() { return 0; }
    virtual void SetDeviceBallType(int) {}
    // Stadium choice sets the match set-up's side fields (0 and 1).
    virtual void SetMatchSideFields() {}
    // Whether both sides play the same team (kit choice starts from 0/1).
    virtual bool IsSameTeamOnBothSides() { return false; }
    // The packed match settings and the stadium the host enters loading with.
    virtual int GetPackedMatchSettings() { return 0; }
    virtual int GetStadiumId() { return 0; }
    // Loading applies the agreed settings to the match set-up.
    virtual void ApplyMatchSettings(const MPMatchSettings&, int) {}
    // Line-up records of the pre-match hub and the pause.
    virtual void FillSubInfo(int, _MPM3Struct_SubInfo*) {}
    virtual void ApplySubInfo(int, const _MPM3Struct_SubInfo&) {}
    // The current set-piece taker (side and player index), and a change of it.
    virtual bool GetSetPieceTaker(int*, int*) { return false; }
    virtual void ChangeSetPieceTaker(int, int) {}
    // The match game state: whether it runs, and its pause steps.
    virtual bool IsMatchRunning() { return false; }
    virtual bool IsMatchPauseScreenShown() { return false; }
    virtual void BeginPauseCountDown(int owner) { m_nPauseCountDownOwner = owner; }
    virtual void ClearPauseCountDown() { m_nPauseCountDownOwner = -1; }
    virtual void OpenPauseScreen() {}
    virtual void PauseMatchLogic(bool pause, int requester)
    {
        m_bLogicPaused = pause;
        m_nLogicPausedFor = requester;
    }
    virtual bool IsMatchLogicPaused() { return m_bLogicPaused; }
    virtual int GetMatchLogicPausedFor() { return m_nLogicPausedFor; }
    virtual void StopSoundForPause() {}
    virtual void ResumeSoundAfterPause() {}
    virtual void DropInvalidPlayersInput() {}
    // The multiplayer error screen, opened with its error code as the
    // menus' flow value (a lost or failed Bluetooth connection).
    virtual void OpenErrorScreen(int /*code*/) {}

    // The state object of a match state (9, 11 to 17). The match's own
    // states live with the match code: the game's manager makes them there;
    // the default keeps the state number and arguments only.
    virtual std::unique_ptr<CMPM3State> CreateMatchStateObject(int state, int a, int b, int c);

    // Test and diagnosis views.
    int GetStateObjectsCreated(int state) const { return (state >= 0 && state < MPM3_STATE_COUNT) ? m_nCreated[state] : 0; }
    int GetRepeatCount() const { return m_nRepeatCount; }
    int GetPendingPauseAction() const { return m_nPendingPauseAction; }
    int GetPauseRequester() const { return m_nPauseRequester; }
    int GetQueuedCount();
    const CLiteListT<MPData>& ReceiveList() const { return m_List; }
    int GetLastDroppedOversize() const { return m_nOversizeDrops; }
    // Messages the receive queue dropped (full, late or repeated).
    int GetQueueDrops() const { return m_nQueueDrops; }
    void SetVersionWord(unsigned w) { m_uVersionWord = w; }
    // The frame flag (one message applied at once this frame); the update clears it.
    bool GetFrameFlag() const { return m_bFrameFlag; }

    // Fields the screens and the match read.
    int m_nCurState;            // current networked state id
    signed char m_bIsParent;    // non-zero on the host
    int m_nPauseRequest;        // the game's pause mark: 1 host paused, 2 client asked
    int m_nPausingPlayerId;     // the pause owner's AID (client side), -1 none
    CMPM3State* m_pCurState;    // the current state object, null when none
    CAIManager* m_pAIManager;

    int m_nMPFrameRate = 60;
    int m_nAgreedFrameRate = 0;
    // Traffic and the client's lag in open play, for the match's end.
    CMPOpenPlayMeter m_OpenPlay;
    int m_nPauseCountDownOwner = -1;

protected:
    int GetCurrentStateForTransport() const override { return m_nCurState; }

private:
    void Drain();
    void HandleHead(int aid);
    void SendStateMessage();
    // The client enters the state of the host's announcement (m_CurStateMsg)
    // and follows the host's pause or resume that it carries.
    void ApplyAnnouncedState();

    static CMultiPlayerManager3* s_pInstance;

    int m_nAID = 0;
    int m_nPrevState = 0;
    uint16_t m_CurStateMsg[5] = {};
    uint16_t m_PrevStateMsg[5] = {};
    int m_nRepeatCount = 0;
    int m_nPauseRequester = -1;
    int m_nPendingPauseAction = 0;
    signed char m_bClientExit = 0;
    // The other phone's leave: 0 none, 1 heard (the update ends the link),
    // 2 the link was ended.
    int m_nPeerLeft = 0;
    // Host updates since the result state was last announced.
    int m_nResultAnnounceAge = 0;
    int m_nHostIndex = -1;
    std::unique_ptr<CMPM3State> m_pStateObject;
    // The object a state change replaced, kept until its own call returns.
    std::unique_ptr<CMPM3State> m_pRetired;
    bool m_bStateCallback = false;
    _MPM3PlayerInfo m_PlayerInfo[2];
    int m_nCreated[MPM3_STATE_COUNT] = {};

    // Receive queue and its lock.
    std::mutex m_QueueLock;
    CMPDataPool m_Pool;
    CLiteListT<MPData> m_List;
    std::thread::id m_GameThread;
    bool m_bFrameFlag = false;
    // The client applied a state announcement in this frame (its copies in
    // the same frame are absorbed).
    bool m_bStateAppliedThisFrame = false;
    std::atomic<int> m_nResetDisconnectCounter{0};
    int m_nOversizeDrops = 0;
    int m_nQueueDrops = 0;
    uint8_t m_HostStadiumBlock[kMsgSelectStadium] = {};
    bool m_bHostStadiumKept = false;
    int16_t m_AgreedKits[2] = {0, 0};
    bool m_bAgreedKitsKept = false;

    // The Bluetooth receive clock (ms): it counts the managers' update time
    // while a session runs, except on the host while its lobby waits for a
    // client; a message from the other phone marks it. A link that goes
    // silent without closing is dropped once the gap passes the receive
    // time-out (the transport watches the other modes itself).
    bool CheckBluetoothReceiveTimeOut();
    uint32_t m_uReceiveTick = 0;
    uint32_t m_uLastReceiveTick = 0;
    uint32_t m_uLastUpdateMs = 0;
    bool m_bUpdateClockStarted = false;
    std::atomic<bool> m_bBluetoothMessageSeen{false};

    unsigned m_uVersionWord = 0;
    bool m_bLogicPaused = false;
    int m_nLogicPausedFor = -1;
};
