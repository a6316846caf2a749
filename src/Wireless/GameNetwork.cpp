/*
 * Runs a two-player session over IPv4 from the game's frame loop. A searching device broadcasts a
 * probe and keeps a table of the hosts that answer; the chosen host takes one client over TCP,
 * swaps its name for an id, and game payloads then travel as UDP datagrams behind a small header.
 * Update and UpdateDiscover poll the sockets without waiting, while StartChild does its hand-shake
 * in one blocking call. A handle of -1 stands for a closed socket throughout. Silence longer than
 * the receive time-out ends the session through OnDisconnected. The static network mode decides
 * which peer address is accepted and which send path is taken.
 */
#include "src/Wireless/GameNetwork.h"

#include "src/Wireless/QBluetooth_Ctr.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Shared by the whole process, and each constructed object sets it back to 1. In the code below,
// mode 1 tells hosts apart by address, mode 2 by the peer id kept in the port field, and mode 3
// talks to m_ServerAddr through the server socket.
int CGameNetwork::m_iNetworkMode = 0;
int CGameNetwork::m_iBluetoochHandle = -1;
int CGameNetwork::m_iTheOtherID = -1;

namespace {

// Writes byte by byte, so the wire order does not depend on the processor: 0x01020304 becomes 04
// 03 02 01.
void PutLE32(unsigned char* p, uint32_t v)
{
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

uint32_t GetLE32(const unsigned char* p)
{
    return (uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24);
}

// Takes the handle by reference and leaves -1 behind, so closing twice does nothing and a reused
// descriptor number is not closed by mistake. Stop relies on this to be callable in any state.
void CloseSocket(int& s)
{
    if (s >= 0)
        close(s);
    s = -1;
}

void SetNonBlocking(int s)
{
    const int flags = fcntl(s, F_GETFL, 0);
    if (flags >= 0)
        fcntl(s, F_SETFL, flags | O_NONBLOCK);
}

// A zero time-out makes this a pure poll. Closed handles answer false, which lets callers pass -1
// unchecked.
bool Readable(int s)
{
    // FD_SET on a descriptor of FD_SETSIZE or more would write outside the set.
    if (s < 0 || s >= FD_SETSIZE)
        return false;
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval tv{0, 0};
    return select(s + 1, &set, nullptr, nullptr, &tv) > 0 && FD_ISSET(s, &set);
}

sockaddr_in MakeAddr(const char* dotted, int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons((uint16_t)port);
    if (!dotted || inet_pton(AF_INET, dotted, &a.sin_addr) != 1)
        a.sin_addr.s_addr = htonl(INADDR_NONE);
    return a;
}

// Compares only address and port, both in network order; the padding bytes of sockaddr_in carry no
// meaning and may differ.
bool SameAddr(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// A connect that gives up after `ms` (an address where nobody answers would
// hold the game for the system's connect time-out, minutes long); the
// hand-shake's reads and writes on the socket then wait at most `ms` too.
bool ConnectWithin(int s, const sockaddr_in& to, int ms)
{
    // The original flags are kept so that the socket can go back to blocking mode for the
    // hand-shake once the connect is settled.
    const int flags = fcntl(s, F_GETFL, 0);
    if (flags < 0 || fcntl(s, F_SETFL, flags | O_NONBLOCK) != 0)
        return false;
    bool ok = connect(s, (const sockaddr*)&to, sizeof(to)) == 0;
    if (!ok && errno == EINPROGRESS) {
        pollfd p{s, POLLOUT, 0};
        int r;
        do
            r = poll(&p, 1, ms);
        while (r < 0 && errno == EINTR);
        // A refused connect also makes the socket writable, so poll alone does not prove success;
        // SO_ERROR holds the real result.
        int err = 0;
        socklen_t len = sizeof(err);
        ok = r == 1 && getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
    }
    if (fcntl(s, F_SETFL, flags) != 0)
        return false;
    // Splits milliseconds into seconds and microseconds: 1500 ms gives 1 s and 500000 us.
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
    return ok;
}

// The steady clock does not jump when the system time is changed, which the time-outs depend on.
// The count is cut to 32 bits and wraps after about 49.7 days, so times must be compared by
// unsigned subtraction and not by order.
class CSteadyClock : public IMPClock {
public:
    unsigned NowMs() override
    {
        using namespace std::chrono;
        return (unsigned)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
};

CSteadyClock g_SteadyClock;

}  // namespace

// Starts from the default settings and replaces only what parses. Both devices need matching
// values, since each side derives the other's data port from its own settings.
CNetworkSettings CNetworkSettings::FromEnvironment()
{
    CNetworkSettings s;
    if (const char* b = std::getenv("TOLVANE_MP_BROADCAST_ADDR")) {
        in_addr tmp;
        // An address that is not dotted IPv4 leaves the default in place.
        if (inet_pton(AF_INET, b, &tmp) == 1)
            s.broadcastAddr = b;
    }
    if (const char* p = std::getenv("TOLVANE_MP_PORT_BASE")) {
        const long n = std::strtol(p, nullptr, 10);
        // The limits keep every derived port valid: the host tries ports downwards from the base,
        // and the top offset is 3, so 65532 reaches 65535. A base of 20000 gives listen 20000,
        // search 20001, host data 20002 and client data 20003. Text without a number parses as 0
        // and is ignored.
        if (n >= 1024 + kNetListenPortCount && n <= 65532) {
            s.listenPort = (int)n;
            s.searchPort = (int)n + 1;
            s.hostDataPort = (int)n + 2;
            s.childDataPort = (int)n + 3;
        }
    }
    return s;
}

CGameNetwork::CGameNetwork() : m_GameThread(std::this_thread::get_id()), m_Settings(CNetworkSettings::FromEnvironment())
{
    std::memset(m_ParentInfo, 0, sizeof(m_ParentInfo));
    std::memset(m_ReceiveBuffer, 0, sizeof(m_ReceiveBuffer));
    m_iNetworkMode = 1;
}

// Stop leaves the discovery and server sockets open, so they are closed here as well. Stop is used
// and not CleanUp, which would also call OnDisconnected.
CGameNetwork::~CGameNetwork()
{
    RealeaseBluetooth();
    Stop();
    CloseSocket(m_nDiscoverSocket);
    CloseSocket(m_nServerSocket);
}

// The object keeps the pointer without owning it, so the clock must outlive its use; null selects
// the steady clock. Clearing the flag makes the next Update count a tick of 0 instead of the
// difference between two unrelated clocks.
void CGameNetwork::SetClock(IMPClock* clock)
{
    m_pClock = clock;
    m_bUpdateClockSet = false;
}

unsigned CGameNetwork::NowMs() { return (m_pClock ? m_pClock : &g_SteadyClock)->NowMs(); }

void CGameNetwork::SetLocalPlayerName(const char* name)
{
    std::snprintf(m_szLocalName, sizeof(m_szLocalName), "%s", name ? name : "");
}

// Fills in a name only when it is empty; the buffer must hold at least 8 bytes for the text and
// its terminator.
void CGameNetwork::SetDefaultPlayerName(char* name, bool host)
{
    if (name && name[0] == '\0')
        std::strcpy(name, host ? "Device1" : "Device2");
}

int CGameNetwork::InitializeNetwork()
{
    Stop();
    return 0;
}

// Returns a non-blocking UDP socket bound to the port on all interfaces, or -1. The caller owns
// the handle.
int CGameNetwork::CreateUDPSocket(int port)
{
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    if (s < 0)
        return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    a.sin_port = htons((uint16_t)port);
    if (bind(s, (sockaddr*)&a, sizeof(a)) != 0) {
        close(s);
        return -1;
    }
    SetNonBlocking(s);
    return s;
}

// Opens a fresh discovery socket and returns 1, or 0 on failure. Only a host (role 1) binds to the
// search port, because probes must reach it there; a searcher sends from a port the system picks
// and gets its answers on that one.
int CGameNetwork::StartDiscover()
{
    // Set before anything can fail, so a searcher whose socket could not be made keeps being
    // updated and tries again at its next probe.
    m_bDiscovering = 1;
    CloseSocket(m_nDiscoverSocket);
    int s = socket(AF_INET, SOCK_DGRAM, 0);
    const int on = 1;
    if (s < 0 || setsockopt(s, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) != 0) {
        if (s >= 0)
            close(s);
        Stop();
        return 0;
    }
    SetNonBlocking(s);
    if (m_nRole == 1) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        a.sin_port = htons((uint16_t)m_Settings.searchPort);
        if (bind(s, (sockaddr*)&a, sizeof(a)) != 0) {
            close(s);
            Stop();
            return 0;
        }
    }
    m_nDiscoverSocket = s;
    return 1;
}

void CGameNetwork::StopDiscover()
{
    m_bDiscovering = 0;
    CloseSocket(m_nDiscoverSocket);
}

// Role and ids are set before the controller starts, the host as id 0 and the client as id 1. IP
// discovery is stopped first, as Bluetooth finds its peers by its own means.
void CGameNetwork::StartBluetooth(bool host)
{
    StopDiscover();
    if (host) {
        m_nRole = 1;
        m_nPlayerCount = 1;
        m_nOwnAID = 0;
        m_bLobbyClosed = 0;
    } else {
        m_nRole = 2;
        m_nOwnAID = 1;
    }
    StartBluetoothController(host);
}

// Role 0 searches and role 1 answers searches; a client that has joined does neither.
void CGameNetwork::UpdateDiscover()
{
    if (!m_bDiscovering)
        return;
    if (m_nRole == 0)
        UpdateDiscover_None();
    else if (m_nRole == 1)
        UpdateDiscover_Parent();
}

int CGameNetwork::GetParentCount() const
{
    int n = 0;
    for (const auto& e : m_ParentInfo)
        n += e.timeToLive > 0 ? 1 : 0;
    return n;
}

// Reports the live entries between a begin and an end call. The second argument is the table slot,
// not a running number, so it can skip values when an expired entry lies between live ones.
void CGameNetwork::RefreshParentInfo()
{
    OnHostsInfoEnumBegin(GetParentCount());
    for (int i = 0; i < kNetHostCount; ++i)
        if (m_ParentInfo[i].timeToLive > 0)
            OnHostsInfoEnum(m_ParentInfo[i], i);
    OnHostsInfoEnumEnd();
}

int CGameNetwork::GetSameParentIndex(const char* name) const
{
    for (int i = 0; i < kNetHostCount; ++i)
        if (m_ParentInfo[i].timeToLive > 0 && std::strncmp(m_ParentInfo[i].name, name, 256) == 0)
            return i;
    return -1;
}

// For Bluetooth hosts the port field holds the peer id. Later entries move down one slot, so
// indices handed out by an earlier RefreshParentInfo no longer match after a removal.
void CGameNetwork::RemoveParentInfoBT(int peerId)
{
    for (int i = 0; i < kNetHostCount; ++i) {
        if (m_ParentInfo[i].timeToLive <= 0 || m_ParentInfo[i].port != peerId)
            continue;
        for (int k = i; k + 1 < kNetHostCount; ++k)
            m_ParentInfo[k] = m_ParentInfo[k + 1];
        std::memset(&m_ParentInfo[kNetHostCount - 1], 0, sizeof(m_ParentInfo[0]));
        return;
    }
}

// Refreshes the entry of a known host, or else takes the first free slot; with a full table the
// new host is dropped. In mode 1 the port is not compared, so a host that comes back on another
// listen port updates its old entry instead of appearing twice.
void CGameNetwork::AddParentInfo(const _Network_Discover_ParentInfo& entry)
{
    int at = -1;
    for (int i = 0; i < kNetHostCount && at < 0; ++i) {
        const auto& e = m_ParentInfo[i];
        if (e.timeToLive > 0 && std::strncmp(e.name, entry.name, 256) == 0 &&
            (m_iNetworkMode != 1 || std::strncmp(e.address, entry.address, 64) == 0) &&
            (m_iNetworkMode != 2 || e.port == entry.port))
            at = i;
    }
    for (int i = 0; i < kNetHostCount && at < 0; ++i)
        if (m_ParentInfo[i].timeToLive <= 0)
            at = i;
    if (at < 0)
        return;
    m_ParentInfo[at] = entry;
    m_ParentInfo[at].name[255] = '\0';
    m_ParentInfo[at].address[63] = '\0';
    // The lifetime is counted in discovery updates, not milliseconds: UpdateDiscover_None takes
    // one off per call, and each answer restores the full value.
    m_ParentInfo[at].timeToLive = kNetHostTimeToLive;
}

void CGameNetwork::HandleSearchAnswer(const unsigned char* data, int size, const sockaddr_in& from)
{
    // Exactly one answer's size and the magic; anything else is ignored.
    if (size != kNetSearchAnswerSize || GetLE32(data) != m_uMagic)
        return;
    _Network_Discover_ParentInfo e;
    std::memset(&e, 0, sizeof(e));
    // The answer is copied straight over the entry, so the leading fields of
    // _Network_Discover_ParentInfo must keep the layout written by UpdateDiscover_Parent, on a
    // little-endian machine.
    std::memcpy(&e, data, kNetSearchAnswerSize);
    e.name[255] = '\0';
    const uint32_t ip = ntohl(from.sin_addr.s_addr);
    // The address comes from the datagram's sender and replaces whatever the answer carried there.
    std::snprintf(e.address, sizeof(e.address), "%d.%d.%d.%d", (int)(ip >> 24), (int)((ip >> 16) & 255),
                  (int)((ip >> 8) & 255), (int)(ip & 255));
    AddParentInfo(e);
}

void CGameNetwork::UpdateDiscover_None()
{
    for (auto& e : m_ParentInfo)
        if (e.timeToLive > 0)
            --e.timeToLive;
    // The first call probes at once, whatever the clock reads. Later probes need more than
    // kNetProbeIntervalMs to pass, and the unsigned difference stays right when the clock wraps.
    const unsigned now = NowMs();
    if (!m_bProbeSent || now - m_uLastProbeMs > (unsigned)kNetProbeIntervalMs) {
        m_bProbeSent = true;
        m_uLastProbeMs = now;
        RefreshParentInfo();
        unsigned char probe[4];
        PutLE32(probe, m_uMagic);
        const sockaddr_in to = MakeAddr(m_Settings.broadcastAddr.c_str(), m_Settings.searchPort);
        // A missing socket or a failed send leads to a new socket; the probe itself is not
        // repeated until the next interval.
        if (m_nDiscoverSocket < 0 || sendto(m_nDiscoverSocket, probe, 4, 0, (const sockaddr*)&to, sizeof(to)) != 4)
            StartDiscover();
    }
    if (!Readable(m_nDiscoverSocket))
        return;
    // One byte larger than a valid answer, so that an overlong datagram shows a wrong size instead
    // of being cut to the right one. At most one answer is read per update.
    unsigned char buf[kNetSearchAnswerSize + 1];
    sockaddr_in from{};
    socklen_t len = sizeof(from);
    const ssize_t n = recvfrom(m_nDiscoverSocket, buf, sizeof(buf), 0, (sockaddr*)&from, &len);
    if (n > 0)
        HandleSearchAnswer(buf, (int)n, from);
}

void CGameNetwork::UpdateDiscover_Parent()
{
    if (!Readable(m_nDiscoverSocket))
        return;
    unsigned char buf[64];
    sockaddr_in from{};
    socklen_t len = sizeof(from);
    const ssize_t n = recvfrom(m_nDiscoverSocket, buf, sizeof(buf), 0, (sockaddr*)&from, &len);
    if (n < 4 || GetLE32(buf) != m_uMagic)
        return;
    // Wire layout: magic at 0, listen port at 4, name at 8, player count at 328 and the closed
    // flag at 332. The rest stays zero, and so does the name's last byte because only 255 bytes
    // are copied.
    unsigned char answer[kNetSearchAnswerSize] = {};
    PutLE32(answer, m_uMagic);
    PutLE32(answer + 4, (uint32_t)m_nListenPort);
    std::memcpy(answer + 8, m_szLocalName, 255);
    PutLE32(answer + 328, (uint32_t)m_nPlayerCount);
    PutLE32(answer + 332, (uint32_t)m_bLobbyClosed);
    sendto(m_nDiscoverSocket, answer, sizeof(answer), 0, (const sockaddr*)&from, len);
}

// The host's side of a new session: its name, its id, an open lobby with
// itself alone in it, and no client yet.
void CGameNetwork::BeginHostSession()
{
    SetDefaultPlayerName(m_szLocalName, true);
    m_nOwnAID = 0;
    m_bLobbyClosed = 0;
    m_nPlayerCount = 1;
    m_nRole = 1;
    std::memset(m_ChildInfo.name, 0, sizeof(m_ChildInfo.name));
}

// Returns 0 on success. Discovery opens before the listen port is known, which is harmless because
// probes are answered only from UpdateDiscover, after this has returned.
int CGameNetwork::StartParent()
{
    BeginHostSession();
    if (!StartDiscover()) {
        Stop();
        return NET_E_FAIL;
    }
    int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) {
        Stop();
        return NET_E_FAIL;
    }
    int port = -1;
    // Tries ports downwards until one is free: with a base of 20000 and that port taken, the host
    // listens on 19999. Clients learn the port from the search answer, so it need not be the base.
    for (int i = 0; i < kNetListenPortCount; ++i) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        a.sin_port = htons((uint16_t)(m_Settings.listenPort - i));
        if (bind(s, (sockaddr*)&a, sizeof(a)) == 0) {
            port = m_Settings.listenPort - i;
            break;
        }
    }
    const int on = 1;
    if (port < 0 || listen(s, 128) != 0 || setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) != 0) {
        close(s);
        Stop();
        return NET_E_FAIL;
    }
    // A client may vanish between the readiness check and accept; a blocking accept would then
    // hold the frame.
    SetNonBlocking(s);
    m_nListenSocket = s;
    m_nListenPort = port;
    return 0;
}

