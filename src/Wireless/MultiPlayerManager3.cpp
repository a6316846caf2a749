#include "src/Wireless/MultiPlayerManager3.h"

#include <cstdio>
#include <cstring>

CMultiPlayerManager3* CMultiPlayerManager3::s_pInstance = nullptr;

CMultiPlayerManager3::CMultiPlayerManager3()
    : m_nCurState(0), m_bIsParent(0), m_nPauseRequest(0), m_nPausingPlayerId(-1), m_pCurState(nullptr),
      m_pAIManager(nullptr), m_List(&m_Pool), m_GameThread(std::this_thread::get_id())
{
    s_pInstance = this;
    ResetPlayerInfo(-1);
    m_nCurState = MPM3_STATE_NONE;
    SetMPFrameRate(20);
}

CMultiPlayerManager3::~CMultiPlayerManager3()
{
    // The Bluetooth links end first: their threads call into this manager.
    RealeaseBluetooth();
    Release();
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        while (m_List.Count() > 0)
            m_List.RemoveHead();
        m_Pool.ReleaseMPData();
    }
}

CMultiPlayerManager3* CMultiPlayerManager3::GetMultiPlayerManager3() { return s_pInstance; }

void CMultiPlayerManager3::SetupAIManager(CAIManager* aiManager)
{
    m_pAIManager = aiManager;
    InitializeNetwork();
    StartDiscover();
    std::lock_guard<std::mutex> lock(m_QueueLock);
    m_Pool.InitMPData();
}

void CMultiPlayerManager3::Release()
{
    m_nMPFrameRate = 60;
    if (s_pInstance == this)
        s_pInstance = nullptr;
    m_nCurState = MPM3_STATE_NONE;
    m_pStateObject.reset();
    m_pRetired.reset();
    m_pCurState = nullptr;
    m_bStateCallback = false;
}

// --- Starting -----------------------------------------------------------------

int CMultiPlayerManager3::StartHost()
{
    ResetPlayerInfo(-1);
    m_bIsParent = 1;
    const int r = StartParent();
    m_nAID = 0;
    if (m_iNetworkMode != 3)
        SetPlayerInfo(GetLocalPlayerName(), 0);
    std::memset(m_CurStateMsg, 0, sizeof(m_CurStateMsg));
    EnterMPState(MPM3_STATE_CHOOSE_SIDE, 0, 0, 0);
    return r;
}

int CMultiPlayerManager3::StartConnect(int index)
{
    ResetPlayerInfo(-1);
    if (index < 0 || index >= kNetHostCount || GetParentInfo(index).timeToLive <= 0) {
        OnMsg_ConnectParent(0);
        return NET_E_FAIL;
    }
    m_bIsParent = 0;
    m_nHostIndex = index;
    const int r = StartChild(GetParentInfo(index));
    if (r != 0) {
        OnMsg_ConnectParent(0);
        return r;
    }
    m_nAID = GetOwnAID();
    OnMsg_ConnectParent(1);
    EnterMPState(MPM3_STATE_CHOOSE_SIDE, 0, 0, 0);
    return 0;
}

int CMultiPlayerManager3::StartConnect(const char* address, int port)
{
    if (!address)
        return StartConnect(-1);
    _Network_Discover_ParentInfo e;
    std::memset(&e, 0, sizeof(e));
    e.magic = kNetMagic;
    e.port = port;
    std::snprintf(e.address, sizeof(e.address), "%s", address);
    e.playerCount = 1;
    AddParentInfo(e);
    for (int i = 0; i < kNetHostCount; ++i)
        if (GetParentInfo(i).timeToLive > 0 && GetParentInfo(i).name[0] == '\0' &&
            std::strncmp(GetParentInfo(i).address, e.address, 64) == 0)
            return StartConnect(i);
    return StartConnect(-1);
}

