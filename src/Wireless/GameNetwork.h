// The network transport under the multiplayer manager: LAN play (host search
// by UDP broadcast, a TCP hand-shake, then UDP datagrams behind a 16-byte
// header) and direct-IP play (UDP datagrams behind a 20-byte header to a
// multiplayer server at a given address and port).
//
// Addresses and ports. The defaults are the protocol's: search probes go to
// 255.255.255.255 port 7891; the host listens for the hand-shake on TCP port
// 7890 or the next lower free one (256 ports, down to 7635); game datagrams
// go to UDP port 34665 on the host and 34921 on the client. Two environment
// variables move them, so that two processes (or two managers in one
// program) on one machine play host and client over 127.0.0.1:
//   TOLVANE_MP_BROADCAST_ADDR  dotted IPv4 address the search probe goes to
//                              (for example 127.0.0.1)
//   TOLVANE_MP_PORT_BASE       n: hand-shake port n (then n-1 ...), search
//                              port n+1, host datagrams n+2, client
//                              datagrams n+3
// A program may also set them per object with SetSettings before it starts.
//
// Time. The transport reads the time through an IMPClock: the search probe
// interval, the receive time-out (the idle time grows by the time between
// two updates) and the clock values in the headers. The default is the
// monotonic clock; tests give their own and so drive time without waiting.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

struct _Network_Discover_ParentInfo {
    uint32_t magic;        // 0x00910E04
    int32_t port;          // the host's TCP listen port
    char name[256];        // host name
    char address[64];      // dotted IPv4 address text, filled by the receiver
    int32_t playerCount;   // 1 or 2
    int32_t lobbyClosed;   // 0 open, 1 closed
    int32_t timeToLive;    // search updates left; 0 = free entry (not on the wire)
};
static_assert(sizeof(_Network_Discover_ParentInfo) == 340, "host entry layout");

enum {
    kNetMagic = 0x00910E04,
    kNetHostCount = 100,
    kNetSearchAnswerSize = 336,
    kNetHeaderSize = 16,
    kNetDirectHeaderSize = 20,
    kNetReceiveBufferSize = 5120,
    kNetMaxPayload = 2032,     // the send buffer holds 2,048 bytes with the header
    kNetListenPortCount = 256,
    kNetHostTimeToLive = 60,
    kNetProbeIntervalMs = 500,
    kNetNameWaitMs = 5000,     // a linked client has this long to send its name
    kNetConnectWaitMs = 5000,  // a client's connect and hand-shake wait at most this long
};
#define NET_E_FAIL ((int)0x80004005)

// Where the transport sends and listens (see the file comment).
struct CNetworkSettings {
    std::string broadcastAddr = "255.255.255.255";
    int listenPort = 7890;
    int searchPort = 7891;
    int hostDataPort = 34665;
    int childDataPort = 34921;
    // The defaults changed by TOLVANE_MP_BROADCAST_ADDR and TOLVANE_MP_PORT_BASE.
    static CNetworkSettings FromEnvironment();
};

// Milliseconds of a monotonic clock.
class IMPClock {
public:
    virtual ~IMPClock() {}
    virtual unsigned NowMs() = 0;
};

class CGameNetwork {
public:
    CGameNetwork();
    virtual ~CGameNetwork();
    CGameNetwork(const CGameNetwork&) = delete;
    CGameNetwork& operator=(const CGameNetwork&) = delete;

    // 0 no session, 1 LAN over IP, 2 Bluetooth, 3 direct IP.
    static int m_iNetworkMode;
    static int m_iBluetoochHandle;
    static int m_iTheOtherID;

    // Callbacks, in the order the transport reports.
    virtual void OnHostsInfoEnumBegin(int) {}
    virtual void OnHostsInfoEnum(_Network_Discover_ParentInfo, int) {}
    virtual void OnHostsInfoEnumEnd() {}
    virtual void OnChildConnected(int, const char*) {}
    virtual void OnDataReceived(int, void*, int) {}
    // Whether a message (the payload of a datagram of the peer) shows that
    // the peer is still there: only such messages hold the receive time-out
    // off. The plain transport counts every message.
    virtual bool IsMessageOfPeer(const void*, int) const { return true; }
    virtual void OnDisconnected(int) {}

    void SetSettings(const CNetworkSettings& s) { m_Settings = s; }
    const CNetworkSettings& GetSettings() const { return m_Settings; }
    // The clock (not owned; null goes back to the monotonic clock).
    void SetClock(IMPClock* clock);