int CGameNetwork::StartParentDirect(const char* address, int port)
{
    BeginHostSession();
    // The other phone finds this one by its address: no search to answer.
    StopDiscover();
    sockaddr_in a = MakeAddr(address, port);
    // MakeAddr reports an unreadable address as INADDR_NONE, so the check catches that and ports
    // outside 1 to 65535 before any socket is made.
    if (a.sin_addr.s_addr == htonl(INADDR_NONE) || port < 1 || port > 65535) {
        Stop();
        return NET_E_FAIL;
    }
    int s = socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    // SO_REUSEADDR lets the host bind the same fixed port again while connections of an earlier
    // session still linger in TIME_WAIT.
    if (s < 0 || setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0 ||
        bind(s, (const sockaddr*)&a, sizeof(a)) != 0 || listen(s, 4) != 0 ||
        setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on)) != 0) {
        if (s >= 0)
            close(s);
        Stop();
        return NET_E_FAIL;
    }
    SetNonBlocking(s);
    m_nListenSocket = s;
    m_nListenPort = port;
    // The datagrams come to the same port number, so that one port opened
    // towards this phone is enough.
    m_Settings.hostDataPort = port;
    return 0;
}

void CGameNetwork::Update()
{
    const unsigned now = NowMs();
    // The unsigned difference survives a clock wrap: now 5 after 0xFFFFFFFB gives a tick of 10.
    const int tick = m_bUpdateClockSet ? (int)(now - m_uLastUpdateMs) : 0;
    m_uLastUpdateMs = now;
    m_bUpdateClockSet = true;
    if (m_bBluetoothStarted) {
        // The Bluetooth controller owns the links: only its reports are handled.
        HandleBluetoothReports();
        return;
    }
    // Links come before data, so a client accepted in this update can have its datagrams read in
    // the same pass.
    if (m_nRole == 1)
        Update_Parent();
    if (m_nRole == 1)
        Update_Parent_Data_SingleThread(tick);
    else if (m_nRole == 2)
        Update_Child_Data_SingleThread(tick);
}