int CMultiPlayerManager3::StartClient(const char* address, int port)
{
    if (!StartClientSocket(address, port))
        return 0;
    m_bIsParent = 0;
    m_nAID = 1;
    StartChild_OL(m_nServerSocket, m_ServerAddr);
    EnterMPState(m_iNetworkMode == 3 ? MPM3_STATE_TEAM_SELECT : MPM3_STATE_CHOOSE_SIDE, 0, 0, 0);
    return 1;
}

// Direct IP between two phones: this phone hosts the same game as on the
// local network, its client coming in at address:port instead of through
// the host list. 1 once it listens, 0 when it cannot (no state change).
int CMultiPlayerManager3::StartServer(const char* address, int port)
{
    ResetPlayerInfo(-1);
    if (StartParentDirect(address, port) != 0)
        return 0;
    m_bIsParent = 1;
    m_nAID = 0;
    SetPlayerInfo(GetLocalPlayerName(), 0);
    std::memset(m_CurStateMsg, 0, sizeof(m_CurStateMsg));
    EnterMPState(MPM3_STATE_CHOOSE_SIDE, 0, 0, 0);
    return 1;
}

int CMultiPlayerManager3::StartDirectConnect(const char* address, int port)
{
    if (!address || port < 1 || port > 65535)
        return 0;
    CNetworkSettings s = GetSettings();
    s.hostDataPort = port;
    SetSettings(s);
    return StartConnect(address, port) == 0 ? 1 : 0;
}

int CMultiPlayerManager3::StartBluetoothHost()
{
    m_nAID = 0;
    m_bIsParent = 1;
    SetPlayerInfo(GetLocalPlayerName(), 0);
    EnterMPState(MPM3_STATE_CHOOSE_SIDE, 0, 0, 0);
    return 1;
}

int CMultiPlayerManager3::StartBluetoothConnect()
{
    m_bIsParent = 0;
    m_nAID = 1;
    EnterMPState(MPM3_STATE_CHOOSE_SIDE, 0, 0, 0);
    return 1;
}

// --- States -------------------------------------------------------------------

std::unique_ptr<CMPM3State> CMultiPlayerManager3::CreateMatchStateObject(int state, int a, int b, int c)
{
    return std::make_unique<CMPM3State_Match>(this, m_nAID, state, a, b, c);
}

bool CMultiPlayerManager3::IsCurrentMPState(MPMANAGER3_STATE state) const
{
    return m_pStateObject && m_pStateObject->GetState() == (int)state;
}