    int InitializeNetwork();
    int StartDiscover();
    void StopDiscover();
    void UpdateDiscover();
    int StartParent();
    int StartChild(_Network_Discover_ParentInfo host);
    int StartClientSocket(const char* address, int port);
    // Direct-IP host between two phones: the client's hand-shake is taken on
    // TCP address:port (any address for "0.0.0.0") and its datagrams on UDP
    // port `port`; no search is answered. Then as StartParent: 0 or failure.
    int StartParentDirect(const char* address, int port);
    int StartParent_OL(int socket, sockaddr_in peer);
    int StartChild_OL(int socket, sockaddr_in peer);
    int StartServerSocket(const char*, int) { return 1; }
    // Bluetooth play: a host (own AID 0, one player, lobby open) or a client
    // (own AID 1) in network mode 2, through a Bluetooth controller: the host
    // advertises itself, the client searches and lists the host it finds.
    void StartBluetooth(bool host);
    // Connects to the Bluetooth host of entry index of the host table.
    int StartConnectBT(int index);
    // Ends Bluetooth play: the controller is released (its links closed and
    // its threads joined) and the adapter put back as it was.
    void RealeaseBluetooth();
    // A report of the Bluetooth controller (data points to the peer id).
    // Reports made on other threads are queued and handled on the game
    // thread, in arrival order, at the start of the next Update.
    void ConnectionStateChanged(int state, void* data, int size);
    // Bytes of a Bluetooth link as one receive returned them. The link is a
    // byte stream: the bytes are gathered and every whole message (16-byte
    // header and its payload) goes on to OnDataReceived. Bytes of any peer
    // but the other phone are dropped.
    void ReceiveBluetoothData(int peerID, const char* data, int length);
    // Bluetooth link events for the manager.
    virtual void OnBluetoothConnected() {}
    virtual void BluetoochError(int) {}
    void Update();
    // Virtual so that a test can record what a manager sends.
    virtual int SendData(const char* data, int size, int aid);
    void Stop();
    void CleanUp();
    int GetEmptyChildInfo() const { return m_ChildInfo.socket < 0 && m_nPendingLink < 0 ? 0 : -1; }
    static void SetDefaultPlayerName(char* name, bool host);

    // Host table.
    void AddParentInfo(const _Network_Discover_ParentInfo& entry);
    void RefreshParentInfo();
    int GetSameParentIndex(const char* name) const;
    // Removes the Bluetooth host entry of a peer id; the entries after it
    // move up one place.
    void RemoveParentInfoBT(int peerId);
    const _Network_Discover_ParentInfo& GetParentInfo(int i) const { return m_ParentInfo[i]; }
    int GetParentCount() const;  // entries in use

    int Check_Child_Disconnect(int idle);
    int Check_Parent_Disconnect(int idle);

    // Handles one datagram as read from the data socket (LAN or direct IP),
    // from the address from; the socket read and the tests' fuzzing meet here.
    // True when the datagram held a message that counts as the peer's.
    bool HandleDatagram(const unsigned char* data, int size, const sockaddr_in& from, int aid);
    // Handles one datagram as read from the discovery socket.
    void HandleSearchAnswer(const unsigned char* data, int size, const sockaddr_in& from);

    int GetListenPort() const { return m_nListenPort; }
    int GetRole() const { return m_nRole; }
    int GetPlayerCount() const { return m_nPlayerCount; }
    int GetOwnAID() const { return m_nOwnAID; }
    const char* GetLocalPlayerName() const { return m_szLocalName; }
    void SetLocalPlayerName(const char* name);
    bool IsLobbyClosed() const { return m_bLobbyClosed != 0; }
    void SetLobbyClosed(bool closed) { m_bLobbyClosed = closed ? 1 : 0; }
    bool IsChildLinkOpen() const { return m_ChildInfo.socket >= 0; }
    bool IsDataSocketOpen() const { return m_nDataSocket >= 0; }
    int GetReceiveTimeOut() const { return m_nReceiveTimeOut.load(); }
    void SetReceiveTimeOut(int ms) { m_nReceiveTimeOut.store(ms); }
    int GetIdleTime() const { return m_nIdleTime; }
    bool GetAcceptLate() const { return m_bAcceptLate != 0; }
    unsigned GetPrvReceiveIndex() const { return m_uPrvReceiveIndex.load(); }
    unsigned GetSendPackageIndex() const { return m_uSendPackageIndex; }
    // The error code left for the error screen (2055, -1), 0 when none.
    int GetFlowErrorCode() const { return m_nFlowErrorCode; }
    // Bytes of the datagrams sent to and taken from the peer (headers
    // included), since the object was made.
    long long GetBytesSent() const { return m_nBytesSent.load(); }
    long long GetBytesReceived() const { return m_nBytesReceived.load(); }
    // The peer's clock in the last datagram taken from it (milliseconds of
    // the machine's steady clock on the peer).
    int32_t GetOtherPlayerTime() const { return m_iOtherPlayerTime.load(); }
    unsigned NowMs();

protected:
    void CloseChildLink();
    void CloseDataSocket();
    // The manager's state number, for the error code of a reset link.
    virtual int GetCurrentStateForTransport() const { return 0; }
    // What the Bluetooth reports need of the game: the screen the menus
    // show (-1 when none), and a move to the menus' game state unless the
    // game is there already.
    virtual int GetShownScreenForTransport() const { return -1; }
    virtual void EnterMenusForTransport() {}