void CGameNetwork::Update_Parent()
{
    if (!m_bLobbyClosed)
        Update_Parent_Listen();
    Update_Parent_ReadName();
    m_nPlayerCount = m_ChildInfo.socket >= 0 ? 2 : 1;
}

// Takes a waiting connection even when there is no room for it, and closes it at once so that the
// caller is not left hanging in the backlog.
void CGameNetwork::Update_Parent_Listen()
{
    if (!Readable(m_nListenSocket))
        return;
    sockaddr_in from{};
    socklen_t len = sizeof(from);
    int s = accept(m_nListenSocket, (sockaddr*)&from, &len);
    if (s < 0)
        return;
    // One client only, and none once the lobby closed.
    if (m_ChildInfo.socket >= 0 || m_nPendingLink >= 0 || m_bLobbyClosed) {
        close(s);
        return;
    }
    // The client's address comes from its TCP link, while the port is replaced by the agreed data
    // port, since datagrams leave from another socket than the link.
    m_PeerAddr = from;
    m_PeerAddr.sin_port = htons((uint16_t)m_Settings.childDataPort);
    if (m_nDataSocket < 0) {
        m_nDataSocket = CreateUDPSocket(m_Settings.hostDataPort);
        if (m_nDataSocket < 0) {
            close(s);
            Stop();
            return;
        }
    }
    // The name is read over the next updates: a client that stays silent
    // must not hold up the frame.
    SetNonBlocking(s);
    m_nPendingLink = s;
    m_uPendingSinceMs = NowMs();
    Update_Parent_ReadName();
}