void CMultiPlayerManager3::EnterMPState(MPMANAGER3_STATE state, int a, int b, int c)
{
    if ((int)state == m_nCurState && state != MPM3_STATE_PLACEMENT)
        return;
    if ((int)state < 0 || (int)state >= MPM3_STATE_COUNT)
        return;
    // One line a change, so that a run's log shows where each phone went.
    std::fprintf(stderr, "mp %s state %d -> %d (%d %d %d)\n", m_bIsParent ? "host" : "client", m_nCurState, (int)state,
                 a, b, c);
    m_nPrevState = m_nCurState;
    std::memcpy(m_PrevStateMsg, m_CurStateMsg, sizeof(m_CurStateMsg));
    m_nCurState = state;
    // The old object may be the caller: it lives on until the update ends.
    m_pRetired = std::move(m_pStateObject);
    m_pCurState = nullptr;
    m_bStateCallback = false;
    std::unique_ptr<CMPM3State> obj;
    switch (state) {
    case MPM3_STATE_CHOOSE_SIDE: obj = std::make_unique<CMPM3State_SelectSide>(this, m_nAID); break;
    case MPM3_STATE_TEAM_SELECT: obj = std::make_unique<CMPM3State_SelectTeam>(this, m_nAID); break;
    case MPM3_STATE_SELECT_STADIUM: obj = std::make_unique<CMPM3State_SelectStadium>(this, m_nAID); break;
    case MPM3_STATE_MATCH_SETTING: obj = std::make_unique<CMPM3State_MatchSetting>(this, m_nAID); break;
    case MPM3_STATE_SELECT_STRIP: obj = std::make_unique<CMPM3State_SelectStrip>(this, m_nAID); break;
    case MPM3_STATE_SUB_MAIN: obj = std::make_unique<CMPM3State_SubMain>(this, m_nAID); break;
    case MPM3_STATE_LOADING: obj = std::make_unique<CMPM3State_Loading>(this, m_nAID, a, b); break;
    case MPM3_STATE_ENTRANCE:
    case MPM3_STATE_KICK_OFF:
    case MPM3_STATE_PLACEMENT:
    case MPM3_STATE_PENALTY:
    case MPM3_STATE_HALF_END:
    case MPM3_STATE_RESULT:
    case MPM3_STATE_CARD:
    case MPM3_STATE_PLAYING: obj = CreateMatchStateObject(state, a, b, c); break;
    default: break;
    }
    if (state == MPM3_STATE_CHOOSE_SIDE)
        SetLobbyClosed(false);
    else if (state == MPM3_STATE_TEAM_SELECT)
        SetLobbyClosed(true);
    if (obj) {
        ++m_nCreated[state];
        m_pStateObject = std::move(obj);
        m_pCurState = m_pStateObject.get();
        m_bStateCallback = true;
    }
    if (m_bIsParent && (int)state > 1) {
        m_CurStateMsg[0] = MPM3_MSG_STATE;
        m_CurStateMsg[1] = (uint16_t)state;
        m_CurStateMsg[2] = (uint16_t)a;
        m_CurStateMsg[3] = (uint16_t)b;
        m_CurStateMsg[4] = (uint16_t)c;
        m_nRepeatCount = 6;
    }
}

// --- Messages -----------------------------------------------------------------

bool CMultiPlayerManager3::SetMPData(const void* data, unsigned short size)
{
    SendData((const char*)data, size, -1);
    return true;
}

void CMultiPlayerManager3::SendStateMessage()
{
    uint8_t msg[10];
    for (int i = 0; i < 5; ++i)
        PutU16(msg, 2 * i, m_CurStateMsg[i]);
    SetMPData(msg, sizeof(msg));
}

void CMultiPlayerManager3::SendPlayerSwitchInfo()
{
    uint8_t msg[4];
    PutU16(msg, 0, MPM3_MSG_PLAYER_SWITCH);
    msg[2] = m_PlayerInfo[0].playerNo;
    msg[3] = m_PlayerInfo[1].playerNo;
    SetMPData(msg, sizeof(msg));
}

void CMultiPlayerManager3::SendClientExitInfo()
{
    uint8_t msg[6];
    PutU16(msg, 0, MPM3_MSG_CLIENT_EXIT);
    PutU16(msg, 2, m_PlayerInfo[0].valid);
    PutU16(msg, 4, m_PlayerInfo[1].valid);
    SetMPData(msg, sizeof(msg));
}

void CMultiPlayerManager3::SendRestartMatchInfo()
{
    uint8_t msg[2];
    PutU16(msg, 0, MPM3_MSG_RESTART);
    SetMPData(msg, sizeof(msg));
}

void CMultiPlayerManager3::SendPauseMessage(int value, int kind)
{
    uint8_t msg[6];
    PutU16(msg, 0, MPM3_MSG_PAUSE);
    PutU16(msg, 2, kind);
    PutU16(msg, 4, value);
    SetMPData(msg, sizeof(msg));
}

void CMultiPlayerManager3::SendPauseReq(bool pause)
{
    uint8_t msg[4];
    PutU16(msg, 0, MPM3_MSG_PAUSE_REQUEST);
    PutU16(msg, 2, pause ? 2 : 1);
    SetMPData(msg, sizeof(msg));
}