    // Package indices and the peer's clock, kept per object (host and client
    // may share one program).
    uint32_t m_uSendPackageIndex = 0;
    std::atomic<uint32_t> m_uPrvReceiveIndex{0xFFFFFFFFu};
    std::atomic<int32_t> m_iOtherPlayerTime{0};
    std::atomic<long long> m_nBytesSent{0};
    std::atomic<long long> m_nBytesReceived{0};

    _Network_Discover_ParentInfo m_ParentInfo[kNetHostCount];
    uint32_t m_uMagic = kNetMagic;
    int m_nListenPort = -1;
    int m_nRole = 0;
    int m_nPlayerCount = 0;
    int m_nOwnAID = 0;
    char m_szLocalName[256] = {};
    int m_bDiscovering = 0;
    unsigned m_uLastProbeMs = 0;
    bool m_bProbeSent = false;
    int m_bLobbyClosed = 0;
    unsigned char m_ReceiveBuffer[kNetReceiveBufferSize];
    struct ChildInfo {
        int socket = -1;
        char name[256] = {};
    } m_ChildInfo;
    int m_nListenSocket = -1;
    int m_nDiscoverSocket = -1;
    sockaddr_in m_PeerAddr{};
    int m_nDataSocket = -1;
    int m_nIdleTime = 0;
    std::atomic<int> m_nReceiveTimeOut{10000};
    // Direct IP.
    sockaddr_in m_ServerAddr{};
    int m_nServerSocket = -1;
    uint32_t m_uKeyIndex[2] = {0, 0};
    uint8_t m_bAcceptLate = 0;
    // A client link accepted but whose name has not arrived yet, and since when.
    int m_nPendingLink = -1;
    unsigned m_uPendingSinceMs = 0;
    unsigned m_uLastUpdateMs = 0;
    bool m_bUpdateClockSet = false;
    int m_nFlowErrorCode = 0;
    // Bytes of the datagram being delivered that follow its declared payload.
    int m_nBytesAfterPayload = 0;
    // The client's hand-shake link (kept open, not read).
    int m_nClientLink = -1;

private:
    // Resets the session for this phone as its host (both host roads).
    void BeginHostSession();
    void StartBluetoothController(bool host);
    int SendData_Bluetooth(const char* data, int size);
    void HandleConnectionState(int state, int peerID);
    void HandleBluetoothReports();
    void SetBluetoothPeer(int peerID);

    // Bluetooth: whether this object started the controller, the reports
    // waiting for the game thread, and the stream of the other phone's link.
    bool m_bBluetoothStarted = false;
    std::thread::id m_GameThread;
    std::mutex m_ReportLock;
    std::vector<std::pair<int, int>> m_BTReports;  // state, peer id
    std::mutex m_StreamLock;
    std::vector<unsigned char> m_BTStream;
    std::atomic<int> m_nBTLinkPeer{-1};

    void UpdateDiscover_None();
    void UpdateDiscover_Parent();
    void Update_Parent();
    void Update_Parent_Listen();
    void Update_Parent_ReadName();
    void Update_Parent_Data_SingleThread(int tick);
    void Update_Child_Data_SingleThread(int tick);
    // Reads one datagram; 1 read, 0 nothing waiting, -1 read error.
    int ReadData_OneTask(int socket, int aid, bool* connReset);
    int CreateUDPSocket(int port);
    int SendData_UDP(const char* data, int size, int aid);
    int CSSendData_UDP(const char* data, int size);

    CNetworkSettings m_Settings;
    IMPClock* m_pClock = nullptr;
};