// Called once per update while a link is pending. Silence is tolerated for kNetNameWaitMs, and a
// closed or failed link is dropped, which frees the place for another client.
void CGameNetwork::Update_Parent_ReadName()
{
    if (m_nPendingLink < 0)
        return;
    char name[256] = {};
    const ssize_t n = recv(m_nPendingLink, name, sizeof(name), 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (NowMs() - m_uPendingSinceMs > (unsigned)kNetNameWaitMs)
            CloseSocket(m_nPendingLink);
        return;
    }
    if (n <= 0) {
        CloseSocket(m_nPendingLink);
        return;
    }
    name[255] = '\0';
    // The handle moves from the pending slot to the client slot; clearing the pending one keeps a
    // single owner, as CloseChildLink closes both.
    m_ChildInfo.socket = m_nPendingLink;
    m_nPendingLink = -1;
    std::snprintf(m_ChildInfo.name, sizeof(m_ChildInfo.name), "%s", name);
    unsigned char aid[4];
    // The client's StartChild waits for exactly these four bytes and accepts no id but 1.
    PutLE32(aid, 1);
    send(m_ChildInfo.socket, aid, 4, MSG_NOSIGNAL);
    m_nPlayerCount = 2;
    OnChildConnected(1, m_ChildInfo.name);
}