void CMultiPlayerManager3::SendLeave()
{
    uint8_t msg[2];
    PutU16(msg, 0, MPM3_MSG_LEAVE);
    for (int i = 0; i < 3; ++i)
        SetMPData(msg, sizeof(msg));
}

void CMultiPlayerManager3::HandleReceivedData(int aid, void* data, int size)
{
    if (!data || size < 2)
        return;
    const int type = MsgU16(data, 0);
    const uint8_t* b = (const uint8_t*)data;
    bool toState = true;
    if (type == MPM3_MSG_LEAVE) {
        // The link is ended in the update, outside the transport's read.
        if (m_nPeerLeft == 0 && m_nCurState > 1)
            m_nPeerLeft = 1;
        return;
    }
    if (aid == 0) {
        switch (type) {
        case MPM3_MSG_STATE: {
            if (size < 10 || MsgU16(data, 2) >= MPM3_STATE_COUNT)
                return;
            uint16_t msg[5];
            for (int i = 0; i < 5; ++i)
                msg[i] = (uint16_t)MsgU16(data, 2 * i);
            // A copy of the announcement this frame already applied changes nothing.
            if (m_bStateAppliedThisFrame && std::memcmp(msg, m_CurStateMsg, sizeof(msg)) == 0)
                return;
            std::memcpy(m_CurStateMsg, msg, sizeof(msg));
            // The client follows at once, so that the messages of the new
            // state behind the announcement (a slow phone reads many in one
            // frame) reach the new state's object, not the old one's.
            if (!m_bIsParent && m_nCurState > 1) {
                m_nRepeatCount = 0;
                m_bStateAppliedThisFrame = true;
                ApplyAnnouncedState();
            } else {
                m_nRepeatCount = 1;
            }
            return;
        }
        case MPM3_MSG_PLAYER_SWITCH:
            if (size < 4)
                return;
            m_PlayerInfo[0].playerNo = b[2];
            m_PlayerInfo[1].playerNo = b[3];
            return;
        case MPM3_MSG_CLIENT_EXIT:
            if (size < 6)
                return;
            for (int k = 0; k < 2; ++k) {
                const int v = MsgU16(data, 2 + 2 * k);
                if (m_PlayerInfo[k].valid && v == 0)
                    OnMsg_ChildDisconnect((unsigned short)k);
                m_PlayerInfo[k].valid = (uint8_t)(v ? 1 : 0);
            }
            return;
        case MPM3_MSG_RESTART:
            OnMsg_RestartMatch();
            break;
        case MPM3_MSG_PAUSE:
            if (size < 6)
                return;
            if (MsgU16(data, 2) == 2) {
                if (IsMatchRunning())
                    BeginPauseCountDown(MsgU16(data, 4));
            } else if (MsgU16(data, 4) == m_nAID && IsMatchRunning()) {
                OpenPauseScreen();
            }
            return;
        default: break;
        }
    } else if (type == MPM3_MSG_PAUSE_REQUEST) {
        toState = false;
        if (size < 4)
            return;
        const int v = MsgU16(data, 2);
        if (v == 1) {
            if (IsMatchRunning() && m_nPauseCountDownOwner < 0)
                BeginPauseCountDown(aid);
        } else if (v == 2) {
            if (IsMatchRunning() && !(IsMatchLogicPaused() && GetMatchLogicPausedFor() != aid)) {
                m_nPauseRequester = aid;
                m_nPendingPauseAction = 2;
            }
        } else if (v == 0) {
            if (IsMatchPauseScreenShown() && IsCurrentMPState(MPM3_STATE_SUB_MAIN)) {
                SetPauseByParent(1);
            } else if (!(IsMatchLogicPaused() && GetMatchLogicPausedFor() != aid)) {
                m_nPauseRequester = aid;
                m_nPendingPauseAction = 1;
                ClearPauseCountDown();
            }
        }
    }
    // The current state object is the one m_pCurState shows (a screen's
    // test may put its own there).
    if (toState && m_pCurState)
        CMPM3State::OnReceivedData_Static(m_pCurState, aid, data, size);
}