// Joins a host and returns 0, or NET_E_FAIL with the sockets closed. It blocks while connecting
// and during the hand-shake, each wait bounded by kNetConnectWaitMs.
int CGameNetwork::StartChild(_Network_Discover_ParentInfo host)
{
    // Bound before connecting, so the host's datagrams have a port to arrive at as soon as it
    // accepts the client.
    m_nDataSocket = CreateUDPSocket(m_Settings.childDataPort);
    if (m_nDataSocket < 0) {
        Stop();
        return NET_E_FAIL;
    }
    SetDefaultPlayerName(m_szLocalName, false);
    m_nRole = 2;
    CloseSocket(m_nDiscoverSocket);
    m_bDiscovering = 0;
    host.address[63] = '\0';
    const sockaddr_in to = MakeAddr(host.address, host.port);
    int s = socket(AF_INET, SOCK_STREAM, 0);
    bool ok = s >= 0 && host.port > 0 && host.port < 65536 && ConnectWithin(s, to, kNetConnectWaitMs);
    if (ok) {
        m_PeerAddr = to;
        m_PeerAddr.sin_port = htons((uint16_t)m_Settings.hostDataPort);
        char name[256] = {};
        std::memcpy(name, m_szLocalName, 255);
        ok = send(s, name, sizeof(name), MSG_NOSIGNAL) == (ssize_t)sizeof(name);
    }
    if (ok) {
        unsigned char aid[4];
        size_t got = 0;
        // TCP may deliver the four bytes in pieces, so reading goes on until all have come; a
        // close, an error or a time-out ends the attempt.
        while (got < 4) {
            const ssize_t n = recv(s, aid + got, 4 - got, 0);
            if (n <= 0) {
                if (n < 0 && errno == ECONNRESET)
                    m_nFlowErrorCode = 2055;
                ok = false;
                break;
            }
            got += (size_t)n;
        }
        // The host gives the client AID 1; anything else is no host of ours.
        if (ok && GetLE32(aid) != 1)
            ok = false;
        if (ok)
            m_nOwnAID = 1;
    }
    // The link is not yet stored in m_nClientLink, so Stop cannot reach it and it is closed here.
    // CleanUp then also reports the failure through OnDisconnected.
    if (!ok) {
        if (s >= 0)
            close(s);
        CleanUp();
        return NET_E_FAIL;
    }
    m_nClientLink = s;
    return 0;
}

// Checks sender and sizes, takes over the header's times and index, and hands the payload to
// OnDataReceived. The result tells ReadData_OneTask whether the datagram counts as a sign of life
// from the peer.
bool CGameNetwork::HandleDatagram(const unsigned char* data, int size, const sockaddr_in& from, int aid)
{
    const bool direct = m_iNetworkMode == 3;
    // Only the recorded peer (or in direct-IP mode the server) is heard.
    if (!SameAddr(from, direct ? m_ServerAddr : m_PeerAddr))
        return false;
    const int header = direct ? kNetDirectHeaderSize : kNetHeaderSize;
    if (size < header)
        return false;
    const int32_t payload = (int32_t)GetLE32(data);
    // The declared length is bounded before it is added to the header size, so the sum cannot
    // overflow. A datagram longer than declared is accepted; a shorter one is refused.
    if (payload < 0 || payload > kNetReceiveBufferSize - kNetHeaderSize || size < header + payload)
        return false;
    const uint32_t index = GetLE32(data + 4);
    const int32_t parentTime = (int32_t)GetLE32(data + 8);
    const int32_t childTime = (int32_t)GetLE32(data + 12);
    // Offset 8 carries the host's clock and offset 12 the client's, so each side keeps the field
    // written by the other and sends it back in its next datagram.
    m_iOtherPlayerTime.store(m_nRole == 1 ? childTime : parentTime);
    if (direct) {
        const uint32_t flags = GetLE32(data + 16);
        const uint32_t prv = m_uPrvReceiveIndex.load();
        // 0xFFFFFFFF means that nothing was received yet. After that the index only moves forward,
        // so a late datagram does not set it back.
        if (prv == 0xFFFFFFFFu || index > prv)
            m_uPrvReceiveIndex.store(index);
        // Bit 2 marks an index to remember and bit 4 picks its slot: flags 6 stores it in slot 1,
        // flags 2 in slot 0. CSSendData_UDP sends these slots back.
        if (flags & 2u) {
            m_uKeyIndex[(flags & 4u) ? 1 : 0] = index;
            m_bAcceptLate = 1;
        } else {
            m_bAcceptLate = 0;
        }
    } else {
        m_uPrvReceiveIndex.store(index);
    }
    // The direct-IP server may add 4 bytes behind the declared payload;
    // the manager takes them only when the datagram holds them.
    m_nBytesAfterPayload = size - header - payload;
    m_nBytesReceived += size;
    OnDataReceived(aid, const_cast<unsigned char*>(data + header), payload);
    return IsMessageOfPeer(data + header, payload);
}