// --- Pause --------------------------------------------------------------------

void CMultiPlayerManager3::SetPauseByParent(signed char pause)
{
    if (!m_bIsParent)
        return;
    if (pause) {
        m_nPauseRequest = 1;
        m_nResetDisconnectCounter.store(5);
        SetReceiveTimeOut(kMPTimeOutPause);
        PauseMatchLogic(true, 0);
        EnterMPState(MPM3_STATE_SUB_MAIN, pause, m_nAID, 0);
    } else {
        m_nPauseRequest = 0;
        if (!IsMatchLogicPaused())
            return;
        PauseMatchLogic(false, 0);
        SetReceiveTimeOut(kMPTimeOutPause);
        EnterMPState(m_PrevStateMsg[1], (int16_t)m_PrevStateMsg[2], (int16_t)m_PrevStateMsg[3], (int16_t)m_PrevStateMsg[4]);
    }
}

void CMultiPlayerManager3::SetPauseByChild(signed char pause)
{
    if (m_bIsParent)
        return;
    if (pause) {
        m_nPauseRequest = 2;
        m_nPendingPauseAction = 2;
        uint8_t msg[4];
        PutU16(msg, 0, MPM3_MSG_PAUSE_REQUEST);
        PutU16(msg, 2, 2);
        SetMPData(msg, sizeof(msg));
    } else {
        m_nPauseRequest = 0;
        m_nPendingPauseAction = 1;
    }
}

// --- Players ------------------------------------------------------------------

void CMultiPlayerManager3::SetPlayerInfo(const char* name, int aid)
{
    const int k = m_iNetworkMode == 3 ? aid - 1 : aid;
    if (k != 0 && k != 1)
        return;
    std::snprintf(m_PlayerInfo[k].name, sizeof(m_PlayerInfo[k].name), "%s", name ? name : "");
    m_PlayerInfo[k].valid = 1;
}

void CMultiPlayerManager3::ResetPlayerInfo(int k)
{
    for (int i = 0; i < 2; ++i) {
        if (k != -1 && k != i)
            continue;
        std::memset(&m_PlayerInfo[i], 0, sizeof(m_PlayerInfo[i]));
        m_PlayerInfo[i].team = -1;
        m_PlayerInfo[i].playerNo = 0xFF;
    }
}

void CMultiPlayerManager3::ResetPlayerInfoWhenRestartMatch()
{
    if (!m_bIsParent)
        return;
    m_PlayerInfo[0].team = -1;
    m_PlayerInfo[1].team = -1;
}

_MPM3PlayerInfo* CMultiPlayerManager3::GetPlayerInfoByAID(int aid)
{
    if (aid == -1)
        aid = m_nAID;
    const int k = m_iNetworkMode == 3 ? aid - 1 : aid;
    if ((k != 0 && k != 1) || !m_PlayerInfo[k].valid)
        return nullptr;
    return &m_PlayerInfo[k];
}

int CMultiPlayerManager3::GetPlayerNumberByAID(int aid)
{
    const _MPM3PlayerInfo* r = GetPlayerInfoByAID(aid);
    return r ? r->playerNo : -1;
}

int CMultiPlayerManager3::GetTeamLeader(int team)
{
    if (m_PlayerInfo[0].team == team)
        return 0;
    if (m_PlayerInfo[1].team == team)
        return 1;
    return -1;
}

int CMultiPlayerManager3::GetValidPlayerCount()
{
    return (m_PlayerInfo[0].valid ? 1 : 0) + (m_PlayerInfo[1].valid ? 1 : 0);
}

int CMultiPlayerManager3::GetAIDFromValidChildByIndex(int i)
{
    if (m_iNetworkMode == 2)
        return i + 1;
    return (i == 0 && IsChildLinkOpen()) ? 1 : 0;
}

// --- Transport callbacks ----------------------------------------------------------