// Reads at most one datagram. Returns 1 for a message of the peer, 2 for one that was dropped or
// does not count, 0 when nothing waits, and -1 when the link is to be ended.
int CGameNetwork::ReadData_OneTask(int s, int aid, bool* connReset)
{
    if (!Readable(s))
        return 0;
    sockaddr_in from{};
    socklen_t len = sizeof(from);
    const ssize_t n = recvfrom(s, m_ReceiveBuffer, sizeof(m_ReceiveBuffer), 0, (sockaddr*)&from, &len);
    if (n <= 0) {
        if (n < 0 && errno == ECONNRESET)
            *connReset = true;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return 0;
        return -1;
    }
    const bool direct = m_iNetworkMode == 3;
    if (!SameAddr(from, direct ? m_ServerAddr : m_PeerAddr))
        return 2;  // a third address: dropped, and it does not count as the peer's
    // A datagram from the peer's address whose message is not one of the
    // peer's (forged, or garbled) is handled like any other but does not
    // hold the receive time-out off.
    return HandleDatagram(m_ReceiveBuffer, (int)n, from, aid) ? 1 : 2;
}

void CGameNetwork::Update_Parent_Data_SingleThread(int tick)
{
    if (m_nDataSocket < 0)
        return;
    // Drains the socket so that datagrams do not pile up behind a slow frame. Only result 1 clears
    // the idle time; the handle is read anew each round because handling a message may close it.
    for (;;) {
        bool reset = false;
        const int r = ReadData_OneTask(m_nDataSocket, 1, &reset);
        if (r == 1) {
            m_nIdleTime = 0;
            continue;
        }
        if (r == 2)
            continue;
        if (r < 0) {
            CloseDataSocket();
            OnDisconnected(1);
            return;
        }
        break;
    }
    if (m_nDataSocket < 0)
        return;
    // The tick is added after the drain, so a frame that received something ends with just its own
    // tick as idle time.
    m_nIdleTime += tick;
    if (Check_Child_Disconnect(m_nIdleTime))
        m_nIdleTime = 0;
}

void CGameNetwork::Update_Child_Data_SingleThread(int tick)
{
    const int s = m_iNetworkMode == 3 ? m_nServerSocket : m_nDataSocket;
    if (s < 0)
        return;
    for (;;) {
        bool reset = false;
        const int r = ReadData_OneTask(s, 0, &reset);
        if (r == 1) {
            m_nIdleTime = 0;
            continue;
        }
        if (r == 2)
            continue;
        if (r < 0) {
            if (reset)
                m_nFlowErrorCode = GetCurrentStateForTransport() > 1 ? -1 : 2055;
            if (m_iNetworkMode == 3)
                CloseSocket(m_nServerSocket);
            CloseDataSocket();
            OnDisconnected(0);
            return;
        }
        break;
    }
    m_nIdleTime += tick;
    if (Check_Parent_Disconnect(m_nIdleTime))
        m_nIdleTime = 0;
}

// Returns 1 once the idle time exceeds the time-out, after closing the links; a value equal to the
// time-out still passes. Sockets are closed before OnDisconnected, so the handler sees the session
// already down.
int CGameNetwork::Check_Child_Disconnect(int idle)
{
    if (idle <= GetReceiveTimeOut())
        return 0;
    CloseDataSocket();
    CloseChildLink();
    OnDisconnected(1);
    return 1;
}

int CGameNetwork::Check_Parent_Disconnect(int idle)
{
    if (idle <= GetReceiveTimeOut())
        return 0;
    if (m_iNetworkMode == 3)
        CloseSocket(m_nServerSocket);
    CloseDataSocket();
    OnDisconnected(0);
    return 1;
}

// Mode 3 is tested first and so wins over a started Bluetooth controller. The target id matters
// only on the plain UDP path.
int CGameNetwork::SendData(const char* data, int size, int aid)
{
    if (m_iNetworkMode == 3)
        return CSSendData_UDP(data, size);
    if (m_bBluetoothStarted)
        return SendData_Bluetooth(data, size);
    return SendData_UDP(data, size, aid);
}