void CMultiPlayerManager3::OnChildConnected(int aid, const char* name)
{
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        m_List.SetLastRemovedKey(0);
    }
    SetPlayerInfo(name, aid);
    OnMsg_ChildConnect((unsigned short)aid);
}

void CMultiPlayerManager3::OnDisconnected(int aid)
{
    if (aid == 0) {
        OnMsg_ParentDisconnect();
        Stop();
        return;
    }
    const int k = m_iNetworkMode == 3 ? aid - 1 : aid;
    if (k == 0 || k == 1)
        m_PlayerInfo[k].valid = 0;
    CloseChildLink();
    OnMsg_ChildDisconnect((unsigned short)aid);
    m_bClientExit = 1;
}

void CMultiPlayerManager3::BluetoochError(int code)
{
    m_nFlowErrorCode = code;
    OpenErrorScreen(code);
}

bool CMultiPlayerManager3::CheckBluetoothReceiveTimeOut()
{
    const uint32_t now = NowMs();
    const uint32_t tick = m_bUpdateClockStarted ? now - m_uLastUpdateMs : 0;
    m_uLastUpdateMs = now;
    m_bUpdateClockStarted = true;
    if (m_iNetworkMode != 2 || m_nCurState <= MPM3_STATE_LOBBY)
        return false;
    if (!(m_bIsParent && m_nCurState == MPM3_STATE_CHOOSE_SIDE))
        m_uReceiveTick += tick;
    if (m_bBluetoothMessageSeen.exchange(false))
        m_uLastReceiveTick = m_uReceiveTick;
    if ((long long)(m_uReceiveTick - m_uLastReceiveTick) <= (long long)GetReceiveTimeOut())
        return false;
    std::printf("Bluetooth: nothing received for %u ms, the link is given up\n",
                (unsigned)(m_uReceiveTick - m_uLastReceiveTick));
    m_uReceiveTick = 0;
    m_uLastReceiveTick = 0;
    EnterMenusForTransport();
    OnDisconnected(0);
    OnDisconnected(1);
    BluetoochError(30400);
    return true;
}

// --- Receive queue ------------------------------------------------------------------

bool CMultiPlayerManager3::IsMessageOfPeer(const void* data, int size) const
{
    if (!data || size < 2)
        return false;
    const int type = MsgU16(data, 0);
    switch (type) {
    case 0: return size == 2;  // the keep-alive
    case MPM3_MSG_STATE: return size >= 10 && MsgU16(data, 2) < MPM3_STATE_COUNT;
    case MPM3_MSG_PLAYER_SWITCH: return size >= 4;
    case MPM3_MSG_CLIENT_EXIT: return size >= 6;
    case MPM3_MSG_RESTART: return true;
    case MPM3_MSG_PAUSE: return size >= 6;
    case MPM3_MSG_PAUSE_REQUEST: return size >= 4 && MsgU16(data, 2) <= 2;
    case MPM3_MSG_LEAVE: return true;
    default: return type >= MPM3_STATE_CHOOSE_SIDE + 7 && type < MPM3_STATE_COUNT + 7;
    }
}