int CGameNetwork::SendData_UDP(const char* data, int size, int aid)
{
    if (m_nDataSocket < 0 || m_nRole == 0 || size < 0 || size > kNetMaxPayload)
        return NET_E_FAIL;
    // -1 addresses everyone, which for a host is its single client, id 1.
    if (m_nRole == 1 && aid == -1)
        aid = 1;
    unsigned char buf[kNetHeaderSize + kNetMaxPayload];
    const int32_t now = (int32_t)NowMs();
    const int32_t other = m_iOtherPlayerTime.load();
    PutLE32(buf, (uint32_t)size);
    PutLE32(buf + 4, m_uSendPackageIndex++);
    PutLE32(buf + 8, (uint32_t)(m_nRole == 1 ? now : other));
    PutLE32(buf + 12, (uint32_t)(m_nRole == 1 ? other : now));
    if (size)
        std::memcpy(buf + kNetHeaderSize, data, (size_t)size);
    const ssize_t n = sendto(m_nDataSocket, buf, (size_t)(kNetHeaderSize + size), MSG_NOSIGNAL,
                             (const sockaddr*)&m_PeerAddr, sizeof(m_PeerAddr));
    if (n > 0)
        m_nBytesSent += n;
    // A full send buffer or a refused port loses this datagram but not the session, and the call
    // still returns 0. Other errors close the data socket and report the disconnect.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != ECONNREFUSED) {
        CloseDataSocket();
        OnDisconnected(m_nRole == 1 ? aid : 0);
        return NET_E_FAIL;
    }
    return 0;
}

// Returns 1 on success and 0 on failure, unlike the Start calls that return 0 for success. A null
// address leaves an existing server socket untouched, and mode 3 is set only once the new socket
// exists.
int CGameNetwork::StartClientSocket(const char* address, int port)
{
    if (!address)
        return 0;
    CloseSocket(m_nServerSocket);
    m_nServerSocket = socket(AF_INET, SOCK_DGRAM, 0);
    if (m_nServerSocket < 0) {
        std::printf("creat server error: %d\n", errno);
        return 0;
    }
    SetNonBlocking(m_nServerSocket);
    m_ServerAddr = MakeAddr(address, port);
    m_uPrvReceiveIndex.store(0xFFFFFFFFu);
    m_iNetworkMode = 3;
    return 1;
}

int CGameNetwork::CSSendData_UDP(const char* data, int size)
{
    if (m_nServerSocket < 0 || size < 0 || size > kNetMaxPayload)
        return NET_E_FAIL;
    unsigned char buf[kNetDirectHeaderSize + kNetMaxPayload];
    const uint32_t index = m_uSendPackageIndex++;
    PutLE32(buf, (uint32_t)size);
    PutLE32(buf + 4, index);
    PutLE32(buf + 8, (uint32_t)m_iOtherPlayerTime.load());
    PutLE32(buf + 12, NowMs());
    // Returns the remembered indices in turn: datagram 7 carries slot 1 and datagram 8 carries
    // slot 0.
    PutLE32(buf + 16, m_uKeyIndex[index % 2]);
    if (size)
        std::memcpy(buf + kNetDirectHeaderSize, data, (size_t)size);
    const ssize_t n = sendto(m_nServerSocket, buf, (size_t)(kNetDirectHeaderSize + size), MSG_NOSIGNAL,
                             (const sockaddr*)&m_ServerAddr, sizeof(m_ServerAddr));
    if (n > 0)
        m_nBytesSent += n;
    // The loss is told only through the return value; OnDisconnected is not called here.
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
        CloseSocket(m_nServerSocket);
        return NET_E_FAIL;
    }
    return 0;
}

// Adopts a socket made elsewhere as the host's data socket, and from then on CloseDataSocket
// closes it. The old handle is overwritten, not closed, so none may be open at the call. The send
// index restarts at 0.
int CGameNetwork::StartParent_OL(int s, sockaddr_in peer)
{
    m_nDataSocket = s;
    m_PeerAddr = peer;
    m_nOwnAID = 0;
    m_nPlayerCount = 1;
    m_nRole = 1;
    m_bLobbyClosed = 0;
    m_uSendPackageIndex = 0;
    return 0;
}

int CGameNetwork::StartChild_OL(int s, sockaddr_in peer)
{
    // In direct-IP mode the server socket is the data socket of the child step.
    if (m_iNetworkMode != 3)
        m_nDataSocket = s;
    m_PeerAddr = peer;
    m_nOwnAID = 1;
    m_nRole = 2;
    m_uSendPackageIndex = 0;
    return 0;
}

void CGameNetwork::CloseChildLink()
{
    CloseSocket(m_ChildInfo.socket);
    CloseSocket(m_nPendingLink);
}

void CGameNetwork::CloseDataSocket() { CloseSocket(m_nDataSocket); }

// Closes the session's links and data socket and can be repeated freely. Role, mode and discovery
// state stay as they are, as do the discovery and server sockets.
void CGameNetwork::Stop()
{
    CloseChildLink();
    CloseSocket(m_nClientLink);
    CloseSocket(m_nListenSocket);
    CloseDataSocket();
    m_nListenPort = -1;
}

// Closes first and then reports with the own id, so a handler that starts a new session does not
// have its sockets closed behind it.
void CGameNetwork::CleanUp()
{
    Stop();
    OnDisconnected(m_nOwnAID);
}