void CMultiPlayerManager3::OnDataReceived(int aid, void* data, int size)
{
    if (!data || size < 0)
        return;
    if (m_iNetworkMode == 2 && IsMessageOfPeer(data, size))
        m_bBluetoothMessageSeen.store(true);
    if (m_nResetDisconnectCounter.load() > 0 && m_nResetDisconnectCounter.fetch_sub(1) == 1)
        SetReceiveTimeOut(kMPTimeOutPause);
    if (size > kMPDataBufferSize) {
        std::printf("Error !!!! nSize Too large\n");
        ++m_nOversizeDrops;
        return;
    }
    int stored = size;
    // A direct-IP parent puts the receiver's index behind the team-choice
    // message; it is kept only when the datagram really holds it.
    if (m_iNetworkMode == 3 && m_nCurState == MPM3_STATE_TEAM_SELECT && m_nBytesAfterPayload >= 4)
        stored = size + 4;
    if (stored >= kMPDataBufferSize) {
        std::printf("Error !!!! nSize Too large\n");
        ++m_nOversizeDrops;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        MPData* rec = m_Pool.GetMPData((unsigned short)stored, 0, (const unsigned char*)data);
        if (!rec && GetAcceptLate()) {
            ++m_nQueueDrops;
            std::fprintf(stderr, "mp %s drops the oldest waiting message to make room\n",
                         m_bIsParent ? "host" : "client");
            m_List.RemoveHead();
            rec = m_Pool.GetMPData((unsigned short)stored, 0, (const unsigned char*)data);
        }
        const int type = size >= 2 ? MsgU16(data, 0) : -1;
        if (!rec) {
            ++m_nQueueDrops;
            std::fprintf(stderr, "mp %s drops message type %d index %u: the receive queue is full\n",
                         m_bIsParent ? "host" : "client", type, GetPrvReceiveIndex());
            return;
        }
        const int kept = m_List.Insert(GetPrvReceiveIndex(), rec, GetAcceptLate());
        if (kept != CLiteListT<MPData>::kKept) {
            ++m_nQueueDrops;
            std::fprintf(stderr, "mp %s drops message type %d index %u: %s (last taken %u)\n",
                         m_bIsParent ? "host" : "client", type, GetPrvReceiveIndex(),
                         kept == CLiteListT<MPData>::kDroppedLate        ? "late"
                         : kept == CLiteListT<MPData>::kDroppedDuplicate ? "a duplicate"
                                                                         : "no free node",
                         m_List.LastRemovedKey());
        }
    }
    // At once: the first message of a frame, on the game thread only.
    if (std::this_thread::get_id() == m_GameThread && !m_bFrameFlag) {
        bool have;
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            have = m_List.Count() > 0;
        }
        if (have) {
            m_bFrameFlag = true;
            HandleHead(aid);
        }
    }
}

void CMultiPlayerManager3::HandleHead(int aid)
{
    // The message is copied out under the lock and handled without it, so
    // that a handler may send and change state freely.
    static thread_local uint8_t buf[kMPDataBufferSize];
    int size = 0;
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        CLiteNodeT<MPData>* head = m_List.Head();
        if (!head)
            return;
        size = head->data ? head->data->size : 0;
        if (size)
            std::memcpy(buf, head->data->buffer.get(), (size_t)size);
        m_List.RemoveHead();
    }
    HandleReceivedData(aid, buf, size);
}

void CMultiPlayerManager3::Drain()
{
    const int aid = m_bIsParent ? 1 : 0;
    {
        std::lock_guard<std::mutex> lock(m_QueueLock);
        if (m_bFrameFlag && m_List.Count() < 2)
            return;
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_QueueLock);
            if (m_List.Count() == 0)
                return;
        }
        HandleHead(aid);
    }
}

int CMultiPlayerManager3::GetQueuedCount()
{
    std::lock_guard<std::mutex> lock(m_QueueLock);
    return m_List.Count();
}

// --- Update -------------------------------------------------------------------------

void CMultiPlayerManager3::ApplyAnnouncedState()
{
    EnterMPState(m_CurStateMsg[1], (int16_t)m_CurStateMsg[2], (int16_t)m_CurStateMsg[3], (int16_t)m_CurStateMsg[4]);
    if (m_nCurState == MPM3_STATE_SUB_MAIN && (int16_t)m_CurStateMsg[2] == 1) {
        const int owner = (int16_t)m_CurStateMsg[3];
        m_nResetDisconnectCounter.store(5);
        SetReceiveTimeOut(kMPTimeOutPause);
        PauseMatchLogic(true, owner);
        StopSoundForPause();
        m_nPausingPlayerId = owner;
        if (owner == m_nAID && m_nPendingPauseAction == 2)
            m_nPendingPauseAction = 0;
    } else if (m_nPrevState == MPM3_STATE_SUB_MAIN && m_nCurState != MPM3_STATE_SUB_MAIN) {
        if (IsMatchPauseScreenShown()) {
            SetPauseByChild(1);
        } else {
            ClearPauseCountDown();
            PauseMatchLogic(false, m_nPausingPlayerId);
            SetReceiveTimeOut(m_nCurState == MPM3_STATE_LOADING ? kMPTimeOutLoading : kMPTimeOutDefault);
            ResumeSoundAfterPause();
            if (m_nPausingPlayerId == m_nAID && m_nPendingPauseAction == 1) {
                m_nPendingPauseAction = 0;
                m_nPausingPlayerId = -1;
            }
        }
    }
}

void CMultiPlayerManager3::UpdateMPManager()
{
    m_pRetired.reset();
    m_bFrameFlag = false;
    m_bStateAppliedThisFrame = false;
    CGameNetwork::Update();
    if (CheckBluetoothReceiveTimeOut())
        return;
    Drain();
    if (m_nPeerLeft == 1) {
        m_nPeerLeft = 2;
        std::printf("The other player left the game\n");
        if (m_bIsParent && m_iNetworkMode != 2)
            CloseDataSocket();  // nothing more comes; no time-out reports it again
        OnDisconnected(m_bIsParent ? 1 : 0);
        return;
    }
    if (m_nCurState > 1) {
        if (m_bIsParent) {
            if (m_nRepeatCount > 0) {
                SendStateMessage();
                --m_nRepeatCount;
                m_nResultAnnounceAge = 0;
            } else if (m_nCurState == MPM3_STATE_RESULT && ++m_nResultAnnounceAge >= kResultAnnounceEvery) {
                // The result state has no end of its own: it waits for the
                // client's go-on and rematch. A client that lost all six
                // announcements (a slow phone whose queue was full) would
                // wait in the match for good, so the host says it again now
                // and then; a client already there absorbs the copy.
                m_nResultAnnounceAge = 0;
                SendStateMessage();
            }
            if (m_bClientExit) {
                DropInvalidPlayersInput();
                SendClientExitInfo();
                m_bClientExit = 0;
            }
            if (m_nPendingPauseAction && m_nPauseRequester != 0) {
                if (m_nPendingPauseAction == 2 && !IsMatchLogicPaused()) {
                    m_nResetDisconnectCounter.store(5);
                    SetReceiveTimeOut(kMPTimeOutPause);
                    PauseMatchLogic(true, m_nPauseRequester);
                    StopSoundForPause();
                    EnterMPState(MPM3_STATE_SUB_MAIN, 1, m_nPauseRequester, 0);
                } else if (m_nPendingPauseAction == 1 && IsMatchLogicPaused()) {
                    ResumeSoundAfterPause();
                    PauseMatchLogic(false, m_nPauseRequester);
                    SetReceiveTimeOut(kMPTimeOutPause);
                    EnterMPState(m_PrevStateMsg[1], (int16_t)m_PrevStateMsg[2], (int16_t)m_PrevStateMsg[3],
                                 (int16_t)m_PrevStateMsg[4]);
                }
                m_nPendingPauseAction = 0;
            }
        } else {
            if (m_nRepeatCount != 0) {
                m_nRepeatCount = 0;
                ApplyAnnouncedState();
            }
            if (m_nPendingPauseAction == 1) {
                uint8_t msg[4];
                PutU16(msg, 0, MPM3_MSG_PAUSE_REQUEST);
                PutU16(msg, 2, 0);
                SetMPData(msg, sizeof(msg));
                std::printf("Client Send Pause msg = %d\n", 0);
            }
        }
        if (m_pStateObject)
            m_pStateObject->UpdateMPMState();
    }
    if (m_nCurState <= 2)
        UpdateDiscover();
}
